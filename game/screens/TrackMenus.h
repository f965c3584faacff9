#pragma once
// The track menus and their screens. ScreenVariantN is the screen of the second track: it keeps
// a panel that shows the picked group's first entry and starts a track from the catalogue's first
// entry. ScreenVariantI is the screen a fresh start opens. On them: TrackStartMenu (five rows:
// start afresh, continue the saved variant, a row the progress enables, a fourth row, and the
// first-entry commit), GroupStartMenu (a start row and the group row), TrackEntryMenu (a new-track
// row, the saved-entry row, a third row and a number display) and MenuVariantO (the category-7
// records: a row that steps through them, a row that opens the record viewer, and the viewer).
// Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"

class CompletionEntryViewer;
class TunedPanelBase;
class OptionRow;
class ValueDisplayWidget;

class ScreenVariantN : public ScreenBase {
  GW_CLASS(ScreenVariantN, ScreenBase)

 public:
  // Our choice: the panel child's name.
  static inline const char* const kPanelName = "Panel";

  void BaseInitialize() override;
  // After the base: the saved progress selects track 1 and the catalogue's unlock flags follow it.
  void OnShown() override;

  // Starts the second track afresh: its progress is reset and selected, the track int is 0, the
  // track's items from the catalogue's first entry on are dropped, that entry is committed and a
  // save asked for.
  void StartTrackAnswer();
  void CommitGroupStart(int32_t groupIndex);
  void CommitSavedTrackEntry();
  // The panel child, kept once found (bound at construction; a missing one is searched again).
  TunedPanelBase* GetCachedPanelChild();

  WeakObjectPtr<TunedPanelBase> Panel;
};

class ScreenVariantI : public ScreenBase {
  GW_CLASS(ScreenVariantI, ScreenBase)

 public:
  // Our choice: the colour its back step shows its name in (green; other screens use other ones).
  static constexpr uint32_t kBackMessageColour = 0xFF00FF00u;
  // After the base: the screen's own name as a short on-screen message.
  void NavigateBack() override;
};

class TrackStartMenu : public GameWidgetBaseTwo {
  GW_CLASS(TrackStartMenu, GameWidgetBaseTwo)

 public:
  // Our choice: the rows' child names, in member order.
  static constexpr const char* kRowNames[5] = {"StartRow", "VariantRow", "ProgressRow", "FourthRow", "FirstEntryRow"};
  // Our choice: the question before a fresh start over a saved track item (a 25-character key).
  static constexpr const char16_t* kStartQuestion = u"Start over from the start";
  // Our choice: the first row's colour while there is no saved track item (a dim grey).
  static constexpr LinearColour kNoItemColour{0.6f, 0.6f, 0.6f, 1.0f};

  // After the base: the rows are kept; the progress row is disabled, then enabled by the progress;
  // the first-entry row shows (and works) only when progress byte 2 or 0 is set; without a saved
  // track item the variant and fourth rows are disabled and collapsed and the first row dimmed.
  void NumberEntriesOnConstruct() override;
  // Before the base: the progress and first-entry rows as at construction.
  void RefreshEntries() override;
  // After the base: see the source.
  void SetActiveEntry(OptionRow* entry) override;

  WeakObjectPtr<OptionRow> Rows[5];

 private:
  void RefreshProgressRows();
};

class GroupStartMenu : public GameWidgetBaseTwo {
  GW_CLASS(GroupStartMenu, GameWidgetBaseTwo)

 public:
  static constexpr const char* kStartRowName = "StartRow";
  static constexpr const char* kGroupRowName = "GroupRow";
  // Our choice: the panel sits right above the menu (its whole height up from the menu's top).
  static constexpr float kPanelHeightFactor = 1.0f;

  // After the base: the rows are kept; the group row lists the catalogue's groups and the menu
  // hears its index changes and commits.
  void NumberEntriesOnConstruct() override;
  // After the base: the group row steps on after a commit and shows the groups again; the root
  // screen's panel shows the picked group's first entry beside this menu.
  void RefreshEntries() override;
  // After the base: the start row commits the start of the picked group on the root screen.
  void SetActiveEntry(OptionRow* entry) override;
  // After the base: the root screen's panel is collapsed again.
  void HideAndPrompt() override;
  void OnGroupIndexChanged(int32_t index);

  WeakObjectPtr<OptionRow> StartRow;
  WeakObjectPtr<OptionRow> GroupRow;

 private:
  ScreenVariantN* GetRootScreen();
  void ShowGroupOnPanel(TunedPanelBase* panel);
};

class TrackEntryMenu : public GameWidgetBaseTwo {
  GW_CLASS(TrackEntryMenu, GameWidgetBaseTwo)

 public:
  static constexpr const char* kRowNames[3] = {"NewTrackRow", "SavedEntryRow", "ThirdRow"};
  static constexpr const char* kNumberDisplayName = "NumberDisplay";
  // Our choice: the question before a new track over a saved track item (a 25-character key).
  static constexpr const char16_t* kNewTrackQuestion = u"Begin a new track from it";
  // Our choice: the first row's colour while the menu may start a track, and while it may not.
  static constexpr LinearColour kReadyColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr LinearColour kNotReadyColour{0.5f, 0.5f, 0.5f, 1.0f};

  // The toolkit's state query on the menu (our choice of the state: whether the menu is visible;
  // a hidden menu cannot start a track, and its number display stays up meanwhile).
  bool QueryToolkitState(int32_t argument) const;

  // After the base: the rows and the number display are kept; the display collapses while the
  // state query answers true and shows otherwise.
  void NumberEntriesOnConstruct() override;
  // Before the base: the number display as at construction; without a saved track item the second
  // and third rows are disabled, else enabled. After the base: the first row's colour follows the
  // state query.
  void RefreshEntries() override;
  void SetActiveEntry(OptionRow* entry) override;

  WeakObjectPtr<OptionRow> Rows[3];
  WeakObjectPtr<ValueDisplayWidget> NumberDisplay;

 private:
  void ShowNumberDisplay();
};

class MenuVariantO : public GameWidgetBaseTwo {
  GW_CLASS(MenuVariantO, GameWidgetBaseTwo)

 public:
  static constexpr const char* kFirstRowName = "RecordRow";
  static constexpr const char* kSecondRowName = "ViewRow";
  static constexpr const char* kViewerName = "Viewer";
  // The completion category of its records.
  static constexpr int32_t kCategory = 7;
  // Our choice: the viewer sits its own width to the right of the menu's left edge.
  static constexpr float kViewerWidthFactor = 1.0f;

  // After the base: the rows and the viewer are kept; the first row lists the category's records
  // at 0 and shows whether any is completed; the menu hears the row's index changes and the
  // manager's category updates.
  void NumberEntriesOnConstruct() override;
  // After the base: every entry of the viewer's child menu is flagged (SetAllEntriesFlag 1), the
  // viewer follows the first row, is placed beside the menu and shown; the second row follows the
  // picked record.
  void RefreshEntries() override;
  // After the base: the second row opens the viewer for a record that is still locked.
  void SetActiveEntry(OptionRow* entry) override;
  // After the base: the viewer is deactivated.
  void HideAndPrompt() override;

  // The second row is disabled for a locked record and enabled for another; a collected record
  // that is still new is marked seen and the manager's category update raised for the category.
  void OnFirstRowIndexChanged(int32_t index);
  // For the category: the first row's indicator shows whether any of its records is completed.
  void OnCategoryUpdated(int32_t category);

  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> SecondRow;
  WeakObjectPtr<CompletionEntryViewer> Viewer;
};
