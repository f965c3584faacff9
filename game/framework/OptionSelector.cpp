/*
 * Keeps a current index into a list of option texts and turns clicks, navigation input and script
 * calls into steps through it. Presses raise the previous or next event, whose native bodies,
 * bound in the class description at the end, move the index, refresh the shown text and then
 * broadcast to the handler lists. The value text and size box are looked up at tree set-up; until
 * then index changes are stored but not drawn. An owning row in state 2 blocks pointer steps and
 * confirms, though not direct calls to the step methods.
 */
#include "game/framework/OptionSelector.h"

#include <algorithm>

#include "game/base/NamedBindingListReflection.h"
#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "game/framework/WidgetInputHandlers.h"
#include "runtime/reflect/ScriptEventLog.h"

namespace {
template <class T>
T* FindNamed(Widget* root, const char* name) {
  return root ? CastObject<T>(root->FindChildByName(NameValue(name))) : nullptr;
}

// The value is a copy, so a handler that moves CurrentIndex during the broadcast does not alter
// the number this broadcast carries.
void BroadcastInt(NamedBindingList& list, int32_t value) { BroadcastNamedBindings(list, &value); }
void BroadcastBool(NamedBindingList& list, bool value) { BroadcastNamedBindings(list, &value); }
}  // namespace

// The starting index 0 of an empty list fails the range check too, so a selector without options
// shows the fallback text.
DisplayText OptionSelector::GetOptionText(int32_t index) const {
  if (IsValidIndex(index)) return Options[index];
  return DisplayText(WideText(kEmptySelectionText));
}

// Only computes, changing nothing. With four options, index 3 gives 4 % 4 = 0 when wrapping and
// stays 3 otherwise; -1 gives 0 either way.
int32_t OptionSelector::GetNextIndex() const {
  const int32_t n = Options.Num();
  if (n == 0) return CurrentIndex;
  if (Wrap) return (CurrentIndex + 1) % n;
  return CurrentIndex + 1 < n ? CurrentIndex + 1 : CurrentIndex;
}

int32_t OptionSelector::GetPreviousIndex() const {
  const int32_t n = Options.Num();
  if (CurrentIndex - 1 < 0) return Wrap && n > 0 ? n - 1 : CurrentIndex;
  return CurrentIndex - 1;
}

void OptionSelector::ShowCurrentText() {
  if (TextWidget* text = ValueTextChild.Get()) text->SetText(GetCurrentOptionText());
}

// The font size must be set before the display mode is re-applied, because mode 2 measures the
// options with the value text's current font. Before tree set-up there is no value text, so
// textSize is then dropped while the options and index are kept.
void OptionSelector::SetOptions(const DynamicArray<DisplayText>& options, int32_t index, bool notify, int32_t textSize) {
  Options = options;
  if (TextWidget* text = ValueTextChild.Get(); text && textSize > 0) {
    FontRecord record = text->GetFontRecord();
    record.Size = textSize;
    text->SetFontRecord(record);
  }
  SetIndex(index, notify);
  ApplyDisplayMode(DisplayMode);
}

// Handlers receive the stored index, not the requested one: asking for 9 among four options
// broadcasts -1. The text is updated first, so handlers find it already current.
void OptionSelector::SetIndex(int32_t index, bool notify) {
  CurrentIndex = IsValidIndex(index) ? index : -1;
  ShowCurrentText();
  if (notify) BroadcastInt(IndexChangedHandlers, CurrentIndex);
}

// With four options, index 9 goes to min(8, 3) = 3, and index 0 wraps to 3. From -1 the candidate
// is -2, which also wraps to the last option.
void OptionSelector::StepPrevious() {
  LastStep = -1;
  const int32_t n = Options.Num();
  if (n == 0) return;
  const int32_t a = CurrentIndex - 1;
  if (a >= 0) {
    // An index beyond the options steps to the last one rather than past it.
    CurrentIndex = std::min(a, n - 1);
    ShowCurrentText();
    BroadcastInt(IndexChangedHandlers, CurrentIndex);
  } else if (Wrap) {
    SetIndex(n - 1, true);
  } else {
    // The end handlers get the out-of-range candidate (-1 from index 0), which must not be used as
    // an option index; CurrentIndex stays put.
    BroadcastInt(EndReachedHandlers, a);
  }
  // True marks a backward step, and it is sent even when the end stopped the move; only an empty
  // list skips it.
  BroadcastBool(SteppedHandlers, true);
}

void OptionSelector::StepNext() {
  LastStep = 1;
  const int32_t n = Options.Num();
  if (n == 0) return;
  const int32_t a = CurrentIndex + 1;
  // When wrapping, the end is never reported: a single option steps from 0 to 1 % 1 = 0 and
  // broadcasts index 0 again.
  if (Wrap) {
    CurrentIndex = a % n;
  } else if (a >= n) {
    BroadcastInt(EndReachedHandlers, a);
    BroadcastBool(SteppedHandlers, false);
    return;
  } else {
    CurrentIndex = a;
  }
  ShowCurrentText();
  BroadcastInt(IndexChangedHandlers, CurrentIndex);
  BroadcastBool(SteppedHandlers, false);
}

void OptionSelector::HandlePrimaryNegative(bool released) {
  // The script side hears the event as well.
  GetScriptEventLog(this).Record(this, FirePrimaryNegativeEvent.Name(), &released, static_cast<int32_t>(sizeof released));
  // Press and release both arrive here, so stepping on both would move two options per key press.
  if (!released) PreviousEvent.Raise(this);
}

void OptionSelector::HandlePrimaryPositive(bool released) {
  // The script side hears the event as well.
  GetScriptEventLog(this).Record(this, FirePrimaryPositiveEvent.Name(), &released, static_cast<int32_t>(sizeof released));
  if (!released) NextEvent.Raise(this);
}

// A selector outside any row still broadcasts its confirm; the secondary event additionally needs
// an owning row.
void OptionSelector::Confirm() {
  OptionRow* row = GetOwningRow();
  if (row && row->State == 2) return;
  BroadcastInt(ConfirmedHandlers, CurrentIndex);
  if (ConfirmRaisesSecondary && row) FireSecondaryNegativeEvent.Raise(this, false);
}

// Mode 2 sets a fixed size measured now, so later changes to the options or font need the mode
// applied again. Modes other than 1 and 2 leave the slot untouched.
void OptionSelector::ApplyDisplayMode(uint8_t mode) {
  if (mode == 1) {
    if (auto* slot = SizeBox.Get() ? CastObject<FreePlacementSlot>(SizeBox->GetSlot()) : nullptr) slot->SetAutoSize(true);
  } else if (mode == 2) {
    const WidgetVector2 size = MeasureFittedSize(true);
    if (auto* slot = SizeBox.Get() ? CastObject<FreePlacementSlot>(SizeBox->GetSlot()) : nullptr) {
      slot->SetAutoSize(false);
      slot->SetSize(size);
    }
  }
  DisplayMode = mode;
}

void OptionSelector::SetArrowsVisible(uint8_t visibility) {
  if (TextWidget* arrow = GetArrowChildA()) arrow->SetVisibility(visibility);
  if (TextWidget* arrow = GetArrowChildB()) arrow->SetVisibility(visibility);
}

// Only the width can grow; the height stays the box's. A widest text of 120 with paddings 30 and
// 10 needs 120 + 30 * 2 + 10 = 190, so a 150 by 40 box gives 190 by 40, while a 200 wide box keeps
// its size.
WidgetVector2 OptionSelector::MeasureFittedSize(bool all) const {
  const TextWidget* text = ValueTextChild.Get();
  const Widget* box = SizeBox.Get();
  const WidgetVector2 boxSize = box ? box->GetDesiredSize() : WidgetVector2{};
  if (!text) return boxSize;
  const FontRecord font = text->GetFontRecord();
  float widest = 0.0f;
  if (all) {
    for (const DisplayText& option : Options) widest = std::max(widest, MeasureText(option.GetText(), font).X);
  } else {
    widest = MeasureText(GetCurrentOptionText().GetText(), font).X;
  }
  const PanelSlot* slot = text->GetSlot();
  const float width =
      widest + (slot ? slot->Padding.Left * kLeftPaddingFactor + slot->Padding.Right : 0.0f);
  if (width > boxSize.X) return {width, boxSize.Y};
  return boxSize;
}

// The weak pointer is tested on each call, so an arrow that was missing or has been destroyed is
// searched for again.
TextWidget* OptionSelector::GetArrowChildA() {
  if (!ArrowChildA.Get()) ArrowChildA = FindNamed<TextWidget>(this, kArrowPreviousName);
  return ArrowChildA.Get();
}

TextWidget* OptionSelector::GetArrowChildB() {
  if (!ArrowChildB.Get()) ArrowChildB = FindNamed<TextWidget>(this, kArrowNextName);
  return ArrowChildB.Get();
}

OptionRow* OptionSelector::GetOwningRow() const { return CastObject<OptionRow>(GetContainingUserWidget()); }

void OptionSelector::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ValueTextChild = FindNamed<TextWidget>(this, kValueTextName);
  SizeBox = FindNamed<Widget>(this, kSizeBoxName);
  // Options set before the tree existed could not be drawn then, so their text is shown now.
  ShowCurrentText();
}

// The row's confirm is raised before the step. For a box starting at 100 and 80 wide the split
// lies at 140: a press at 140 steps forward, one at 139 backward. The base handler runs on every
// path, but its reply is dropped in favour of this method's own.
InputReplyRecord OptionSelector::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  if (OptionRow* row = GetOwningRow()) {
    if (row->State == 2) {
      GameWidgetBase::BasePressHandler(geometry, event);
      return MakeInputReply(false);
    }
    if (!row->IsConfirmSuppressed()) FireConfirmEvent.Raise(row);
  }
  if (!ClickStepsDisabled) {
    ScreenPosition = geometry.Position;
    // Exactly half-way counts as the right half.
    if (event.ScreenPosition.X >= geometry.Position.X + geometry.Size.X * 0.5f) {
      NextEvent.Raise(this);
    } else {
      PreviousEvent.Raise(this);
    }
  }
  GameWidgetBase::BasePressHandler(geometry, event);
  return MakeInputReply(true);
}

InputReplyRecord OptionSelector::BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  OptionRow* row = GetOwningRow();
  // A selector without a row counts as enabled here, as it does for presses.
  if (!(row && row->State == 2)) {
    UiApplication::Get().NotifyPressEnded(3);
    ChangedEvent.Raise(this);
  }
  GameWidgetBase::BaseReleaseHandler(geometry, event);
  return MakeInputReply(false);
}

GW_DESCRIBE_CLASS(OptionSelector, d) {
  d.Member("Options", &OptionSelector::Options)
      .Member("CurrentIndex", &OptionSelector::CurrentIndex)
      .Member("LastStep", &OptionSelector::LastStep)
      .Member("DisplayMode", &OptionSelector::DisplayMode)
      .Member("ClickStepsDisabled", &OptionSelector::ClickStepsDisabled)
      .Member("IndexChangedHandlers", &OptionSelector::IndexChangedHandlers)
      .Member("EndReachedHandlers", &OptionSelector::EndReachedHandlers)
      .Member("ConfirmedHandlers", &OptionSelector::ConfirmedHandlers)
      .Member("SteppedHandlers", &OptionSelector::SteppedHandlers)
      .Member("Wrap", &OptionSelector::Wrap)
      .Member("ConfirmRaisesSecondary", &OptionSelector::ConfirmRaisesSecondary)
      .Member("Engaged", &OptionSelector::Engaged);
  // These bindings are what make raising the first two events step the index; the other two are
  // declared without a native body.
  d.Event(OptionSelector::PreviousEvent, &OptionSelector::StepPrevious)
      .Event(OptionSelector::NextEvent, &OptionSelector::StepNext)
      .Event(OptionSelector::ChangedEvent)
      .Event(OptionSelector::FocusEvent);
  // Both events belong to the base class; binding them here routes the navigation axis to this
  // class's handlers.
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &OptionSelector::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &OptionSelector::HandlePrimaryPositive);
  d.Function("GetIndex", &OptionSelector::GetIndex)
      .Function("GetOptionText", &OptionSelector::GetOptionText, {"Index"})
      .Function("GetCurrentOptionText", &OptionSelector::GetCurrentOptionText)
      .Function("GetNextIndex", &OptionSelector::GetNextIndex)
      .Function("GetPreviousIndex", &OptionSelector::GetPreviousIndex)
      .Function("IsEngaged", &OptionSelector::IsEngaged)
      .Function("SetIndex", &OptionSelector::SetIndex, {"Index", "Notify"});
}
