#pragma once
// DualCounterItem: an item with a fixed number of uses (also the level counter display). Each use
// plays the user's matching action at the nearest free use point and counts it in the second
// counter (the use count) against the second maximum (the use limit). The first counter is the
// display's own count. Both counters are kept between 0 and their maximum.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/HeldItemInfo.h"
#include "game/framework/GameActorBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class ComponentA;

class DualCounterItem : public GameActorBase, public HeldItemInfo {
  GW_CLASS(DualCounterItem, GameActorBase)

 public:
  // The display's events: the first counter changed, the second counter filled up, the second
  // maximum was set from the level.
  static inline const ScriptEvent<void(int32_t)> OnFirstCounterChanged{"OnFirstCounterChanged", {"Value"}};
  static inline const ScriptEvent<void()> OnUsedUp{"OnUsedUp"};
  static inline const ScriptEvent<void(int32_t)> OnCountersSetUp{"OnCountersSetUp", {"UseLimit"}};
  // The item's events: a point was used, a use could not be played, the limit was set, and the
  // preparation after a spawn (the script sets the record's byte to accept it).
  static inline const ScriptEvent<void(ObjectBase*)> OnPointUsed{"OnPointUsed", {"Point"}};
  static inline const ScriptEvent<void()> OnUseFailed{"OnUseFailed"};
  static inline const ScriptEvent<void(int32_t)> OnUseLimitSet{"OnUseLimitSet", {"Limit"}};
  static inline const ScriptEvent<uint8_t()> OnPrepare{"OnPrepare"};

  // Our choice: the farthest a use point may be from the user, in units.
  static constexpr float kUsePointReach = 1000.0f;

  int32_t FirstCounter = 0;
  int32_t FirstMax = 0;
  // The item's name, fixed at construction (ours: "CountedItem").
  NameValue ItemName{"CountedItem"};
  int32_t UseLimit = 3;  // the second maximum
  int32_t UseCount = 0;  // the second counter
  int32_t ChangeEvents = 0;  // raised events, counted
  int32_t FilledEvents = 0;
  int32_t SetUpEvents = 0;
  DynamicArray<WeakObjectPtr<ComponentA>> UsePoints;  // the own use points, filled at the start of play

  void AddToFirstCounter(int32_t amount);
  void AddToSecondCounter(int32_t amount);
  int32_t GetSecondCounterMax() const { return UseLimit; }
  float GetSecondCounterFraction() const { return UseLimit > 0 ? float(UseCount) / float(UseLimit) : 0.0f; }
  int32_t GetUseLimit() const { return UseLimit; }
  float GetUseFraction() const { return GetSecondCounterFraction(); }
  // The first counter's share of its maximum; 0 for a maximum of 0 or below, which data may set.
  float GetFirstCounterFraction() const { return FirstMax > 0 ? float(FirstCounter) / float(FirstMax) : 0.0f; }
  // Raises OnUsedUp (script-callable).
  void RaiseUsedUp();
  // For a value above 0: the second maximum = min(value, the level's labelled parts).
  void RaiseEventIntA(int32_t value);
  // The use limit = n kept within 0..the own use points; the use count is clamped again.
  void SetUseLimit(int32_t n);
  // After a spawn: a positive n sets the limit; answers whether the script accepted the item.
  bool TryPrepare(int32_t n);
  // The nearest use point not yet used within kUsePointReach of the location; null for none.
  ComponentA* FindNearestFreePoint(const Vector3& location) const;
  // A use by the character: its matching action at the nearest free point, counted.
  void ActivateWithDelay(ObjectBase* instigator) override;

  // As the player's held item (our choice): item class 1, held while uses are left, counting
  // its uses.
  int32_t GetItemClass() const override { return 1; }
  int32_t GetHeldValue() const override { return UseLimit - UseCount; }
  int32_t GetHeldCount() const override { return UseCount; }
  float GetUsedChargeFraction() const override { return GetUseFraction(); }

 protected:
  void OnStartPlay() override;
};
