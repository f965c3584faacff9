#pragma once
// StandingsMenu: a table of standings rows (place, player name, score). Its refresh shows the
// local player's own best result, highlighted, in the first row and asks the platform service for
// the entries; their answer (ShowRecords) fills the rows in order and selects the first. Names
// come from other players and are shown as plain text only. Game thread only.
#include <cstdint>
#include <memory>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/ValueDisplayWidget.h"

struct StandingsEntry {
  int32_t Place = -1;  // shown when 1 or more
  WideText Name;
  int32_t Score = -1;  // shown when Name is not empty
  uint8_t Highlight = 0;
  uint64_t Extra = 0;
  std::shared_ptr<void> ExtraRef;  // copied with the record, not shown
};

struct StandingsRow {
  StandingsEntry Entry;
  WeakObjectPtr<ValueDisplayWidget> PlaceWidget;
  WeakObjectPtr<ValueDisplayWidget> NameWidget;
  WeakObjectPtr<ValueDisplayWidget> ScoreWidget;
};

class StandingsMenu : public GameWidgetBaseTwo {
  GW_CLASS(StandingsMenu, GameWidgetBaseTwo)

 public:
  // 1 while the service refreshes, 0 when entries arrived, 2 when they did not.
  static inline const ScriptEvent<void(int32_t)> StatusEvent{"StatusEvent", {"Status"}};
  // Our choices: the highlight colour (the highlight style is that colour with the rest of the
  // style zero: no shadow), and the row widgets' names (PlaceN, NameN, ScoreN, N from 0) found at
  // set-up. Each value display's marker child is its own (ValueDisplayWidget::kMarkerName).
  static constexpr LinearColour kHighlightColour{1.0f, 0.85f, 0.3f, 1.0f};
  static constexpr const char* kMarkerName = ValueDisplayWidget::kMarkerName;
  static constexpr int32_t kMaxRows = 10;
  static TextStyleRecord HighlightStyle() { return {kHighlightColour, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}}; }

  // After the base: the rows from the named value displays (a row for each index whose place,
  // name or score display exists).
  void OnTreeInitialized() override;
  void FillRow(StandingsRow& row, const StandingsEntry& record);
  void ShowPlayerBest();
  // The service's answer: entry i of the service's (sorted) entries fills row i, its place i + 1
  // (the entries carry no place of their own), other rows the default record.
  void ShowRecords(bool received);
  // After the base refresh: the player's best, then with a service its status 1 and a refresh.
  void RefreshEntries() override;
  // Instead of the base: the selected row's user goes to the platform's profile view.
  void ConfirmStep() override;
  // The second axis moves the selection (pressed only): negative to the next filled row (from the
  // last back to row 0), positive to the previous one (from row 0 round to the last). A row is
  // filled when it shows a name; with none, nothing is selected (-1).
  void OnSecondaryNegative(bool released) override;
  void OnSecondaryPositive(bool released) override;
  void SelectNextRow();
  void SelectPreviousRow();

  WeakObjectPtr<ObjectBase> ServiceUser;  // the platform result link
  int32_t SelectedRow = -1;
  DynamicArray<StandingsRow> Rows;
};
