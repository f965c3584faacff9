/*
 * Runs an item's two clamped counters and its uses at use points. OnStartPlay gathers the item's
 * points; ActivateWithDelay takes the nearest free one from FindNearestFreePoint, plays the action
 * there and, if it played, marks the point and counts the use through AddToSecondCounter. That
 * method also calls RaiseUsedUp when a change brings the count to the limit. Methods that change
 * the limit call it with 0 to fit the count to the new limit.
 */
#include "game/library/DualCounterItem.h"

#include <algorithm>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/ComponentA.h"
#include "game/library/LabelledGameActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Our choice of the 36-character text shown when a use cannot be played.
constexpr char16_t kUseFailedText[] = u"The use point's action did not play.";
}  // namespace

void DualCounterItem::AddToFirstCounter(int32_t amount) {
  const int32_t next = std::clamp(FirstCounter + amount, 0, std::max(FirstMax, 0));
  if (next == FirstCounter) return;
  FirstCounter = next;
  ++ChangeEvents;
  OnFirstCounterChanged.Raise(this, FirstCounter);
  RefreshRulesEffectsOf(this);
}

void DualCounterItem::AddToSecondCounter(int32_t amount) {
  const int32_t next = std::clamp(UseCount + amount, 0, std::max(UseLimit, 0));
  // A call that leaves the count as it was raises nothing, so adding to a full counter does not
  // report it used up again.
  if (next == UseCount) return;
  UseCount = next;
  RefreshRulesEffectsOf(this);
  if (UseCount >= UseLimit) RaiseUsedUp();
}

void DualCounterItem::RaiseUsedUp() {
  ++FilledEvents;
  OnUsedUp.Raise(this);
}

void DualCounterItem::RaiseEventIntA(int32_t value) {
  if (value > 0) {
    std::vector<Actor*> parts;
    CollectWorldActorsOfClass(this, LabelledGameActor::StaticClass(), parts);
    UseLimit = std::min(value, static_cast<int32_t>(parts.size()));
    ++SetUpEvents;
    OnCountersSetUp.Raise(this, UseLimit);
    // If the count was 4 and the limit is now 2, this lowers it to 2 and raises OnUsedUp; a count
    // already within the limit stays silent.
    AddToSecondCounter(0);
  }
  ++SetUpEvents;
}

void DualCounterItem::SetUseLimit(int32_t n) {
  std::vector<ComponentA*> points;
  // Collects the components afresh instead of reading UsePoints, so it also works before
  // OnStartPlay has filled that list.
  CollectComponentsOfClass(points);
  UseLimit = std::clamp(n, 0, static_cast<int32_t>(points.size()));
  OnUseLimitSet.Raise(this, UseLimit);
  AddToSecondCounter(0);
}

bool DualCounterItem::TryPrepare(int32_t n) {
  // The limit is set before the event, so the script already sees it; with n of 0 or below the old
  // limit stays.
  if (n > 0) SetUseLimit(n);
  return OnPrepare.Raise(this) != 0;
}

void DualCounterItem::OnStartPlay() {
  Super::OnStartPlay();
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  UsePoints.Empty();
  for (ComponentA* point : points) UsePoints.Add(point);
}

ComponentA* DualCounterItem::FindNearestFreePoint(const Vector3& location) const {
  ComponentA* best = nullptr;
  // Distances are compared squared, which spares the square root.
  float bestDistance = kUsePointReach * kUsePointReach;
  for (const WeakObjectPtr<ComponentA>& entry : UsePoints) {
    ComponentA* point = entry.Get();
    if (!point || point->Used) continue;
    const float distance = (point->GetWorldLocation() - location).LengthSquared();
    // A point exactly at the reach still counts, and of two equally near points the later one
    // wins.
    if (distance <= bestDistance) {
      bestDistance = distance;
      best = point;
    }
  }
  return best;
}

void DualCounterItem::ActivateWithDelay(ObjectBase* instigator) {
  // The base call and the events raised below can run code that destroys this item, so the weak
  // pointer is tested again after them.
  const WeakObjectPtr<DualCounterItem> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self || UseCount >= UseLimit) return;
  auto* user = CastObject<Actor>(instigator);
  ComponentA* point = user ? FindNearestFreePoint(user->GetLocation()) : nullptr;
  if (!point) return;
  if (!PlayCharacterActionRecord(user, point->PointName, point, -1.0f)) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(kUseFailedText));
    OnUseFailed.Raise(this);
    return;
  }
  // Reached only once the action played, so a failed use costs neither the point nor a use.
  point->Used = 1;
  AddToSecondCounter(1);
  if (!self) return;
  OnPointUsed.Raise(this, point);
  // With a limit of 3 the flag is refreshed after the first and second use, but not after the
  // third.
  if (self && GetSecondCounterFraction() < 1.0f && StateComponent) StateComponent->RefreshComponentFlag();
}

GW_DESCRIBE_CLASS(DualCounterItem, d) {
  d.Member("FirstMax", &DualCounterItem::FirstMax)
      .Member("UseLimit", &DualCounterItem::UseLimit)
      .Member("ItemName", &DualCounterItem::ItemName);
  d.Function("RaiseUsedUp", &DualCounterItem::RaiseUsedUp, {})
      .Function("GetFirstCounterFraction", &DualCounterItem::GetFirstCounterFraction, {})
      .Function("GetSecondCounterFraction", &DualCounterItem::GetSecondCounterFraction, {})
      .Function("GetUseLimit", &DualCounterItem::GetUseLimit, {})
      .Function("GetUseFraction", &DualCounterItem::GetUseFraction, {})
      .Function("SetUseLimit", &DualCounterItem::SetUseLimit, {"Limit"});
  d.Event(DualCounterItem::OnFirstCounterChanged).Event(DualCounterItem::OnUsedUp).Event(DualCounterItem::OnCountersSetUp);
  d.Event(DualCounterItem::OnPointUsed).Event(DualCounterItem::OnUseFailed).Event(DualCounterItem::OnUseLimitSet);
  d.Event(DualCounterItem::OnPrepare);
}
