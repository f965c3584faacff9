/*
 * Runs one row of an option menu, which shows a plain entry, a text, a value widget or a selector
 * according to Kind, and looks normal, focused or disabled according to State. Pointer input is
 * turned into events raised on the row; the handlers tied to those events in the class
 * descriptions change State through SetState or broadcast to the bound handler lists.
 * OnTreeInitialized has to find the children before the styling and forwarding have anything to
 * work on. One variant adds an image for a key code, the other a points widget whose pending and
 * applied values the free functions at the end manage.
 */
#include "game/framework/OptionRow.h"
#include "game/framework/NamedChildren.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/CompositeWidget.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/WidgetInputHandlers.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"

namespace {
// The parameter block of the option-changed handlers.
struct RowIndexParameters {
  // A pointer to this block is handed to the broadcast, so the order and types of the fields are
  // the argument list the bound handlers read: the row first, then the index.
  OptionRow* Row;
  int32_t Index;
};
}  // namespace

// While a flag is set, each frame raises ChangeEvent with a step scaled by the frame time, so the
// total change depends on how long the flag is held and not on the frame rate. FastChange wins
// when both flags are set.
void OptionValueWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (FastChange) {
    ChangeEvent.Raise(this, deltaSeconds * kFastRate);
  } else if (SlowChange) {
    ChangeEvent.Raise(this, deltaSeconds * kSlowRate);
  }
}

// The value is stored before the broadcast, so a handler that reads Value back sees the new one.
// There is no clamp and no comparison with the old value: setting the same number again still
// notifies.
void OptionValueWidget::SetValue(float value) {
  Value = value;
  BroadcastNamedBindings(ValueChangedHandlers, &value);
}

// The two labels are looked up by name on first use and looked up again if the weak reference has
// gone empty. The first text gets a prefix and the second a suffix; a label that isn't in the tree
// is skipped without affecting the other.
void OptionValueWidget::SetDecoratedLabels(const WideText& first, const WideText& second) {
  if (!FirstLabel.Get()) FirstLabel = CastObject<TextWidget>(FindChildByName(NameValue(kFirstLabelName)));
  if (!SecondLabel.Get()) SecondLabel = CastObject<TextWidget>(FindChildByName(NameValue(kSecondLabelName)));
  if (TextWidget* label = FirstLabel.Get()) {
    WideText text(kDecoratedPrefix);
    text += first.View();
    label->SetText(DisplayText(text));
  }
  if (TextWidget* label = SecondLabel.Get()) {
    WideText text = second;
    text += kDecoratedSuffix;
    label->SetText(DisplayText(text));
  }
}

// Passes the event on to the child that the row's Kind makes active: the value widget for 2, the
// selector for 3. For kinds 0 and 1, or when the child is absent, the event is recorded and goes
// no further.
void OptionRow::HandlePrimaryNegative(bool released) {
  // The script side hears the event as well.
  GetScriptEventLog(this).Record(this, FirePrimaryNegativeEvent.Name(), &released, static_cast<int32_t>(sizeof released));
  if (Kind == 2 && ValueWidget.Get()) FirePrimaryNegativeEvent.Raise(ValueWidget.Get(), released);
  else if (Kind == 3 && Selector.Get()) FirePrimaryNegativeEvent.Raise(Selector.Get(), released);
}

void OptionRow::HandlePrimaryPositive(bool released) {
  // The script side hears the event as well.
  GetScriptEventLog(this).Record(this, FirePrimaryPositiveEvent.Name(), &released, static_cast<int32_t>(sizeof released));
  if (Kind == 2 && ValueWidget.Get()) FirePrimaryPositiveEvent.Raise(ValueWidget.Get(), released);
  else if (Kind == 3 && Selector.Get()) FirePrimaryPositiveEvent.Raise(Selector.Get(), released);
}

// These getters search by name and keep the result in the member they are given, so callers can
// use them freely, but each caller must still cope with null for a child the layout doesn't have.
TextWidget* OptionRow::GetValueTextChild() { return CachedNamedChild(this, ValueText, kValueTextName); }
Widget* OptionRow::GetHighlightChild() { return CachedNamedChild(this, HighlightChild, kHighlightName); }
TextWidget* OptionRow::GetLabelChild() { return CachedNamedChild(this, LabelChild, kLabelName); }
OptionRowIndicator* OptionRow::GetIndicatorChild() { return CachedNamedChild(this, IndicatorChild, kIndicatorName); }

// Applies the look for 0 normal, 1 focused and 2 disabled. It doesn't stop when the state is
// unchanged, which OnTreeInitialized relies on to style a row whose State was set beforehand;
// callers that want no repeated focus event test State first.
void OptionRow::SetState(uint8_t state) {
  State = state;
  Widget* highlight = GetHighlightChild();
  TextWidget* label = GetLabelChild();
  // The font record is read, given the new outline and set back whole, so the label's other font
  // settings are kept.
  auto style = [&](const LinearColour& colour, int32_t outline) {
    if (!label) return;
    label->SetTextColour(colour);
    FontRecord record = label->GetFontRecord();
    record.OutlineSize = outline;
    label->SetFontRecord(record);
  };
  bool shadow = false;
  if (state == 0) {
    if (highlight) highlight->SetVisibility(WidgetVisibility_Hidden);
    style(NormalColour, 0);
  } else if (state == 1) {
    if (highlight) highlight->SetVisibility(WidgetVisibility_HitTestInvisible);
    style(FocusedColour, kFocusedOutline);
    shadow = true;
    // Kinds 2 and 3 hand focus to their child by event and remember it as FocusTarget. Other kinds
    // use a FocusTarget set earlier, as the points variant does, and make it the active screen.
    // Engaged keeps that from being repeated until ReleaseEngagement or ResetSelection clears it.
    if (Kind == 2) {
      if (OptionValueWidget* value = ValueWidget.Get()) {
        OptionValueWidget::FocusEvent.Raise(value, true);
        FocusTarget = value;
      }
    } else if (Kind == 3) {
      if (OptionSelector* selector = Selector.Get()) {
        OptionSelector::FocusEvent.Raise(selector, true);
        FocusTarget = selector;
      }
    } else if (FocusTarget.Get() && !Engaged) {
      SetScreenManagerRootMenuActiveScreen(GetScreenManager(), FocusTarget.Get());
      Engaged = true;
    }
  } else if (state == 2) {
    if (highlight) highlight->SetVisibility(WidgetVisibility_Hidden);
    style(DisabledColour, 0);
    shadow = ShadowWhenDisabled;
  }
  // The shadow is switched through its alpha alone, so its colour survives being turned off and
  // on.
  if (label) {
    label->SetVisibility(WidgetVisibility_HitTestInvisible);
    LinearColour shadowColour = label->ShadowColour;
    shadowColour.A = shadow ? 1.0f : 0.0f;
    label->SetShadowColour(shadowColour);
  }
}

void OptionRow::HandleEntrySelected() {
  // The script side hears the event as well.
  GetScriptEventLog(this).Record(this, FireEntrySelectedEvent.Name(), nullptr, 0);
  if (State == 2) return;
  // One row of a menu shows the focused look: the menu's other focused rows turn back to normal.
  for (Widget* up = GetParentWidget(); up; up = up->GetParentWidget()) {
    if (auto* menu = CastObject<GameWidgetBaseTwo>(up)) {
      // The others are reset by a direct SetState, so they raise no deselected event. The walk
      // ends at the nearest enclosing menu; rows of a menu further out are left as they are.
      for (const WeakObjectPtr<OptionRow>& weak : menu->Entries)
        if (OptionRow* other = weak.Get(); other && other != this && other->State == 1) other->SetState(0);
      break;
    }
  }
  // A row that is already focused is not styled again, which also avoids sending its child a
  // second focus event.
  if (State != 1) SetState(1);
}

void OptionRow::HandleConfirm() {
  GetScriptEventLog(this).Record(this, FireConfirmEvent.Name(), nullptr, 0);
  // The shipped rows' answer to a confirm: the row is chosen, as a click on it chooses it.
  Activate(this);
}

// Only a focused row goes back to normal; a disabled row stays disabled when it is deselected.
void OptionRow::HandleEntryDeselected() {
  GetScriptEventLog(this).Record(this, FireEntryDeselectedEvent.Name(), nullptr, 0);
  if (State == 1) SetState(0);
}

// The range is tested on the full integer before it is narrowed: 258 would become 2 as a uint8_t
// and disable the row, but here it is ignored.
void OptionRow::HandleEntryState(int32_t state) {
  GetScriptEventLog(this).Record(this, FireEntryStateEvent.Name(), &state, sizeof(state));
  if (state >= 0 && state <= 2 && State != state) SetState(static_cast<uint8_t>(state));
}

// All three parts are collapsed first and at most one is shown again, so two can't be visible
// together; kind 0 shows none. The text ignores the pointer, while the value widget and the
// selector accept it.
void OptionRow::ShowKind(uint8_t kind) {
  TextWidget* text = GetValueTextChild();
  if (text) text->SetVisibility(WidgetVisibility_Collapsed);
  if (ValueWidget.Get()) ValueWidget->SetVisibility(WidgetVisibility_Collapsed);
  if (Selector.Get()) Selector->SetVisibility(WidgetVisibility_Collapsed);
  if (kind == 1 && text) text->SetVisibility(WidgetVisibility_HitTestInvisible);
  if (kind == 2 && ValueWidget.Get()) ValueWidget->SetVisibility(WidgetVisibility_Visible);
  if (kind == 3 && Selector.Get()) Selector->SetVisibility(WidgetVisibility_Visible);
  Kind = kind;
}

// Disabled rows and text rows (kind 1) can't be chosen. A plain row (kind 0) is selected first, so
// the chosen handlers run when it already has the focused look; kinds 2 and 3 go straight to the
// handlers.
void OptionRow::Activate(Widget* instigator) {
  if (State == 2 || Kind == 1) return;
  if (Kind == 0) FireEntrySelectedEvent.Raise(this);
  BroadcastNamedBindings(ChosenHandlers, &instigator);
}

// Gives -1 when the row has no selector, so a caller must check before using the result as an
// array index.
int32_t OptionRow::SelectorCurrentIndex() const { return Selector.Get() ? Selector->GetIndex() : -1; }

DisplayText OptionRow::CurrentOptionText() const {
  if (OptionSelector* selector = Selector.Get()) return selector->GetCurrentOptionText();
  return DisplayText(WideText(OptionSelector::kEmptySelectionText));
}

// The result tells the caller whether the options were taken: null means that the row has no
// selector and the list was dropped.
OptionSelector* OptionRow::SetOptions(const DynamicArray<DisplayText>& options, int32_t index, bool notify,
                                      int32_t textSize) {
  OptionSelector* selector = Selector.Get();
  if (selector) selector->SetOptions(options, index, notify, textSize);
  return selector;
}

float OptionRow::GetValueWidgetValue() const { return ValueWidget.Get() ? ValueWidget->Value : -1.0f; }

void OptionRow::SetIndicatorVisible(bool visible) {
  if (OptionRowIndicator* indicator = GetIndicatorChild())
    indicator->SetVisibility(visible ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
}

// The text is kept even when the label can't be found yet; OnTreeInitialized and RefreshTexts put
// it on the widget later.
void OptionRow::SetSelectorLabel(const DisplayText& text) {
  if (TextWidget* label = GetLabelChild()) label->SetText(text);
  LabelText = text;
}

void OptionRow::SetValueText(const DisplayText& text) {
  if (TextWidget* value = GetValueTextChild()) value->SetText(text);
  ValueTextValue = text;
}

void OptionRow::SetSelected(bool selected) {
  if (selected) return;
  Selected = false;
  FireEntryDeselectedEvent.Raise(this);
}

void OptionRow::RefreshTexts() {
  // Copies: the setters keep the texts they are given.
  const DisplayText label = LabelText;
  const DisplayText value = ValueTextValue;
  // An empty label text leaves what the label already shows, but an empty value text is written
  // and clears the value.
  if (!label.IsEmpty()) SetSelectorLabel(label);
  SetValueText(value);
}

void OptionRow::BaseHandlerE() {
  GameWidgetBase::BaseHandlerE();
  RefreshTexts();
}

// Child focus is withdrawn only where the child says it is engaged. The closing event with 0
// passes through HandleEntryState, which takes the row to normal from focused and from disabled
// alike, unlike the deselected event, which only acts on a focused row.
void OptionRow::ReleaseEngagement() {
  if (Kind == 2 && ValueWidget.Get() && ValueWidget->Engaged) OptionValueWidget::FocusEvent.Raise(ValueWidget.Get(), false);
  if (Kind == 3 && Selector.Get() && Selector->Engaged) OptionSelector::FocusEvent.Raise(Selector.Get(), false);
  Engaged = false;
  FireEntryStateEvent.Raise(this, 0);
}

void OptionRow::ResetSelection() {
  if (Engaged) {
    FireEntryDeselectedEvent.Raise(this);
    ScreenManager* manager = GetScreenManager();
    // The active screen is cleared only while it is still this row's target, so a screen that has
    // since taken its place is not closed by this row.
    if (FocusTarget.Get() && GetScreenManagerRootMenuActiveScreen(manager) == FocusTarget.Get())
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
  }
  Selected = false;
  Engaged = false;
}

// The parameter block lives on the stack, so bound handlers must copy what they need before they
// return. ForwardValueChanged sends the same pair to a different list.
void OptionRow::OnSelectorIndexChanged(int32_t index) {
  RowIndexParameters parameters{this, index};
  BroadcastNamedBindings(OptionChangedHandlers, &parameters);
}

void OptionRow::ForwardValueChanged(int32_t value) {
  RowIndexParameters parameters{this, value};
  BroadcastNamedBindings(ValueForwardHandlers, &parameters);
}

void OptionRow::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // The whole subtree is searched by type, not by name; if it holds several selectors or several
  // value widgets, the last one visited is kept.
  ForEachDescendant([this](Widget* visited) {
    if (auto* selector = CastObject<OptionSelector>(visited)) {
      Selector = selector;
    } else if (auto* value = CastObject<OptionValueWidget>(visited)) {
      ValueWidget = value;
    }
  });
  GetValueTextChild();
  GetHighlightChild();
  GetLabelChild();
  LabelBox = FindChildByName(NameValue(kLabelBoxName));
  ContentBox = FindChildByName(NameValue(kContentBoxName));
  // Texts given before the tree existed are applied now. Empty ones are skipped so that the
  // layout's own texts stay.
  if (TextWidget* value = ValueText.Get(); value && !ValueTextValue.IsEmpty()) value->SetText(ValueTextValue);
  if (TextWidget* label = LabelChild.Get(); label && !LabelText.IsEmpty()) label->SetText(LabelText);
  // The event carries the present State, so HandleEntryState finds no difference and does nothing;
  // the direct SetState below is what styles the row. It comes after the child search because a
  // row starting focused needs its child to send focus to.
  FireEntryStateEvent.Raise(this, State);
  ShowKind(Kind);
  SetState(State);
  // Both handlers hang on the same selector list, so one index change reaches
  // OptionChangedHandlers and ValueForwardHandlers. They are bound only if the row is kind 3 at
  // this point, so the kind must be set before initialization. Adding them as unique keeps a
  // second initialization from doubling the calls.
  if (Kind == 3 && Selector.Get()) {
    AddUniqueDynamicBinding(Selector->IndexChangedHandlers, this, HandlerNameOf(u"OptionRow::OnSelectorIndexChanged"));
    AddUniqueDynamicBinding(Selector->IndexChangedHandlers, this, HandlerNameOf(u"OptionRow::ForwardValueChanged"));
  }
}

// Settles the content width in this order: a width already held or taken from the slot, then the
// fixed width for rows with a kind, then the label's own need. Without a content box only the
// cached position and possibly ContentWidth change.
void OptionRow::SyncSize() {
  CachedPosition = GetCachedGeometry().Position;
  auto* content = CastObject<CompositeWidget>(ContentBox.Get());
  const Widget* labelBox = LabelBox.Get();
  TextWidget* label = GetLabelChild();
  if (content) CachedDesiredSize = content->GetDesiredSize();
  // A stacking parent that sizes the row to its content (automatic, not a fill share that the
  // panel fixes) narrower than the label: the row takes the slot's width.
  if (const auto* slot = CastObject<SizingSlot>(GetSlot()); slot && slot->SizeRule == 0 && labelBox) {
    const float slotWidth = slot->ReadPairB().X;
    // With a label box that wants 420 in a slot of 300, ContentWidth becomes 300. The value is
    // kept in the member, so later calls use it even when this test no longer holds.
    if (labelBox->GetDesiredSize().X > slotWidth) ContentWidth = slotWidth;
  }
  if (!content) return;
  if (ContentWidth > 0.0f) {
    content->SetWidthOverride(ContentWidth);
  } else if (Kind != 0) {
    // Storing the width means that, if it is above zero, the next call takes the branch above and
    // the label slot is set up only once.
    ContentWidth = ValueRowContentWidth;
    content->SetWidthOverride(ContentWidth);
    if (PanelSlot* labelSlot = label ? label->GetSlot() : nullptr) {
      labelSlot->SetPadding(LabelMargin);
      labelSlot->SetHorizontalAlignment(WidgetAlignment_Fill);
      if (auto* sizing = CastObject<SizingSlot>(labelSlot)) sizing->SetFillSize(1.0f);
    }
  } else if (label) {
    const PanelSlot* labelSlot = label->GetSlot();
    const float padding = labelSlot ? labelSlot->Padding.Horizontal() : 0.0f;
    // A plain row is only ever widened here: a label of 180 with 20 of padding needs 200, so
    // content of 160 is set to 200 while content of 240 is left alone. ContentWidth isn't stored,
    // so a later, longer label is measured afresh.
    const float needed = label->GetDesiredSize().X + padding;
    if (needed > content->GetDesiredSize().X) content->SetWidthOverride(needed);
  }
}

// The size comes from the cached geometry and is the same for every text in the row. On false, the
// output is left untouched, so the caller must not read it.
bool OptionRow::GetFitAvailableSize(const TextWidget* text, WidgetVector2& available) const {
  (void)text;
  const Widget* content = ContentBox.Get();
  if (!content) return false;
  available = content->GetCachedGeometry().Size;
  return true;
}

// Only a normal row reacts, so entering one that is already focused plays no second cue and a
// disabled one stays silent.
void OptionRow::BasePointerEnter(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  if (State == 0) {
    FireEntrySelectedEvent.Raise(this);
    TriggerCueFor(HoverCue.Get(), this);
  }
  GameWidgetBase::BasePointerEnter(geometry, event);
}

// A row marked Selected keeps its focused look after the pointer has left.
void OptionRow::BasePointerLeave(const WidgetPointerEvent& event) {
  if (State == 1 && !Selected) FireEntryDeselectedEvent.Raise(this);
  GameWidgetBase::BasePointerLeave(event);
}

// The confirm event leads to HandleConfirm and from there to Activate, so a press and a confirm
// choose the row by the same path. The base handler still runs, but its reply is replaced by the
// fixed one.
InputReplyRecord OptionRow::BasePressHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  if (State != 2) FireConfirmEvent.Raise(this);
  GameWidgetBase::BasePressHandler(geometry, event);
  return MakeInputReply(false);
}

InputReplyRecord OptionRow::BaseReleaseHandler(const WidgetGeometry& geometry, const WidgetPointerEvent& event) {
  // The base handler runs for a disabled row too; only its reply is withheld.
  InputReplyRecord reply = GameWidgetBase::BaseReleaseHandler(geometry, event);
  if (State == 2) return MakeInputReply(false);
  return reply;
}

CodedImageWidget* OptionRowVariantA::GetCodedImageChild() { return CachedNamedChild(this, CodedImageChild, kCodedImageName); }

void OptionRowVariantA::RefreshTexts() {
  OptionRow::RefreshTexts();
  if (CodedImageWidget* image = GetCodedImageChild()) {
    image->SetVisibility(ShowCodedImage ? WidgetVisibility_HitTestInvisible : WidgetVisibility_Collapsed);
    // The code is assigned before the refresh, so that the refresh runs with the current key in
    // place.
    image->ActionCode = KeyCode;
    image->RefreshWidget();
  }
}

namespace {
// Gives null if the points widget, its image or the material is absent, so callers need a single
// test.
MaterialVariant* PointsMaterial(IndexedWidget* points) {
  ImageWidget* image = points ? points->PipImage.Get() : nullptr;
  return image ? image->GetMutableMaterial() : nullptr;
}
}  // namespace

void OptionRowVariantB::SetState(uint8_t state) {
  OptionRow::SetState(state);
  IndexedWidget* points = PointsWidget.Get();
  if (!points) return;
  // The points widget follows the row in and out of the disabled state. The highlight is only
  // raised here; ReleaseEngagement is what sets it back to 0.
  points->Disabled = state == 2;
  if (state == 1)
    if (MaterialVariant* material = PointsMaterial(points)) material->SetNamedScalar(NameValue(kHighlightParameter), kHighlightValue);
}

void OptionRowVariantB::ReleaseEngagement() {
  OptionRow::ReleaseEngagement();
  if (MaterialVariant* material = PointsMaterial(PointsWidget.Get())) material->SetNamedScalar(NameValue(kHighlightParameter), 0.0f);
}

void OptionRowVariantB::OnTreeInitialized() {
  // The points widget and FocusTarget must be in place before the base call at the end, because
  // that call runs SetState, and a row starting focused then makes FocusTarget the active screen.
  PointsWidget = CastObject<IndexedWidget>(FindChildByName(NameValue(kPointsName)));
  if (IndexedWidget* points = PointsWidget.Get()) {
    AddUniqueDynamicBinding(points->PipHandlers, this, HandlerNameOf(u"OptionRowVariantB::TriggerCue"));
    FocusTarget = points;
    points->SetPipCount(PipCount);
  }
  OptionRow::OnTreeInitialized();
}

void OptionRowVariantB::OnPipChanged(int32_t index, bool lit) {
  (void)index, (void)lit;
  TriggerCue();
}

void OptionRowVariantB::TriggerCue() {
  // A disabled row makes no sound. The cue is played for the points widget, not for the row.
  if (State != 2) TriggerCueFor(PipCue.Get(), PointsWidget.Get());
}

namespace {
// Gives null for a row that isn't the points variant, which lets the functions below accept any
// row and do nothing for the others.
IndexedWidget* PointsOf(const OptionRow* row) {
  const auto* points = CastObject<OptionRowVariantB>(const_cast<OptionRow*>(row));
  return points ? points->PointsWidget.Get() : nullptr;
}
}  // namespace

// The pool is held as a plain pointer beside a weak reference to its owner, so it must stay valid
// as long as that owner lives. Both values are set alike, which leaves nothing pending, and the
// pips are refreshed last so that they see the new numbers.
void SetValueAndData(OptionRow* row, int32_t value, int32_t* pool, ObjectBase* owner) {
  IndexedWidget* points = PointsOf(row);
  if (!points) return;
  points->PointPool = {WeakObjectRef(owner), pool};
  points->CommittedValue = points->Value = value;
  points->RefreshPips();
}

// Value is the applied number and CommittedValue the pending one. With Value 3 and CommittedValue
// 5, HasUnappliedValue is true and GetAppliedValue gives 3; this call sets CommittedValue back to
// 3 and drops the change.
void RevertPendingValue(OptionRow* row) {
  if (IndexedWidget* points = PointsOf(row)) points->CommittedValue = points->Value;
}

bool HasUnappliedValue(const OptionRow* row) {
  const IndexedWidget* points = PointsOf(row);
  return points && points->Value != points->CommittedValue;
}

// A row without points also gives 0, so the result alone doesn't tell such a row from one whose
// applied value is 0.
int32_t GetAppliedValue(const OptionRow* row) {
  const IndexedWidget* points = PointsOf(row);
  return points ? points->Value : 0;
}

// The strings are the names these members are exposed under, separate from the C++ identifiers;
// changing one breaks whatever looks the member up by that name.
GW_DESCRIBE_CLASS(OptionValueWidget, d) {
  d.Member("Value", &OptionValueWidget::Value)
      .Member("Engaged", &OptionValueWidget::Engaged)
      .Member("FastChange", &OptionValueWidget::FastChange)
      .Member("SlowChange", &OptionValueWidget::SlowChange);
  d.Event(OptionValueWidget::FocusEvent).Event(OptionValueWidget::ChangeEvent);
  d.Function("IsEngaged", &OptionValueWidget::IsEngaged).Function("SetValue", &OptionValueWidget::SetValue, {"Value"});
  d.Function("SetDecoratedLabels", &OptionValueWidget::SetDecoratedLabels, {"First", "Second"});
}

GW_DESCRIBE_CLASS(OptionRowIndicator, d) { (void)d; }

GW_DESCRIBE_CLASS(OptionRow, d) {
  d.Member("NormalColour", &OptionRow::NormalColour)
      .Member("FocusedColour", &OptionRow::FocusedColour)
      .Member("LabelText", &OptionRow::LabelText)
      .Member("ValueTextValue", &OptionRow::ValueTextValue)
      .Member("ContentWidth", &OptionRow::ContentWidth)
      .Member("ValueRowContentWidth", &OptionRow::ValueRowContentWidth)
      .Member("State", &OptionRow::State)
      .Member("Kind", &OptionRow::Kind)
      .Member("DisabledColour", &OptionRow::DisabledColour)
      .Member("ShadowWhenDisabled", &OptionRow::ShadowWhenDisabled)
      .Member("NeedsRedraw", &OptionRow::NeedsRedraw)
      .Member("SecondHandlers", &OptionRow::SecondHandlers)
      .Member("ChosenHandlers", &OptionRow::ChosenHandlers)
      .Member("OptionChangedHandlers", &OptionRow::OptionChangedHandlers)
      .Member("ValueForwardHandlers", &OptionRow::ValueForwardHandlers)
      .Member("ListIndex", &OptionRow::ListIndex)
      .ClassMember<GameWidgetBase>("ScreenClassToOpen", &OptionRow::ScreenClassToOpen)
      .ClassMember<GameWidgetBase>("MenuClassToOpen", &OptionRow::MenuClassToOpen)
      .Member("Selected", &OptionRow::Selected)
      .Member("Engaged", &OptionRow::Engaged);
  // These pairs connect a raised event to its native handler. Without them, raising the selected,
  // deselected or state event on a row would not reach the code that changes State.
  d.Event(OptionRow::FireEntryStateEvent, &OptionRow::HandleEntryState)
      .Event(OptionRow::FireEntrySelectedEvent, &OptionRow::HandleEntrySelected)
      .Event(OptionRow::FireEntryDeselectedEvent, &OptionRow::HandleEntryDeselected)
      .Event(OptionRow::ChosenEvent);
  // The confirm and primary events belong to the base widget class; here they are given this row's
  // handlers.
  d.Event(GameWidgetBase::FireConfirmEvent, &OptionRow::HandleConfirm);
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &OptionRow::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &OptionRow::HandlePrimaryPositive);
  d.Function("Activate", &OptionRow::Activate, {"Instigator"})
      .Function("ShowPressedState", &OptionRow::ShowPressedState)
      .Function("ShowFocusedState", &OptionRow::ShowFocusedState)
      .Function("SyncSize", &OptionRow::SyncSize)
      .Function("IsConfirmSuppressed", &OptionRow::IsConfirmSuppressed)
      .Function("HasFocusTarget", &OptionRow::HasFocusTarget)
      .Function("SelectorCurrentIndex", &OptionRow::SelectorCurrentIndex)
      .Function("GetValueWidgetValue", &OptionRow::GetValueWidgetValue)
      .Function("SetIndicatorVisible", &OptionRow::SetIndicatorVisible, {"Visible"})
      .Function("SetSelectorLabel", &OptionRow::SetSelectorLabel, {"Text"})
      .Function("OnSelectorIndexChanged", &OptionRow::OnSelectorIndexChanged, {"Index"})
      .Function("ForwardValueChanged", &OptionRow::ForwardValueChanged, {"Value"});
}

GW_DESCRIBE_CLASS(OptionRowVariantA, d) {
  d.Member("ShowCodedImage", &OptionRowVariantA::ShowCodedImage).Member("KeyCode", &OptionRowVariantA::KeyCode);
}

GW_DESCRIBE_CLASS(OptionRowVariantB, d) {
  d.Member("PipCount", &OptionRowVariantB::PipCount).Member("VariantCount", &OptionRowVariantB::VariantCount);
  d.Function("OnPipChanged", &OptionRowVariantB::OnPipChanged, {"Index", "Lit"});
  d.Function("TriggerCue", &OptionRowVariantB::TriggerCue);
}
