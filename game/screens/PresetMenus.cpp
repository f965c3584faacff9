/*
 * Runs the choice between two presets for a new game, the on/off rows filled from a preset, and a
 * menu that asks before it confirms the player session. A preset travels as an index, 0 or 1, and
 * as a name: PresetName turns the index into the name, and SelectPreset turns it back, keeps it in
 * ChosenPreset and applies it to the session. StartNewGame later reads ChosenPreset. The options
 * menu reaches the new-game menu through ParentWidget, reading its active entry and calling its
 * SelectPreset. NumberEntriesOnConstruct must run before the other menu methods, since it fills
 * the row pointers they compare against.
 */
#include "game/screens/PresetMenus.h"

#include <string>
#include <string_view>

#include "game/base/KeyedText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/library/CompletionStats.h"
#include "game/screens/MenuQuestion.h"
#include "game/screens/NamedEntryTable.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/engine/PlayerSession.h"
#include "runtime/log/LogHub.h"
#include "runtime/reflect/Describe.h"

namespace {
static_assert(std::string_view(IndexedMenuB::kPresetNames[0]).size() == 5);
static_assert(std::string_view(IndexedMenuB::kPresetNames[1]).size() == 7);
static_assert(std::string_view(IndexedMenuB::kPresetRowPrefix).size() == 4);
static_assert(std::u16string_view(IndexedMenuA::kOffLabelKey).size() == 17);
static_assert(std::u16string_view(IndexedMenuA::kOnLabelKey).size() == 16);
static_assert(std::u16string_view(ConditionalEntriesMenu::kQuestionKey).size() == 20);
static_assert(std::u16string_view(ConditionalEntriesMenu::kDeclineText).size() == 7);
static_assert(std::u16string_view(ConditionalEntriesMenu::kConfirmLine).size() == 5);
// Loops over the labels because a static_assert takes one constant expression. The length runs up
// to the terminating null, so the trailing space counts: "Option 5 (hints): " gives 18.
constexpr bool LogLabelsHaveEighteenCharacters() {
  for (const char16_t* label : IndexedMenuA::kLogLabels)
    if (std::u16string_view(label).size() != 18) return false;
  return true;
}
static_assert(LogLabelsHaveEighteenCharacters());

OptionRow* ChildRow(GameWidgetBase* menu, NameValue name) { return CastObject<OptionRow>(menu->FindChildByName(name)); }

// An index other than 1 gives the first name, so an out-of-range value such as 7 yields "Story"
// and does not read past the array.
NameValue PresetName(int32_t index) { return NameValue(IndexedMenuB::kPresetNames[index == 1 ? 1 : 0]); }

void PaintRow(Widget* widget, const float (&colour)[4]) {
  if (widget) widget->SetColour(colour[0], colour[1], colour[2], colour[3]);
}

// The root screen's current menu when it is an options sub-menu that is not in its back step.
bool RootShowsIdleOptionsMenu(GameWidgetBase* menu) {
  ScreenManager* manager = menu->GetScreenManager();
  ScreenBase* root = manager ? manager->RootMenu.Get() : nullptr;
  const auto* current = root ? CastObject<IndexedMenuA>(root->CurrentMenu.Get()) : nullptr;
  return current && current->BusyFlag == 0;
}

bool IsMenuHeld(GameWidgetBase* menu) {
  const ScreenManager* manager = menu->GetScreenManager();
  return manager && manager->MenuHoldFlag != 0;
}
}  // namespace

// --- The new-game menu

void IndexedMenuB::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  FirstRow = ChildRow(this, NameValue(kFirstRowName));
  for (const char* preset : kPresetNames) {
    const std::string child = std::string(kPresetRowPrefix) + preset;
    // The key is the bare preset name while the child carries the prefix: "Classic" maps to the
    // child "Row_Classic". A child that is not found still gets its key, with a null row, and
    // SelectPreset tests the key only.
    RowsByName.FindOrAdd(NameValue(preset)) = ChildRow(this, NameValue(child.c_str()));
  }
}

OptionRow* IndexedMenuB::PresetRow(NameValue name) const {
  const WeakObjectPtr<OptionRow>* row = RowsByName.Find(name);
  return row ? row->Get() : nullptr;
}

void IndexedMenuB::RefreshEntries() {
  // The saved flag gives the starting preset: set means 1, "Classic", so "Row_Classic" is the row
  // selected at the end. While the menu is held, 0 replaces it.
  int32_t preset = IsProgramSavedFlagSet() ? 1 : 0;
  OptionRow* first = FirstRow.Get();
  if (IsMenuHeld(this)) {
    if (first) {
      OptionRow::FireEntryStateEvent.Raise(first, 0);
      first->SetVisibility(0);
    }
    ApplySessionPresetValue(GetProgramSession(), 0, false);
    preset = 0;
  } else if (first) {
    OptionRow::FireEntryStateEvent.Raise(first, 2);
    first->SetVisibility(1);
  }
  GameWidgetBaseTwo::RefreshEntries();
  const NameValue name = PresetName(preset);
  SelectPreset(name);
  // The base refresh may have left another row active; its mark is cleared before the preset's row
  // is selected, so that two rows do not both stay marked.
  if (OptionRow* active = ActiveEntry.Get()) active->Selected = false;
  const std::string child = std::string(kPresetRowPrefix) + name.ToText().ToUtf8();
  if (OptionRow* row = ChildRow(this, NameValue(child.c_str()))) SelectEntry(row);
}

void IndexedMenuB::SetActiveEntry(OptionRow* entry) {
  // Read before the base call, while ActiveEntry is still the previous entry; afterwards a
  // re-chosen row could no longer be told from a new one.
  const bool idleOptionsMenu = RootShowsIdleOptionsMenu(this);
  if (idleOptionsMenu && entry && entry == ActiveEntry.Get()) return;
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (!entry) return;
  for (int32_t preset = 0; preset < 2; ++preset) {
    // A missing preset row gives null here and cannot match, because entry is known to be
    // non-null.
    if (entry != PresetRow(PresetName(preset))) continue;
    SelectPreset(PresetName(preset));
    // SelectPreset has just applied the index with true; a held menu applies it again with false,
    // as RefreshEntries does for preset 0.
    if (IsMenuHeld(this))
      ApplySessionPresetValue(GetProgramSession(), preset, false);
    break;
  }
  // The preset choice may have changed the root's menus: asked again.
  if (RootShowsIdleOptionsMenu(this)) entry->Activate(entry);
}

void IndexedMenuB::NavigateBack() {
  GameWidgetBaseTwo::NavigateBack();
  if (GameWidgetBase* parent = ParentWidget.Get()) ShowScreenMessage(kBackMessageColour, parent->GetName().ToText());
}

void IndexedMenuB::SelectPreset(NameValue name) {
  // A name this menu keeps no row for is refused whole: no colour changes, no preset stored.
  if (!RowsByName.Contains(name)) return;
  // The kept rows go back to the normal colour before one is highlighted; the other order would
  // wipe the highlight.
  RowsByName.ForEach([](auto& element) { PaintRow(element.value.Get(), kNormalColour); });
  PaintRow(PresetRow(name), kChosenColour);
  for (int32_t preset = 0; preset < 2; ++preset) {
    if (name != PresetName(preset)) continue;
    ChosenPreset = preset;
    ApplySessionPresetValue(GetProgramSession(), preset, true);
  }
}

bool IndexedMenuB::StartNewGame() {
  ScreenManager* manager = GetScreenManager();
  if (!manager || manager->MenuHoldFlag == 0) return false;
  WorldHub* hub = GetWorldHub(this);
  CreateProgressCatalogOfHubObject(HubObject(hub));
  GameStateManager* state = GetHubGameStateManager(hub);
  if (state) {
    // An existing save is reset in place, and the statistics are refreshed only after that, so the
    // reported ratios follow the reset. With no save object the state manager resets its save data
    // instead; with no state manager both are skipped and the start still goes on.
    if (GameSaveData* save = state->GetSaveData()) {
      ResetProgressData(*save, 0);
      if (CompletionStats* stats = GetHubCompletionStats(hub)) {
        stats->RefreshCompletionStats();
        stats->ReportCompletionRatios();
      }
    } else {
      state->ResetSaveData();
    }
  }
  // Comes after the reset, which therefore cannot overwrite the chosen preset.
  ApplySessionPresetValue(GetProgramSession(), ChosenPreset, true);
  NameValue key;
  bool hasVariant = false;
  LevelChoice::EntryAtFlatIndex(this, 0, key, hasVariant);
  // The int and the item go to the track that is active before track 0 is selected.
  LevelChoice::SetSavedTrackInt(0);
  LevelChoice::StartSavedTrackAtFirstEntry(this);
  LevelChoice::SelectSavedTrack(0);
  // Asked for only after the preset and the track values are set, so the request does not run
  // ahead of those changes.
  if (state) state->RequestSave(false);
  manager->CommitPendingSelection(key);
  return true;
}

// --- The options sub-menu

void IndexedMenuA::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  ObjectBase* session = GetProgramSessionObject();
  Options.Set(AsProgramContext(session) ? session : nullptr);
  KeptRow = ChildRow(this, NameValue(kKeptRowName));
  // The handler is given by text, so renaming OnRowEvent means changing it here and in the class
  // description below. The unique binding keeps a repeated construct from adding a second call per
  // row.
  static const NameValue handler = HandlerNameOf(u"IndexedMenuA::OnRowEvent");
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (entry && entry->Kind == 3) AddUniqueDynamicBinding(entry->SecondHandlers, this, handler);
  }
}

void IndexedMenuA::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  auto* parent = CastObject<IndexedMenuB>(ParentWidget.Get());
  if (!parent) return;
  const OptionRow* active = parent->ActiveEntry.Get();
  if (!active) return;
  // Positions 0 and 1 in the parent serve directly as the mode; another position, such as 2,
  // leaves the rows as they were.
  const int32_t index = parent->IndexOfEntry(active);
  if (index == 0 || index == 1) ApplyPresetMode(static_cast<uint8_t>(index));
}

// A kept row that has since been destroyed reads as null and is looked up again. A failed search
// is not kept, so the next call searches anew.
OptionRow* IndexedMenuA::RowNamed(NameValue name) {
  if (const WeakObjectPtr<OptionRow>* kept = RowsByName.Find(name))
    if (OptionRow* row = kept->Get()) return row;
  OptionRow* row = ChildRow(this, name);
  if (row) RowsByName.FindOrAdd(name) = row;
  return row;
}

// Mode 0 picks "Classic" and mode 1 picks "Story". Mode itself stays as it is until
// ApplyPresetMode runs again.
void IndexedMenuA::ChoosePreset() {
  if (Mode > 1) return;
  if (auto* parent = CastObject<IndexedMenuB>(ParentWidget.Get())) parent->SelectPreset(PresetName(Mode == 0 ? 1 : 0));
}

void IndexedMenuA::ApplyPresetMode(uint8_t mode) {
  Mode = mode;
  DynamicArray<DisplayText> labels;
  // The order fixes the indices: off is 0 and on is 1, which the index passed to SetOptions relies
  // on.
  labels.Add(MakeKeyedText(WideText(kOffLabelKey)));
  labels.Add(MakeKeyedText(WideText(kOnLabelKey)));
  for (int i = 0; i < kRowCount; ++i) {
    OptionRow* row = RowNamed(NameValue(kRowNames[i]));
    if (!row) continue;
    const bool on = NamedEntryTable::IsNamedEntryOn(this, NameValue(kEntryNames[i]), mode);
    row->SetOptions(labels, on ? 1 : 0, false, -1);
  }
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (entry && entry->Kind == 3)
      if (OptionSelector* selector = entry->Selector.Get()) selector->ApplyDisplayMode(2);
  }
  // Our choice: a row's recorded index is the default it was just filled with, read through the
  // entry name paired with the row (a row name itself names no entry).
  for (int i = 0; i < kRowCount; ++i) {
    const NameValue name(kRowNames[i]);
    // The first loop has already put the found rows into the map, so a plain look-up is enough; a
    // name without a row is skipped and its recorded index is left alone.
    const WeakObjectPtr<OptionRow>* kept = RowsByName.Find(name);
    OptionRow* row = kept ? kept->Get() : nullptr;
    if (!row) continue;
    OptionRow::FireEntryStateEvent.Raise(row, 0);
    RecordedIndices.FindOrAdd(name) = NamedEntryTable::IsNamedEntryOn(this, NameValue(kEntryNames[i]), Mode) ? 1 : 0;
  }
  if (Entries.Num() == 0) return;
  // Starts from the last entry so that one step forward wraps round to the first: with seven
  // entries, from index 6 to 0. The mark is cleared on the old entry and set on the one the step
  // reaches.
  OptionRow* last = Entries[Entries.Num() - 1].Get();
  ActiveEntry = last;
  if (last) last->Selected = false;
  StepActiveEntry(1);
  if (OptionRow* active = ActiveEntry.Get()) active->Selected = true;
}

void IndexedMenuA::ApplyRowValue(OptionRow* row, int32_t value) {
  if (!row) return;
  // The options the seven rows write, in row order.
  static constexpr int32_t optionNumbers[kRowCount] = {5, 10, 6, 7, 13, 11, 12};
  // The position in kRowNames picks both the option and the log label: "PromptsRow" is at 4, so
  // option 13 is written and the log line is "Option 13 (tips): " plus the row's name. The value
  // itself is not logged.
  for (int i = 0; i < kRowCount; ++i) {
    if (row != RowNamed(NameValue(kRowNames[i]))) continue;
    NumberedOptions::Set(AsProgramContext(Options.Get()), optionNumbers[i], value);
    std::u16string line(kLogLabels[i]);
    line += row->GetName().ToText().View();
    if (LogHub* log = GetLogHub()) log->WriteText(line);
    return;
  }
}

void IndexedMenuA::OnRowEvent(NameValue key, int32_t value) { RecordedIndices.FindOrAdd(key) = value; }

// --- The player-session menu

void ConditionalEntriesMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // The restriction is read here, at construction, so a later change does not alter rows already
  // set up.
  if (IsGlobalHubMenuRestricted()) {
    if (OptionRow* removed = ChildRow(this, NameValue(kRemovedRowName))) {
      // Runs backwards because RemoveAt moves later entries down; going forwards would skip the
      // entry after each removed one.
      for (int32_t i = Entries.Num() - 1; i >= 0; --i)
        if (Entries[i].Get() == removed) Entries.RemoveAt(i);
      if (ActiveEntry.Get() == removed) ActiveEntry = nullptr;
      removed->RemoveWidgetFromParent();
    }
    if (OptionRow* disabled = ChildRow(this, NameValue(kDisabledRowName))) OptionRow::FireEntryStateEvent.Raise(disabled, 2);
  }
  KeptRow = ChildRow(this, NameValue(kKeptRowName));
  if (OptionRow* kept = KeptRow.Get()) kept->RowOptionFlag = false;
}

void ConditionalEntriesMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // Without the null test a null entry would match a missing kept row and ask the question. The
  // answer arrives through one of the two methods passed.
  if (entry && entry == KeptRow.Get())
    AskThroughMessageScreen(this, this, &ConditionalEntriesMenu::ConfirmAnswer, &ConditionalEntriesMenu::DeclineAnswer,
                            kQuestionKey);
}

void ConditionalEntriesMenu::ConfirmAnswer() {
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kConfirmLine));
  PlayerSession::ConfirmOptions options;
  options.Flag = 0;
  PlayerSession::Confirm(this, LocalControlObject(GetLocalPlayerControl(this)), options);
}

// Declining only shows the text; the player session is not touched.
void ConditionalEntriesMenu::DeclineAnswer() { ShowScreenMessage(ScreenMessageInfoColour, WideText(kDeclineText)); }

GW_DESCRIBE_CLASS(IndexedMenuB, d) {
  d.Member("FirstRow", &IndexedMenuB::FirstRow).Member("ChosenPreset", &IndexedMenuB::ChosenPreset);
  d.Function("SelectPreset", &IndexedMenuB::SelectPreset, {"Name"}).Function("StartNewGame", &IndexedMenuB::StartNewGame);
}

GW_DESCRIBE_CLASS(IndexedMenuA, d) {
  d.Member("Mode", &IndexedMenuA::Mode).Member("KeptRow", &IndexedMenuA::KeptRow);
  d.Function("ChoosePreset", &IndexedMenuA::ChoosePreset)
      .Function("ApplyPresetMode", &IndexedMenuA::ApplyPresetMode, {"Mode"})
      .Function("ApplyRowValue", &IndexedMenuA::ApplyRowValue, {"Row", "Value"})
      .Function("OnRowEvent", &IndexedMenuA::OnRowEvent, {"Key", "Value"});
}

GW_DESCRIBE_CLASS(ConditionalEntriesMenu, d) {
  d.Member("KeptRow", &ConditionalEntriesMenu::KeptRow);
  d.Function("ConfirmAnswer", &ConditionalEntriesMenu::ConfirmAnswer)
      .Function("DeclineAnswer", &ConditionalEntriesMenu::DeclineAnswer);
}
