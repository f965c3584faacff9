/*
 * Keeps an item's stored count, its maximum and the full state that follows from them, and changes
 * what using the item does. Count and maximum changes both run through AddToStoredCount, the one
 * place that marks the item full. The displayed count is separate: it only feeds the label text
 * and does not touch the stored one.
 */
#include "game/library/StoredCountItem.h"

#include <algorithm>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/library/FixedDataPaths.h"
#include "game/library/GameScriptLibrary.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/world/Pawn.h"

namespace {
const FixedDataPath gStoredLabelPath(StoredCountItem::kLabelWidgetClassPath);
}  // namespace

void StoredCountItem::AddToStoredCount(int32_t n) {
  // No method here clears StoredFull, so once full the item ignores further changes to its count.
  if (StoredFull) return;
  const int32_t before = StoredCount;
  StoredCount += n;
  // A handler may destroy the item, so the weak pointer is tested before any member is touched
  // again.
  const WeakObjectPtr<StoredCountItem> self(this);
  OnStoredCountChanged.Raise(this, StoredCount);
  if (!self) return;
  if (StoredCount > before) RefreshRulesEffectsOf(this);
  // The cap comes after the event: with a maximum of 3 and a count of 2, adding 2 reports 4 and
  // then stores 3.
  if (StoredCount >= StoredMax) {
    StoredCount = StoredMax;
    StoredFull = 1;
    AttachLabelWidget();
  }
}

void StoredCountItem::SetStoredMax(int32_t n) {
  // 5 becomes 3 and -2 becomes 0.
  StoredMax = std::clamp(n, 0, kStoredMaxLimit);
  const WeakObjectPtr<StoredCountItem> self(this);
  // Adding 0 repeats the full test against the new maximum, so lowering it to the present count or
  // below fills the item.
  AddToStoredCount(0);
  if (self) OnStoredMaxSet.Raise(this, StoredMax);
}

void StoredCountItem::RandomizeCount() {
  const int32_t k = CountChoices.Num();
  int32_t value = 0;
  // Without choices a fraction of 0.37 gives 3. With three choices 0.7 gives index 2, and the min
  // keeps a fraction of 1.0 from indexing past the end.
  if (k < 1)
    value = std::min(10, static_cast<int32_t>(PlatformRandFraction() * kRandomCountBound));
  else
    value = CountChoices[std::min(k - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(k)))];
  SetDisplayedCount(value);
}

void StoredCountItem::RaiseStoredEventB() { OnStoredEventB.Raise(this); }

void StoredCountItem::SetDisplayedCount(int32_t count) {
  DisplayedCount = count;
  if (StateComponent) {
    const std::string digits = std::to_string(count);
    // The digits are plain ASCII, so widening them one by one gives valid UTF-16.
    StateComponent->SetComponentLabelText(DisplayText(WideText(std::u16string(digits.begin(), digits.end()).c_str())));
  }
}

void StoredCountItem::AttachLabelWidget() {
  ClassRecord* loaded = LoadDataClass(kLabelWidgetClassPath);
  // A class that fails to load or is no GameWidgetBase leaves the label as it was and raises no
  // event.
  if (!loaded || !ClassDerivesFrom(loaded, FindClassByName(NameValue("GameWidgetBase")))) return;
  if (StateComponent) {
    // The class is stored even when there is no label part yet; an existing part is switched over
    // at once.
    StateComponent->LabelWidgetClass = loaded;
    if (WorldWidgetPart* part = StateComponent->LabelPart.Get()) {
      part->SetWidgetClass(loaded);
      if (Widget* widget = part->InitWidget()) StateComponent->LabelWidget = widget;
    }
  }
  OnLabelAttached.Raise(this);
}

void StoredCountItem::PrepareForHand() {
  Super::PrepareForHand();
  if (!LabelAttached) AttachLabelWidget();
  // Set even if attaching failed, so this method tries only once.
  LabelAttached = 1;
}

// The base class's activation is reached only while neither StoredFull nor LabelAttached is set.
void StoredCountItem::ActivateWithDelay(ObjectBase* instigator) {
  if (StoredFull) {
    const WeakObjectPtr<StoredCountItem> self(this);
    OnStoredFullUse.Raise(this);
    if (self) SetActorComponentFlag(this, false);
    return;
  }
  if (LabelAttached) {
    DynamicArray<WideText> lines;
    lines.Add(WideText(kFullText));
    GameScriptLibrary::ShowPopupIfAllowed(this, lines, 5.0f, 0, 0.0f, 0, 0);
    if (StateComponent) StateComponent->RefreshComponentFlag();
    return;
  }
  Super::ActivateWithDelay(instigator);
}

GW_DESCRIBE_CLASS(StoredCountItem, d) {
  d.Member("CountChoices", &StoredCountItem::CountChoices)
      .Member("StoredCount", &StoredCountItem::StoredCount)
      .Member("StoredMax", &StoredCountItem::StoredMax)
      .Member("StoredFull", &StoredCountItem::StoredFull)
      .Member("LabelAttached", &StoredCountItem::LabelAttached);
  d.Function("SetStoredMax", &StoredCountItem::SetStoredMax, {"Max"})
      .Function("RandomizeCount", &StoredCountItem::RandomizeCount, {})
      .Function("RaiseStoredEventB", &StoredCountItem::RaiseStoredEventB, {});
  d.Event(StoredCountItem::OnStoredCountChanged).Event(StoredCountItem::OnStoredMaxSet);
  d.Event(StoredCountItem::OnStoredFullUse).Event(StoredCountItem::OnStoredEventB).Event(StoredCountItem::OnLabelAttached);
}

// Without a character, the local player's pawn is taken. Only a held StoredCountItem with a life
// span above 0 is changed; its span becomes 0.1 even if it was shorter.
void GameScriptLibrary::ShortenHeldItemTime(ObjectBase* context, ObjectBase* character) {
  if (!character) character = GetLocalControlPawn(GetLocalPlayerControl(context));
  if (!IsGameCharacterObject(character)) return;
  HeldObjectComponent* holder = GetUserHolder(character);
  StoredCountItem* item = holder ? CastObject<StoredCountItem>(holder->Held.Get()) : nullptr;
  if (item && item->GetLifeSpan() > 0.0f) item->SetLifeSpan(0.1f);
}
