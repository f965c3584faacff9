/*
 * Turns a row of displays by passing positions, scales and keys between entries, while the array
 * order and each entry's widget stay put. A button click reaches Slide, which switches the state
 * host; entering a turning state rotates the entry data, and FinishTurn then asks for rest.
 * Entering rest calls Snap, which writes the data to the widgets, so a rotation alone moves
 * nothing on screen. Tick updates the host and must keep running for turns to complete.
 */
#include "game/framework/CarouselWidget.h"

#include <algorithm>

#include "game/framework/StateHost.h"
#include "game/framework/ValueDisplayWidget.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ButtonWidget.h"
#include "runtime/ui/PanelSlot.h"

void CarouselWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  auto* host = CreateObject<StateHost>(this, NameValue("CarouselStates"));
  Host = host;
  host->AddState(NameValue(kRestState), this, &CarouselWidget::EnterResting, nullptr, nullptr);
  host->AddState(NameValue(kLeftState), this, &CarouselWidget::EnterLeft, &CarouselWidget::FinishTurn, nullptr);
  host->AddState(NameValue(kRightState), this, &CarouselWidget::EnterRight, &CarouselWidget::FinishTurn, nullptr);
  // Emptied first, so a repeated set-up does not collect the same displays twice.
  Entries.Empty();
  ForEachDescendant([this](Widget* visited) {
    auto* display = CastObject<ValueDisplayWidget>(visited);
    if (!display) return;
    CarouselEntry entry;
    entry.Widget = display;
    auto* slot = CastObject<FreePlacementSlot>(display->GetSlot());
    entry.Slot = slot;
    if (slot) entry.SlotPosition = slot->GetPosition();
    entry.SlotScale = display->GetRenderScale();
    Entries.Add(entry);
  });
  std::stable_sort(Entries.begin(), Entries.end(),
                   [](const CarouselEntry& a, const CarouselEntry& b) { return a.SlotPosition.X < b.SlotPosition.X; });
  // Keys must be given after the sort: displays visited at X 300, 0 and 150 end up with keys 2, 0
  // and 1.
  for (int32_t i = 0; i < Entries.Num(); ++i) Entries[i].Key = static_cast<uint8_t>(i);
  host->SwitchTo(NameValue(kRestState));
  BindButtons(this, NameValue("OnPreviousButton"), NameValue("OnNextButton"));
}

ButtonWidget* CarouselWidget::GetButton(bool next) {
  return CastObject<ButtonWidget>(FindChildByName(NameValue(next ? kNextButtonName : kPreviousButtonName)));
}

void CarouselWidget::BindButtons(ObjectBase* target, NameValue previous, NameValue next) {
  for (const bool isNext : {false, true}) {
    ButtonWidget* button = GetButton(isNext);
    if (!button) continue;
    button->ClickedList.bindings.Empty();
    button->ClickedList.AddUnique({WeakObjectRef(target), isNext ? next : previous});
  }
}

void CarouselWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (StateHost* host = Host.Get()) host->Update(deltaSeconds);
}

ValueDisplayWidget* CarouselWidget::FindEntryByKey(uint8_t key) const {
  for (const CarouselEntry& entry : Entries)
    if (entry.Key == key) return entry.Widget.Get();
  return nullptr;
}

void CarouselWidget::RaiseForKey(uint8_t key, bool shown) {
  // A key without an entry raises nothing, so the fixed keys used by the callers are harmless with
  // fewer than five entries.
  if (ValueDisplayWidget* entry = FindEntryByKey(key)) EntryEvent.Raise(this, entry, shown);
}

void CarouselWidget::RotateLeft() {
  // Raised before the keys move, so 0 and 3 are the keys from before the turn. With five entries,
  // key 3 is about to become 4 and key 0 to become 1.
  RaiseForKey(0, false);
  RaiseForKey(3, true);
  const int32_t n = Entries.Num();
  if (n == 0) return;
  // Copied because the loop overwrites entry 0 first, and the last entry needs its old data. Keys
  // 0, 1, 2 become 1, 2, 0.
  const CarouselEntry first = Entries[0];
  for (int32_t i = 0; i + 1 < n; ++i) {
    Entries[i].SlotPosition = Entries[i + 1].SlotPosition;
    Entries[i].SlotScale = Entries[i + 1].SlotScale;
    Entries[i].Key = Entries[i + 1].Key;
  }
  Entries[n - 1].SlotPosition = first.SlotPosition;
  Entries[n - 1].SlotScale = first.SlotScale;
  Entries[n - 1].Key = first.Key;
}

void CarouselWidget::RotateRight() {
  RaiseForKey(4, false);
  RaiseForKey(1, true);
  const int32_t n = Entries.Num();
  if (n == 0) return;
  const CarouselEntry last = Entries[n - 1];
  // Runs downwards so that each neighbour is read before it is overwritten. Keys 0, 1, 2 become 2,
  // 0, 1.
  for (int32_t i = n - 1; i > 0; --i) {
    Entries[i].SlotPosition = Entries[i - 1].SlotPosition;
    Entries[i].SlotScale = Entries[i - 1].SlotScale;
    Entries[i].Key = Entries[i - 1].Key;
  }
  Entries[0].SlotPosition = last.SlotPosition;
  Entries[0].SlotScale = last.SlotScale;
  Entries[0].Key = last.Key;
}

void CarouselWidget::Snap() {
  RaiseForKey(0, true);
  RaiseForKey(4, true);
  for (const CarouselEntry& entry : Entries) {
    ValueDisplayWidget* widget = entry.Widget.Get();
    // A hidden display keeps its old place, though its entry already holds the new one; a later
    // Snap applies it once the display is visible.
    if (!widget || !widget->IsVisible()) continue;
    if (FreePlacementSlot* slot = entry.Slot.Get()) slot->SetPosition(entry.SlotPosition);
    widget->SetRenderScale(entry.SlotScale);
  }
}

void CarouselWidget::Slide(int32_t direction) {
  // Zero counts as a left turn.
  if (StateHost* host = Host.Get()) host->SwitchTo(NameValue(direction < 0 ? kRightState : kLeftState));
}

void CarouselWidget::FinishTurn(float deltaSeconds) {
  (void)deltaSeconds;
  if (StateHost* host = Host.Get()) host->SwitchTo(NameValue(kRestState));
}

GW_DESCRIBE_CLASS(CarouselWidget, d) {
  d.Event(CarouselWidget::EntryEvent);
  d.Function("FindEntryByKey", &CarouselWidget::FindEntryByKey, {"Key"});
  d.Function("Slide", &CarouselWidget::Slide, {"Direction"})
      .Function("OnPreviousButton", &CarouselWidget::OnPreviousButton)
      .Function("OnNextButton", &CarouselWidget::OnNextButton);
}
