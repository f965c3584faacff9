#pragma once
// PartUseItem: an item whose own use points are used one by one, counted against a limit that
// follows the number of its points.
#include <cstdint>

#include "game/base/HeldItemInfo.h"
#include "game/framework/GameActorBase.h"
#include "runtime/reflect/ScriptEvent.h"

class ComponentA;

class PartUseItem : public GameActorBase, public HeldItemInfo {
  GW_CLASS(PartUseItem, GameActorBase)

 public:
  static inline const ScriptEvent<void(ObjectBase*, ObjectBase*)> OnPartUsed{"OnPartUsed", {"Argument", "Part"}};
  static inline const ScriptEvent<void()> OnUsesRemain{"OnUsesRemain"};
  static inline const ScriptEvent<void()> OnUsedUp{"OnUsedUp"};
  static inline const ScriptEvent<void(int32_t)> RaiseComponentCountEvent{"RaiseComponentCountEvent", {"Count"}};
  static inline const ScriptEvent<bool()> OnPartLimitAsked{"OnPartLimitAsked"};

  int32_t PartUseLimit = 0;
  int32_t PartUseCount = 0;

  int32_t GetFirstCounterMax() const { return PartUseLimit; }
  // 0 for a limit of 0 or below, which data may set.
  float GetFirstCounterFraction() const {
    return PartUseLimit > 0 ? static_cast<float>(PartUseCount) / static_cast<float>(PartUseLimit) : 0.0f;
  }
  void AddToFirstCounter(int32_t amount);
  // The last qualifying use point (not used, registered, not being removed) is marked used and
  // counted; false when none qualifies.
  bool UseNextFreePart(ObjectBase* argument);
  void SetFirstCounterLimit(int32_t n);
  bool AskPartLimit(int32_t n);
  void ActivateWithDelay(ObjectBase* instigator) override;

  // As the player's held item (our choice): item class 3, held while uses are left, counting
  // its uses.
  int32_t GetItemClass() const override { return 3; }
  int32_t GetHeldValue() const override { return PartUseLimit - PartUseCount; }
  int32_t GetHeldCount() const override { return PartUseCount; }
  float GetUsedChargeFraction() const override { return GetFirstCounterFraction(); }

 private:
  int32_t CountUsePoints() const;
};
