/*
 * Edits four numbered options of the program session through rows that write at once, so the
 * captured copies are the only way back. RefreshEntries takes those copies and must run before
 * HasChangedValues or RestoreCaptured can give a meaningful result. Option 3, the layout, carries
 * more than its number: a change also applies a record book entry and updates the pause menu's
 * images and the selection marker. Saving, applying and rebuilding the record book are separate
 * steps, reached through the commit, the close and the first answer of the message screen.
 */
#include "game/screens/CapturingOptionsMenu.h"

#include <cmath>
#include <string_view>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/NameBoundCallable.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/FixedViewScreen.h"
#include "game/screens/MenuMembers.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SelectionMarker.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"

namespace {
// The lengths are checked at compile time, so a change of wording that alters a length must change
// the number here too.
static_assert(std::u16string_view(CapturingOptionsMenu::kApplyPromptText).size() == 50);
static_assert(std::u16string_view(CapturingOptionsMenu::kDeclineText).size() == 46);

// The toggle rows' texts, off then on, and the layout row's (our choices).
DynamicArray<DisplayText> ToggleTexts() { return {DisplayText(WideText(u"Off")), DisplayText(WideText(u"On"))}; }
// The position in this list is the value stored in option 3: choosing "Custom" stores 2.
// Reordering the texts would change the meaning of stored options.
DynamicArray<DisplayText> LayoutTexts() {
  return {DisplayText(WideText(u"#1")), DisplayText(WideText(u"#2")), DisplayText(WideText(u"Custom"))};
}
}  // namespace

// The three selector rows bind the commit handler and their own index handler, the slider row its
// value handler, each on the call that finds the row.
OptionRow* CapturingOptionsMenu::GetOption14Row() {
  // The three places are the commit, index and value handlers. The names are built once, on the
  // first call, and shared by later ones.
  static const RowHandlerNames handlers{HandlerNameOf(u"CapturingOptionsMenu::OnSelectionCommitted"),
                                        HandlerNameOf(u"CapturingOptionsMenu::OnOption14Changed"), NameValue()};
  return GetCachedChildWithHandlers(this, Option14Row, kOption14RowName, this, handlers);
}

OptionRow* CapturingOptionsMenu::GetOption3Row() {
  static const RowHandlerNames handlers{HandlerNameOf(u"CapturingOptionsMenu::OnSelectionCommitted"),
                                        HandlerNameOf(u"CapturingOptionsMenu::OnOption3Changed"), NameValue()};
  return GetCachedChildWithHandlers(this, Option3Row, kOption3RowName, this, handlers);
}

OptionRow* CapturingOptionsMenu::GetOption4Row() {
  static const RowHandlerNames handlers{HandlerNameOf(u"CapturingOptionsMenu::OnSelectionCommitted"),
                                        HandlerNameOf(u"CapturingOptionsMenu::OnOption4Changed"), NameValue()};
  return GetCachedChildWithHandlers(this, Option4Row, kOption4RowName, this, handlers);
}

OptionRow* CapturingOptionsMenu::GetSliderRow() {
  // The slider reports a value and not an index, so only the third place is filled.
  static const RowHandlerNames handlers{NameValue(), NameValue(), HandlerNameOf(u"CapturingOptionsMenu::OnSliderValueChanged")};
  return GetCachedChildWithHandlers(this, SliderRow, kSliderRowName, this, handlers);
}

OptionRow* CapturingOptionsMenu::GetApplyRow() { return CachedNamedChild(this, ApplyRow, kApplyRowName); }

void CapturingOptionsMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ProgramContext* options = GetProgramSession();
  // All four options are captured before any row is filled, so a handler set off by the filling
  // cannot change what is captured.
  CapturedFloatOption1 = NumberedOptions::GetFloat(options, 1);
  CapturedOption3 = NumberedOptions::Get(options, 3);
  // Any non-zero value becomes 1, which serves both as the index into the two toggle texts and as
  // the form HasChangedValues compares: a stored 2 and a stored 1 count as equal.
  CapturedOption4 = NumberedOptions::Get(options, 4) ? 1 : 0;
  CapturedOption14 = NumberedOptions::Get(options, 14) ? 1 : 0;
  RaiseSliderValue(GetSliderRow(), CapturedFloatOption1);
  if (OptionRow* row = GetOption14Row()) row->SetOptions(ToggleTexts(), CapturedOption14, true, -1);
  if (OptionRow* row = GetOption3Row()) row->SetOptions(LayoutTexts(), CapturedOption3, true, -1);
  if (OptionRow* row = GetOption4Row()) row->SetOptions(ToggleTexts(), CapturedOption4, true, -1);
  RefreshSelectionMarker(this, SelectionMarker);
  // This runs on each refresh, so the handler goes in through the add-unique call and not a plain
  // add.
  static const NameValue ask = HandlerNameOf(u"CapturingOptionsMenu::OnApplyRowChosen");
  if (OptionRow* row = GetApplyRow()) AddUniqueDynamicBinding(row->ChosenHandlers, this, ask);
}

// Reads the live options, not the rows, which works because each row handler writes its option at
// once. Without a session nothing counts as changed.
bool CapturingOptionsMenu::HasChangedValues() {
  ProgramContext* options = GetProgramSession();
  if (!options) return false;
  const int32_t option3 = NumberedOptions::Get(options, 3);
  const float float1 = NumberedOptions::GetFloat(options, 1);
  const uint8_t option4 = NumberedOptions::Get(options, 4) ? 1 : 0;
  const uint8_t option14 = NumberedOptions::Get(options, 14) ? 1 : 0;
  // The float is compared with a tolerance of 0.001: against a captured 0.5, a value of 0.5004 is
  // unchanged and 0.502 is a change.
  return option3 != CapturedOption3 || std::fabs(float1 - CapturedFloatOption1) > kFloatTolerance ||
         option4 != CapturedOption4 || option14 != CapturedOption14;
}

void CapturingOptionsMenu::CommitChanges() { SessionSettings::SaveOptions(GetProgramSession()); }

void CapturingOptionsMenu::HideAndPrompt() {
  // Applies the options as they stand in the session; saving them is the part of CommitChanges.
  SessionSettings::ApplyOptions(GetProgramSession());
  GameWidgetBaseTwo::HideAndPrompt();
}

void CapturingOptionsMenu::RestoreCaptured() {
  ProgramContext* options = GetProgramSession();
  if (!options) return;
  NumberedOptions::SetFloat(options, 1, CapturedFloatOption1);
  NumberedOptions::Set(options, 3, CapturedOption3);
  // OnOption3Changed applied the new layout's record book entry at once, so writing the number
  // back is not enough: the captured layout's entry has to be applied again.
  NumberedOptions::ApplyRecordBookEntry(this, CapturedOption3);
  NumberedOptions::Set(options, 4, CapturedOption4);
  NumberedOptions::Set(options, 14, CapturedOption14);
}

void CapturingOptionsMenu::AskApply() {
  ScreenManager* manager = GetScreenManager();
  MessageMenu* message = manager ? manager->ShowMessageScreen(WideText()) : nullptr;
  // Without a manager or a message screen there is nobody to answer, so the prompt is not shown
  // either.
  if (!message) return;
  BindWeakMember(message->FirstAnswer, this, &CapturingOptionsMenu::ApplyAnswer);
  BindWeakMember(message->SecondAnswer, this, &CapturingOptionsMenu::DeclineAnswer);
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kApplyPromptText));
}

void CapturingOptionsMenu::DeclineAnswer() { ShowScreenMessage(ScreenMessageInfoColour, WideText(kDeclineText)); }

// Writes no option, because the rows have already done so. The layout is read from the session and
// not from CapturedOption3, which still holds the value from the last refresh.
void CapturingOptionsMenu::ApplyAnswer() {
  NumberedOptions::RebuildRecordBook(this);
  UpdateLayoutImages(NumberedOptions::Get(GetProgramSession(), 3));
  RefreshSelectionMarker(this, SelectionMarker);
}

// The images belong to a pause menu that is a sibling under a fixed-view parent. Under another
// kind of parent, or without that child, the call does nothing.
void CapturingOptionsMenu::UpdateLayoutImages(int32_t layout) {
  auto* parent = CastObject<FixedViewScreen>(LiveWidget(ParentWidget.Get()));
  if (auto* pause = parent ? CastObject<PauseMenuWidget>(parent->FindChildByName(NameValue(kPauseMenuName))) : nullptr)
    pause->UpdateEntryImages(layout);
}

void CapturingOptionsMenu::OnSelectionCommitted(int32_t index) {
  // The three selector rows share this handler and it gets only an index, so the active entry
  // tells which row it came from. The first test matters when both pointers are null: they would
  // compare equal and option 14 would be written. For the other two rows the index handlers do the
  // writing.
  if (ActiveEntry.Get() && ActiveEntry.Get() == Option14Row.Get())
    NumberedOptions::Set(GetProgramSession(), 14, index == 1);
}

void CapturingOptionsMenu::OnOption14Changed(int32_t index) {
  NumberedOptions::Set(GetProgramSession(), 14, index == 1);
}

// The index is the layout number itself, unlike the toggles, where index 1 means on. The option is
// written before the marker is refreshed.
void CapturingOptionsMenu::OnOption3Changed(int32_t index) {
  NumberedOptions::Set(GetProgramSession(), 3, index);
  NumberedOptions::ApplyRecordBookEntry(this, index);
  UpdateLayoutImages(index);
  RefreshSelectionMarker(this, SelectionMarker);
}

void CapturingOptionsMenu::OnOption4Changed(int32_t index) {
  NumberedOptions::Set(GetProgramSession(), 4, index == 1);
}

void CapturingOptionsMenu::OnSliderValueChanged(float value) {
  NumberedOptions::SetFloat(GetProgramSession(), 1, value);
}

GW_DESCRIBE_CLASS(CapturingOptionsMenu, d) {
  d.Member("CapturedFloatOption1", &CapturingOptionsMenu::CapturedFloatOption1)
      .Member("CapturedOption3", &CapturingOptionsMenu::CapturedOption3)
      .Member("CapturedOption4", &CapturingOptionsMenu::CapturedOption4)
      .Member("CapturedOption14", &CapturingOptionsMenu::CapturedOption14);
  // The rows' bindings name their handlers as text, so a handler renamed here must also be renamed
  // where its name is built.
  d.Function("OnSelectionCommitted", &CapturingOptionsMenu::OnSelectionCommitted, {"Index"})
      .Function("OnOption14Changed", &CapturingOptionsMenu::OnOption14Changed, {"Index"})
      .Function("OnOption3Changed", &CapturingOptionsMenu::OnOption3Changed, {"Index"})
      .Function("OnOption4Changed", &CapturingOptionsMenu::OnOption4Changed, {"Index"})
      .Function("OnSliderValueChanged", &CapturingOptionsMenu::OnSliderValueChanged, {"Value"})
      .Function("OnApplyRowChosen", &CapturingOptionsMenu::OnApplyRowChosen, {"Instigator"})
      .Function("AskApply", &CapturingOptionsMenu::AskApply)
      .Function("DeclineAnswer", &CapturingOptionsMenu::DeclineAnswer);
}
