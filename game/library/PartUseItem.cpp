/*
 * Spends an item's ComponentA parts one at a time and keeps a use counter between zero and a
 * limit. UseNextFreePart marks a part, raises OnPartUsed and then counts through
 * AddToFirstCounter. The two limit methods cap the limit at the number of parts found on the
 * actor, and ActivateWithDelay compares limit and count to choose its event. Code that touches the
 * item after an event or the base activation first tests a weak pointer, since the item may be
 * gone by then.
 */
#include "game/library/PartUseItem.h"

#include <algorithm>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/ComponentA.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace {
// Our choice of the 42-character text shown when no use point is left.
constexpr char16_t kNoFreePartText[] = u"No use point of this item is free anymore.";
}  // namespace

int32_t PartUseItem::CountUsePoints() const {
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  return static_cast<int32_t>(points.size());
}

void PartUseItem::AddToFirstCounter(int32_t amount) {
  // With limit 3 and count 2, adding 5 gives 3 and adding -4 gives 0. The inner max keeps a
  // negative limit from putting the upper bound below the lower one, which std::clamp does not
  // allow.
  const int32_t next = std::clamp(PartUseCount + amount, 0, std::max(PartUseLimit, 0));
  if (next == PartUseCount) return;
  PartUseCount = next;
  RefreshRulesEffectsOf(this);
}

bool PartUseItem::UseNextFreePart(ObjectBase* argument) {
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  // The walk runs from the back: of three parts with the third already used, the second is taken.
  for (auto it = points.rbegin(); it != points.rend(); ++it) {
    ComponentA* point = *it;
    // A usable point is one still in play: registered and not being removed.
    if (point->Used || !point->IsRegistered() || point->IsBeingDestroyed()) continue;
    // Marked before the event, so a handler that calls back into this method cannot get the same
    // part again.
    point->Used = 1;
    const WeakObjectPtr<PartUseItem> self(this);
    OnPartUsed.Raise(this, argument, point);
    if (self) AddToFirstCounter(1);
    return true;
  }
  ShowScreenMessage(ScreenMessageWarningColour, WideText(kNoFreePartText));
  return false;
}

void PartUseItem::SetFirstCounterLimit(int32_t n) {
  PartUseLimit = std::clamp(n, 0, CountUsePoints());
  RaiseComponentCountEvent.Raise(this, n);
}

bool PartUseItem::AskPartLimit(int32_t n) {
  // A request below 1 leaves the old limit alone and raises nothing, whereas SetFirstCounterLimit
  // stores such a value as 0.
  if (n < 1) return false;
  PartUseLimit = std::min(n, CountUsePoints());
  const WeakObjectPtr<PartUseItem> self(this);
  RaiseComponentCountEvent.Raise(this, n);
  return self && OnPartLimitAsked.Raise(this);
}

void PartUseItem::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<PartUseItem> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self) return;
  if (PartUseLimit > PartUseCount)
    OnUsesRemain.Raise(this);
  else
    OnUsedUp.Raise(this);
}

GW_DESCRIBE_CLASS(PartUseItem, d) {
  d.Member("PartUseLimit", &PartUseItem::PartUseLimit).Member("PartUseCount", &PartUseItem::PartUseCount);
  d.Function("UseNextFreePart", &PartUseItem::UseNextFreePart, {"Argument"})
      .Function("SetFirstCounterLimit", &PartUseItem::SetFirstCounterLimit, {"Limit"})
      .Function("AskPartLimit", &PartUseItem::AskPartLimit, {"Limit"})
      .Function("GetFirstCounterFraction", &PartUseItem::GetFirstCounterFraction, {});
  d.Event(PartUseItem::OnPartUsed).Event(PartUseItem::OnUsesRemain).Event(PartUseItem::OnUsedUp);
  d.Event(PartUseItem::RaiseComponentCountEvent).Event(PartUseItem::OnPartLimitAsked);
}
