/*
 * Keeps a record for each table row and shows it through up to three value displays.
 * OnTreeInitialized builds the rows, and both the local result and the service's entries then
 * reach them through FillRow. RefreshEntries shows the local result and starts the request;
 * ShowRecords later replaces that result or, on failure, shows it again. While SelectedRow is -1
 * the selection steps and ConfirmStep do nothing, which is the state ShowPlayerBest leaves behind.
 */
#include "game/screens/StandingsMenu.h"

#include <algorithm>
#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveKindTables.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"

namespace {

DisplayText NumberText(int32_t value) { return DisplayText(WideText::FromUtf8(std::to_string(value))); }

// The text, then the style: the highlight style, or the display's own style given back.
void ShowInWidget(ValueDisplayWidget* widget, const DisplayText& text, bool highlight) {
  // A row needs only one of its three displays, so any of them may be null here.
  if (!widget) return;
  widget->SetValueLabelText(text);
  widget->SetLinkedStyle(highlight ? StandingsMenu::HighlightStyle() : widget->Style);
}

void SetMarkers(const StandingsRow& row, bool shown) {
  for (ValueDisplayWidget* widget : {row.PlaceWidget.Get(), row.NameWidget.Get(), row.ScoreWidget.Get()})
    if (widget) widget->SetChildVisibleOrCollapsed(shown);
}

}  // namespace

void StandingsMenu::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  Rows.Empty();
  for (int32_t i = 0; i < kMaxRows; ++i) {
    auto find = [&](const char* stem) {
      return CastObject<ValueDisplayWidget>(FindChildByName(NameValue((stem + std::to_string(i)).c_str())));
    };
    StandingsRow row;
    row.PlaceWidget = find("Place");
    row.NameWidget = find("Name");
    row.ScoreWidget = find("Score");
    // The search ends at the first index with no display at all, so the names must be numbered
    // without gaps: displays for 0, 1 and 3 give two rows. This also keeps a row's position equal
    // to the number in its widgets' names.
    if (!row.PlaceWidget && !row.NameWidget && !row.ScoreWidget) break;
    Rows.Add(row);
  }
}

void StandingsMenu::FillRow(StandingsRow& row, const StandingsEntry& record) {
  // The whole record is kept because the selection steps test its name and ConfirmStep reads its
  // Extra and ExtraRef.
  row.Entry = record;
  const bool highlight = record.Highlight != 0;
  ShowInWidget(row.PlaceWidget.Get(), record.Place >= 1 ? NumberText(record.Place) : DisplayText(), highlight);
  // Another player's name: plain text, never read as a key or markup.
  ShowInWidget(row.NameWidget.Get(), DisplayText(record.Name), highlight);
  // The score depends on the name and not on its own value, so a named player's score of 0 is
  // shown while an empty row stays blank.
  ShowInWidget(row.ScoreWidget.Get(), !record.Name.IsEmpty() ? NumberText(record.Score) : DisplayText(), highlight);
}

void StandingsMenu::ShowPlayerBest() {
  GameStateManager* state = GetHubGameStateManager(GetWorldHub(this));
  GameSaveData* save = state ? state->GetSaveData() : nullptr;
  // The best of the run modes' records: each table's best, then the larger (the first on a tie).
  int32_t best = -1;
  if (save) {
    const SaveKindTables* tables = save->GetKindTables();
    const SaveKindEntry* first = FindHighestRanked(*tables, true);
    const SaveKindEntry* second = FindHighestRanked(*tables, false);
    if (first) best = first->BestScore;
    // Bests of 300 and 450 give 450. With no save or no records, best stays -1.
    if (second && second->BestScore > best) best = second->BestScore;
  }
  ObjectBase* player = GetOwningPlayer();
  int32_t from = 0;
  if (player && Rows.Num() > 0) {
    StandingsEntry own;
    own.Name = WideText::FromUtf8(player->GetName().ToNarrowString());
    own.Score = best;
    own.Highlight = 1;
    // Place is left at -1, so the player's own row shows no place number.
    FillRow(Rows[0], own);
    from = 1;
  }
  // The default record blanks the remaining rows, removing entries from an earlier answer. Without
  // a player this starts at row 0 and blanks them all.
  for (int32_t i = from; i < Rows.Num(); ++i) FillRow(Rows[i], StandingsEntry());
  SelectedRow = -1;
}

void StandingsMenu::ShowRecords(bool received) {
  StatusEvent.Raise(this, received ? 0 : 2);
  if (!received) {
    ShowPlayerBest();
    return;
  }
  ObjectBase* service = ServiceUser.Get();
  for (int32_t i = 0; i < Rows.Num(); ++i) {
    // A new record for each row means that a failed fetch blanks the row instead of repeating the
    // one before.
    StandingsEntry record;
    int64_t order = 0;
    if (GetPlatformResultEntry(service, i, record.Name, record.Score, order)) {
      record.Place = i + 1;
      // ConfirmStep later passes this number to the platform's profile view.
      record.Extra = static_cast<uint64_t>(order);
    }
    FillRow(Rows[i], record);
    // Each row's markers are hidden first, so a selection from before this answer leaves none
    // behind.
    SetMarkers(Rows[i], false);
  }
  if (Rows.Num() > 0) {
    SelectedRow = 0;
    SetMarkers(Rows[0], true);
  } else {
    SelectedRow = -1;
  }
}

void StandingsMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  // This comes before the request because it resets the rows and the selection; run afterwards, it
  // could wipe an answer that had already arrived.
  ShowPlayerBest();
  if (ObjectBase* service = ServiceUser.Get()) {
    StatusEvent.Raise(this, 1);
    RefreshPlatformResults(service);
  }
}

void StandingsMenu::ConfirmStep() {
  if (SelectedRow < 0 || SelectedRow >= Rows.Num()) return;
  const StandingsEntry& entry = Rows[SelectedRow].Entry;
  ShowPlatformProfile(this, entry.Extra, entry.ExtraRef);
}

static bool IsFilled(const StandingsRow& row) { return !row.Entry.Name.IsEmpty(); }

void StandingsMenu::OnSecondaryNegative(bool released) {
  if (!released) SelectNextRow();
}

void StandingsMenu::OnSecondaryPositive(bool released) {
  if (!released) SelectPreviousRow();
}

void StandingsMenu::SelectNextRow() {
  if (SelectedRow < 0 || SelectedRow >= Rows.Num()) return;
  SetMarkers(Rows[SelectedRow], false);
  ++SelectedRow;
  // The bounds test must come first, as the index may now be one past the end. With 3 of 10 rows
  // filled, stepping on from row 2 meets the empty row 3 and returns to row 0.
  if (SelectedRow >= Rows.Num() || !IsFilled(Rows[SelectedRow])) SelectedRow = IsFilled(Rows[0]) ? 0 : -1;
  if (SelectedRow >= 0) SetMarkers(Rows[SelectedRow], true);
}

void StandingsMenu::SelectPreviousRow() {
  if (SelectedRow < 0 || SelectedRow >= Rows.Num()) return;
  SetMarkers(Rows[SelectedRow], false);
  // From row 0 the walk starts at the bottom and passes over empty rows: with 3 of 10 filled it
  // goes from 9 down to 2. It does not wrap a second time, so finding no filled row ends at -1.
  int32_t at = SelectedRow == 0 ? Rows.Num() - 1 : SelectedRow - 1;
  while (at >= 0 && !IsFilled(Rows[at])) --at;
  SelectedRow = at;
  if (SelectedRow >= 0) SetMarkers(Rows[SelectedRow], true);
}

GW_DESCRIBE_CLASS(StandingsMenu, d) {
  d.Member("SelectedRow", &StandingsMenu::SelectedRow);
  d.Event(StandingsMenu::StatusEvent);
  d.Function("ShowRecords", &StandingsMenu::ShowRecords, {"Received"});
}
