#pragma once
// The dock stations: tier-two actors with their own dock time and reward kind. DockStationLook
// can also be usable only while the local player's camera looks at a target.
#include <cstdint>

#include "game/framework/GameActorBase.h"
#include "runtime/object/WeakObjectPtr.h"

class ShapeComponent;

class DockStationKind5 : public GameActorTierTwo {
  GW_CLASS(DockStationKind5, GameActorTierTwo)

 public:
  DockStationKind5();
  // Collects, then shows the count of category-2 entries for the reward on its meter.
  void Collect() override;
  // Our choice: the meter keys of the category-2 and category-6 counts.
  static constexpr const char* kCategoryTwoMeter = "DockCategoryTwoCount";
  static constexpr const char* kCategorySixMeter = "DockCategorySixCount";
};

class DockStationLook : public DockStationKind5 {
  GW_CLASS(DockStationLook, DockStationKind5)

 public:
  DockStationLook();

  PlacedComponent* ScreenPart = nullptr;  // owned sub-object on the root
  int32_t LevelIndex = 0;
  uint8_t LevelSourceKind = 0;
  WeakObjectPtr<Actor> LookTarget;
  NameValue LookTargetTag;  // a level names the target by tag: the first actor carrying it
  float MinLookDistance = 20.0f;
  float MaxLookDistance = 200.0f;
  float MinLookDot = 0.89f;
  // A probe shape: while set, a look within MinLookDot counts only when the camera stands inside
  // (or on) it, whatever the distance. A level names it by tag: the station's first shape part
  // carrying it.
  WeakObjectPtr<ShapeComponent> LookProbe;
  NameValue LookProbeTag;

  // The level the station stands for; its number becomes the reward's detail text.
  void SetLevelIndex(int32_t index);
  // Whether the local player's camera looks at LookTarget (within MinLookDot of its direction)
  // from between MinLookDistance and MaxLookDistance; false without a control or its view.
  bool IsLookedAt() const;
  // The state component's use test while a look target is set: handled, and IsLookedAt.
  uint8_t LookedAtAnswer(ObjectBase* character);
  void OnStateReleased(ObjectBase* component) override;
  // The level's number is kept as the chosen text (the run's, under run rules; else the saved
  // options'), before the category-2 collection.
  void Collect() override;

 protected:
  void OnStartPlay() override;
};

class DockStationLookPlus : public DockStationLook {
  GW_CLASS(DockStationLookPlus, DockStationLook)

 public:
  int32_t PlusValue = 0;
  int32_t PlusCount = 3;
  uint8_t PlusFlags[2] = {0, 0};
};

class DockStationKind13 : public GameActorTierTwo {
  GW_CLASS(DockStationKind13, GameActorTierTwo)

 public:
  DockStationKind13();
  int32_t DetailNumber = 0;
  // Collects, then shows the count of category-6 entries for the reward on its meter.
  void Collect() override;

 protected:
  void OnStartPlay() override;
};

class DockStationKind7 : public GameActorTierTwo {
  GW_CLASS(DockStationKind7, GameActorTierTwo)

 public:
  DockStationKind7();
};
