#pragma once
// The new-game menus and the menu of player-session rows.
//
// IndexedMenuB, the new-game menu, offers two presets as rows kept by preset name: choosing one
// highlights it and stores it as the save's preset value (and, while a fresh start is held, sets
// the options from it); StartNewGame starts the held fresh game from the chosen preset.
// IndexedMenuA, its options sub-menu, fills seven on/off rows with the defaults of a preset and
// writes a row's value to its option. ConditionalEntriesMenu hides or disables rows while the hub
// restricts the menus and asks before it confirms the player session. Game thread only.
#include <cstdint>

#include "game/base/NameKeyedMap.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class ProgramContext;

class IndexedMenuB : public GameWidgetBaseTwo {
  GW_CLASS(IndexedMenuB, GameWidgetBaseTwo)

 public:
  // Our choices: the two preset names (5 and 7 characters), the prefix of the rows' child names
  // (the rows are "Row_Story" and "Row_Classic", kept under the preset names), the start row's
  // child name and the rows' two colours (white, the titles' gold).
  static constexpr const char* kPresetNames[2] = {"Story", "Classic"};
  static constexpr const char* kPresetRowPrefix = "Row_";
  static constexpr const char* kFirstRowName = "StartRow";
  static constexpr float kNormalColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kChosenColour[4] = {1.0f, 0.85f, 0.45f, 1.0f};
  // The colour of the back step's message (ours).
  static constexpr uint32_t kBackMessageColour = 0xFF80FF80u;

  void NumberEntriesOnConstruct() override;
  // Before the base the start row is enabled and hidden while a fresh start is held (the options
  // then come from the first preset), else disabled and shown; after it the saved preset (the
  // first while held) is chosen and its row selected.
  void RefreshEntries() override;
  // Re-choosing the active entry while the root screen's current menu is an idle options menu
  // does nothing; a preset row chooses its preset.
  void SetActiveEntry(OptionRow* entry) override;
  // After the base: the parent's name is shown as an on-screen message.
  void NavigateBack() override;

  // Highlights the preset's row and stores the preset; a name that is no preset row of this menu
  // changes nothing.
  void SelectPreset(NameValue name);
  // Starts the held fresh game from the chosen preset: false (and nothing done) when no fresh
  // start is held.
  bool StartNewGame();
  // The row kept under the name; null when none.
  OptionRow* PresetRow(NameValue name) const;

  WeakObjectPtr<OptionRow> FirstRow;
  int32_t ChosenPreset = 0;
  NameKeyedMap<WeakObjectPtr<OptionRow>> RowsByName;
};

class IndexedMenuA : public GameWidgetBaseTwo {
  GW_CLASS(IndexedMenuA, GameWidgetBaseTwo)

 public:
  // Our choices: the seven rows' child names, each paired with the named entry whose state in a
  // mode is the row's default (NamedEntryTable), in the order of the options they write (5, 10,
  // 6, 7, 13, 11, 12); the kept row; the keys of the off and on labels (17 and 16 characters) and
  // the 18-character log labels.
  static constexpr int kRowCount = 7;
  static constexpr const char* kRowNames[kRowCount] = {"HintsRow",    "StatusBarsRow", "FootstepsRow", "MusicCuesRow",
                                                       "PromptsRow",  "SpeedRow",      "CaptionsRow"};
  static constexpr const char* kEntryNames[kRowCount] = {"Subtitles", "Shadows",   "Reflections", "Fog",
                                                         "Tutorials", "Bloom",     "Vignette"};
  static constexpr const char* kKeptRowName = "HintsRow";
  static constexpr const char16_t* kOffLabelKey = u"Option.Toggle.Off";
  static constexpr const char16_t* kOnLabelKey = u"Option.Toggle.On";
  static constexpr const char16_t* kLogLabels[kRowCount] = {
      u"Option 5 (hints): ", u"Option 10 (bars): ", u"Option 6 (steps): ", u"Option 7 (music): ",
      u"Option 13 (tips): ", u"Option 11 (pace): ", u"Option 12 (text): "};

  // Keeps the options and the kept row; every selector row's second list reaches OnRowEvent.
  void NumberEntriesOnConstruct() override;
  // After the base: under a new-game menu, its active entry (first or second) picks the mode.
  void RefreshEntries() override;

  // The new-game menu above chooses the other preset than the one the rows were filled for.
  void ChoosePreset();
  // Fills the seven rows with the mode's defaults, records them and selects the first entry.
  void ApplyPresetMode(uint8_t mode);
  // Writes the value to the option of the row; any other row changes nothing.
  void ApplyRowValue(OptionRow* row, int32_t value);
  void OnRowEvent(NameValue key, int32_t value);
  // The row of the name (found once, then kept in RowsByName); null when there is none.
  OptionRow* RowNamed(NameValue name);

  // The program-wide options object, kept only when it is a ProgramContext.
  WeakObjectRef Options;
  uint8_t Mode = 0;
  NameKeyedMap<WeakObjectPtr<OptionRow>> RowsByName;
  NameKeyedMap<int32_t> RecordedIndices;
  WeakObjectPtr<OptionRow> KeptRow;
};

class ConditionalEntriesMenu : public GameWidgetBaseTwo {
  GW_CLASS(ConditionalEntriesMenu, GameWidgetBaseTwo)

 public:
  // Our choices: the row taken out and the row disabled while the hub restricts the menus, the
  // kept row that asks, the question key (20 characters), the decline text (7), the debug line
  // (5).
  static constexpr const char* kRemovedRowName = "StoreRow";
  static constexpr const char* kDisabledRowName = "InviteRow";
  static constexpr const char* kKeptRowName = "ProfileRow";
  static constexpr const char16_t* kQuestionKey = u"Change your profile?";
  static constexpr const char16_t* kDeclineText = u"Stayed.";
  static constexpr const char16_t* kConfirmLine = u"Login";

  void NumberEntriesOnConstruct() override;
  // After the base: the kept row asks through the message screen.
  void SetActiveEntry(OptionRow* entry) override;
  // The player session is confirmed for the world's first local player.
  void ConfirmAnswer();
  void DeclineAnswer();

  WeakObjectPtr<OptionRow> KeptRow;
};
