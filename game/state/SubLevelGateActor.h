#pragma once
// SubLevelGateActor: a placed gate that streams in its listed sub-levels when the player's
// character first touches it, optionally pausing the game and showing a loading widget while
// they load; loaded levels are made visible, and once all are visible the game goes on, the
// widget goes and the gate sleeps.
//
// A listed name the world has no streaming level for can never load: it is reported once (a
// popup naming it) and left out of the wait, so it neither keeps the gate busy nor the game
// paused.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;
class Widget;
struct ClassRecord;

class SubLevelGateActor : public Actor {
  GW_CLASS(SubLevelGateActor, Actor)

 public:
  // The name the loading widget's class is registered under, the popup's text (35 characters)
  // and how long it shows (our choices).
  static constexpr const char* kLoadingWidgetName = "SubLevelLoadingWidget";
  static constexpr const char16_t* kMissingLevelText = u"This area cannot be loaded, level: ";
  static constexpr float kPopupSeconds = 4.0f;
  static constexpr float kHalfExtent = 150.0f;
  static constexpr int32_t kLoadingWidgetZOrder = 5;

  SubLevelGateActor();

  DynamicArray<NameValue> LevelNames;
  uint8_t PauseWhileLoading = 0;
  uint8_t Busy = 0;
  ClassRecord* LoadingWidgetClass = nullptr;
  WeakObjectPtr<Widget> LoadingWidget;
  BoxVolume* Trigger = nullptr;  // owned sub-object

  // 0 no names; 1 the first level that can load is not loaded yet (or still changing); 2 some
  // level is not visible yet; 3 every level that can load is visible (also when none can).
  uint8_t GetLoadState() const;
  void OnOverlapBegin(Actor* other);

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;

 private:
  void OnTriggerOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void ReportMissing(NameValue name);
  void ShowLoadingWidget();
  DynamicArray<NameValue> Reported;  // the missing names already reported
};
