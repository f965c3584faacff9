#include "game/library/ChargeItem.h"

#include <vector>

#include "core/WideText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/ComponentA.h"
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
  TotalCharges = Charges.Num();
  const WeakObjectPtr<ChargeItem> self(this);
  OnChargesSet.Raise(this, Charges);
  if (!self) return;
  std::vector<ComponentA*> points;
  CollectComponentsOfClass(points);
  for (ComponentA* point : points) OnUsePointMarked.Raise(this, point, Charges.Contains(point->PointName));
}

float ChargeItem::GetUsedChargeFraction() const {
  if (TotalCharges <= 0) return 0.0f;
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
    OnChargeUsed.Raise(this, nullptr);
    return;
  }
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
    LinkedActors.RemoveAt(LinkedActors.Num() - 1);
    if (linked) linked->Destroy();
  }
  if (DestroyWhenFinished) {
    Destroy();
    return;
  }
  SetActorComponentFlag(this, false);
  SetCharges({});
}

GW_DESCRIBE_CLASS(ChargeItem, d) {
  d.Member("DestroyWhenFinished", &ChargeItem::DestroyWhenFinished)
      .Member("LinkedActors", &ChargeItem::LinkedActors)
      .Member("Charges", &ChargeItem::Charges)
      .Member("TotalCharges", &ChargeItem::TotalCharges);
  d.Function("SetCharges", &ChargeItem::SetCharges, {"Charges"})
      .Function("RaiseFinished", &ChargeItem::RaiseFinished, {})
      .Function("RaiseReady", &ChargeItem::RaiseReady, {});
  d.Event(ChargeItem::OnChargesSet).Event(ChargeItem::OnUsePointMarked).Event(ChargeItem::OnChargeUsed);
  d.Event(ChargeItem::OnFinished).Event(ChargeItem::OnReady);
}
