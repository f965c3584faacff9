#pragma once
// MenuVariantD: the level picker's menu. Its entry row steps through every entry of the progress
// catalogue and its group row through the catalogue's groups, each following the other; the
// picked entry shows on the source screen's panel, and a locked entry marks the commit row. The
// commit row commits the picked entry through the source screen; the status row opens the label
// panel with the status texts of the group row's group. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/WeakObjectPtr.h"

class OptionRow;
class ScreenVariantE;

class MenuVariantD : public GameWidgetBaseTwo {
  GW_CLASS(MenuVariantD, GameWidgetBaseTwo)

 public:
  // Our choice: the rows' child names (the commit row is the first, the status row the fourth).
  static inline const char* const kCommitRowName = "CommitRow";
  static inline const char* const kEntryRowName = "EntryRow";
  static inline const char* const kGroupRowName = "GroupRow";
  static inline const char* const kStatusRowName = "StatusRow";
  // Our choice: the panel sits right above the menu (its whole height up from the menu's top).
  static constexpr float kPanelHeightFactor = 1.0f;

  // After the base: the four rows are kept, the source screen taken, the two selectors filled as
  // the refresh fills them (telling their listeners), and the handlers bound to the selectors.
  void NumberEntriesOnConstruct() override;
  // After the base: both selectors step on after a commit; the entry row lists every entry at the
  // source's track integer, the group row the groups at the current one; the panel shows the
  // picked entry and is placed beside the menu.
  void RefreshEntries() override;
  // After the base: the commit row commits the picked entry, the status row opens the status
  // texts.
  void SetActiveEntry(OptionRow* entry) override;
  // After the base: the source screen's panel is hidden again.
  void HideAndPrompt() override;

  // The row handlers.
  void OnEntryIndexChanged(int32_t index);
  void OnGroupIndexChanged(int32_t index);
  void OnSelectionCommitted(int32_t index);
  // The catalogue entry at the entry row's index goes to the source screen's panel; an asset that
  // is no texture goes as none.
  void ShowEntryOnPanel(bool locked);

  // The manager's root menu when it is a ScreenVariantE (looked for again while null).
  ScreenVariantE* GetSourceScreen();

  WeakObjectPtr<OptionRow> CommitRow;
  WeakObjectPtr<OptionRow> EntryRow;
  WeakObjectPtr<OptionRow> GroupRow;
  WeakObjectPtr<OptionRow> StatusRow;
  WeakObjectPtr<ScreenVariantE> SourceScreen;

 private:
  // Whether the catalogue entry at the entry row's index is locked (no entry counts as locked).
  bool IsPickedEntryLocked();
  void OpenStatusTexts();
  // The entry row lists the catalogue's entries at the source's track integer, the group row its
  // group titles at the current group.
  void FillSelectors(bool notify);
};
