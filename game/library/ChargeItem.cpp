/*
 * Spends named charges at use points of the same name and finishes when the last one is gone.
 * SetCharges stores the list with its full count; each activation plays a character action for one
 * charge and removes it, and the activation that empties the list raises the finish and, with
 * progress tracked, records it. OnStartPlay looks for that record and puts the item straight into
 * its finished state. Handlers may destroy the item, so several raises are followed by a test of a
 * weak self pointer.
 */
#include "game/library/ChargeItem.h"

#include <algorithm>
#include <vector>

#include "core/WideText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/ComponentA.h"
#include "runtime/platform/Random.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace {
// Our choice of the 36-character text shown for a charge without its use point.
constexpr char16_t kMissingPointText[] = u"A charge names no use point of this.";

void BroadcastFlag(NamedBindingList& list, bool value) {
  uint8_t flag = value ? 1 : 0;
  BroadcastNamedBindings(list, &flag);
}
}  // namespace

void ChargeItem::SetCharges(DynamicArray<NameValue> charges) {
  Charges = charges;
  // The full count restarts with each new list, so the used fraction goes back to 0.
  TotalCharges = Charges.Num();
  const WeakObjectPtr<ChargeItem> self(this);
  OnChargesSet.Raise(this, Charges);
  if (!self) return;
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  // Points without a charge are told too, with false, which lets a mark from an earlier list be
  // taken off.
  for (ComponentA* point : points) OnUsePointMarked.Raise(this, point, Charges.Contains(point->PointName));
}

void ChargeItem::RandomizeCharges(int32_t min, int32_t max) {
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  DynamicArray<NameValue> pool;
  for (ComponentA* point : points) pool.Add(point->PointName);
  const int32_t spread = max - min;
  // For min 2 and max 4 the spread is 2, and a fraction of 0.5 gives 0.5 * 3, cut to 1, so 3
  // charges. The min covers a fraction of exactly 1, which would give 3 extra.
  const int32_t extra =
      spread < 0 ? 0 : std::min(spread, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(spread + 1)));
  DynamicArray<NameValue> picked;
  for (int32_t n = min + extra; n > 0 && pool.Num() > 0; --n) {
    const int32_t index =
        std::min(pool.Num() - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(pool.Num())));
    picked.Add(pool[index]);
    // A picked entry leaves the pool, so no point is drawn twice, and asking for more than there
    // are points yields them all.
    pool.RemoveAt(index);
  }
  SetCharges(std::move(picked));
}

float ChargeItem::GetUsedChargeFraction() const {
  if (TotalCharges <= 0) return 0.0f;
  // With 4 charges set and 1 left the result is 0.75.
  return static_cast<float>(TotalCharges - Charges.Num()) / static_cast<float>(TotalCharges);
}

ComponentA* ChargeItem::FindUsePoint(NameValue name) const {
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  for (ComponentA* point : points)
    if (point->PointName == name) return point;
  return nullptr;
}

void ChargeItem::RaiseFinished() {
  const WeakObjectPtr<ChargeItem> self(this);
  OnFinished.Raise(this);
  if (!self) return;
  WideText stored;
  // The flag tells whether progress is already stored under this name, whatever its text.
  const bool flag = FindActorProgress(FinishedProgressName(), stored);
  BroadcastFlag(FinishedEvent, flag);
}

void ChargeItem::RaiseReady() { OnReady.Raise(this); }

void ChargeItem::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<ChargeItem> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self || Charges.Num() == 0) return;
  int32_t used = -1;
  ComponentA* usedPoint = nullptr;
  // Tried from the last charge to the first, stopping at the first whose action plays, so one
  // activation uses at most one charge. A charge without a point shows a message and is passed
  // over.
  for (int32_t i = Charges.Num() - 1; i >= 0; --i) {
    ComponentA* point = FindUsePoint(Charges[i]);
    if (!point) {
      ShowScreenMessage(ScreenMessageWarningColour, WideText(kMissingPointText));
      continue;
    }
    if (PlayCharacterActionRecord(instigator, Charges[i], point, -1.0f)) {
      used = i;
      usedPoint = point;
      break;
    }
  }
  if (used < 0) {
    // Null tells the handlers that nothing was used; the charges stay as they were.
    OnChargeUsed.Raise(this, nullptr);
    return;
  }
  // Removed before the event, so handlers already see the remaining charges.
  Charges.RemoveAt(used);
  OnChargeUsed.Raise(this, usedPoint);
  if (!self) return;
  RefreshRulesEffectsOf(this);
  if (Charges.Num() > 0) {
    if (StateComponent) StateComponent->RefreshComponentFlag();
    return;
  }
  SetActorComponentFlag(this, false);
  RaiseFinished();
  // The finish events may have destroyed the item, so self is tested again before the record is
  // written.
  if (self && TracksProgress) RecordActorProgress(FinishedProgressName(), WideText(kFinishedText));
}

void ChargeItem::OnStartPlay() {
  Super::OnStartPlay();
  if (!TracksProgress) return;
  WideText stored;
  if (!FindActorProgress(FinishedProgressName(), stored) || CompareWideTextNoCase(stored.CStr(), kFinishedText) != 0) return;
  const WeakObjectPtr<ChargeItem> self(this);
  BroadcastFlag(FinishedEvent, true);
  if (!self) return;
  while (LinkedActors.Num() > 0) {
    Actor* linked = LinkedActors.Last().Get();
    // The entry goes before its actor is destroyed, so nothing that the destruction sets off finds
    // it in the list. Links to actors already gone are simply dropped.
    LinkedActors.RemoveAt(LinkedActors.Num() - 1);
    if (linked) linked->Destroy();
  }
  if (DestroyWhenFinished) {
    Destroy();
    return;
  }
  SetActorComponentFlag(this, false);
  // The empty list unmarks the use points and makes later activations stop after the base step.
  SetCharges({});
}

GW_DESCRIBE_CLASS(ChargeItem, d) {
  d.Member("DestroyWhenFinished", &ChargeItem::DestroyWhenFinished)
      .Member("LinkedActors", &ChargeItem::LinkedActors)
      .Member("Charges", &ChargeItem::Charges)
      .Member("TotalCharges", &ChargeItem::TotalCharges);
  d.Function("SetCharges", &ChargeItem::SetCharges, {"Charges"})
      .Function("RandomizeCharges", &ChargeItem::RandomizeCharges, {"Min", "Max"})
      .Function("RaiseFinished", &ChargeItem::RaiseFinished, {})
      .Function("RaiseReady", &ChargeItem::RaiseReady, {});
  d.Event(ChargeItem::OnChargesSet).Event(ChargeItem::OnUsePointMarked).Event(ChargeItem::OnChargeUsed);
  d.Event(ChargeItem::OnFinished).Event(ChargeItem::OnReady);
}
