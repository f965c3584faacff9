/*
 * Holds the current row of the rules table and derives from it the numbers a level is built with,
 * then prepares the grid and starts its layout walk. Row values are reached through FindRow, which
 * loads the table on demand, and the flag on the row picks which counter and limit formula apply.
 * The order for a new level is to set or clear the flag, select the row, then lay out, since the
 * layout reads the row as it stands. The handlers near the end pass bound events on to free
 * functions.
 */
#include "game/central/RunRules.h"

#include <cmath>
#include <string>

#include "game/central/RunCourse.h"
#include "game/central/RunTick.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/assets/DataTable.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/EnumDescriptor.h"

RunRules::RunRules() {
  Grid = CreateDefaultSubobject<LevelCellGrid>(NameValue("Grid"));
  if (Grid) Grid->Owner = this;
  ScreenOverlayClass = nullptr;
}

RulesTableRow* RunRules::FindRow(uint8_t rowIndex) {
  if (!RulesTable) RulesTable = LoadDataTable(WideText(kRulesTablePath), StructOf<RulesTableRow>());
  if (!RulesTable) return nullptr;
  // Looked up once per process and kept, a null result included, so the enumeration must be
  // registered before the first call that has a table.
  static const EnumDescriptor* const rowEnum = FindEnumByName(kRulesRowIndexEnumName);
  GW_ENSURE(rowEnum, nullptr, "no enumeration %s names the rules rows", kRulesRowIndexEnumName);
  // The enumerator text without its three-character prefix names the row.
  const std::string text = rowEnum->NameOf(rowIndex);
  if (text.size() <= 3) return nullptr;
  return FindTableRow<RulesTableRow>(RulesTable.Get(), NameValue(std::string_view(text).substr(3)));
}

bool RunRules::CurrentRowFlag() {
  const RulesTableRow* row = CurrentRow();
  return row && row->Flagged;
}

int32_t* RunRules::CurrentCounterField() {
  RulesTableRow* row = CurrentRow();
  if (!row) return nullptr;
  return row->Flagged ? &row->FlaggedLevelIndex : &row->LevelIndex;
}

int32_t RunRules::CurrentRowCounter() {
  const int32_t* counter = CurrentCounterField();
  return counter ? *counter : 0;
}

void RunRules::SelectRow(uint8_t rowIndex) {
  // LayOutLevel does nothing while the start station is in controlled mode, so the station is
  // taken out of it here.
  if (IsStationInControlledMode(StartTrigger.Get())) LeaveStationControlledMode(StartTrigger.Get());
  RowIndex = rowIndex;
  // Index 3 takes PieceTables[2]. Index 0, the hub, has no table of its own and leaves the earlier
  // choice in place.
  if (rowIndex >= 1 && rowIndex <= 4) CurrentPieceTable = PieceTables[rowIndex - 1];
}

bool RunRules::MarkRowSeen(uint8_t rowIndex) {
  if (rowIndex == 0) return false;
  RulesTableRow* row = FindRow(rowIndex);
  if (!row) return false;
  if (!row->SeenOnce) row->SeenOnce = 1;
  return row->SeenOnce != 0;
}

bool RunRules::IsModeUnlocked(uint8_t rowIndex) {
  if (rowIndex < 1 || rowIndex > 4) return false;
  GameSaveData* save = GetCurrentSaveData();
  if (!save) return false;
  // Only the entry for unflagged runs is asked; ShowRunResults raises its BestLevel to the counter
  // + 1 at the end of such a run.
  const SaveKindEntry* entry = FindKindEntry(save->KindTables, rowIndex);
  return entry && entry->BestLevel >= 1;
}

bool RunRules::IsRowAllowanceEmpty() {
  const RulesTableRow* row = CurrentRow();
  return !row || row->Allowance <= 0;
}

int32_t RunRules::RowUnlockCost(uint8_t rowIndex) {
  const RulesTableRow* row = FindRow(rowIndex);
  return row ? row->UnlockCost : 0;
}

RulesTableRow* RunRules::ClearRowFlag(uint8_t rowIndex) {
  RulesTableRow* row = FindRow(rowIndex);
  if (row) row->Flagged = 0;
  return row;
}

RulesTableRow* RunRules::SetRowFlag(uint8_t rowIndex) {
  RulesTableRow* row = FindRow(rowIndex);
  if (row) row->Flagged = 1;
  return row;
}

// Without a row (the hub, or no table) the row values are 0: a level of no pieces, no switches.
int32_t RunRules::RowLimitValue() {
  const RulesTableRow* row = CurrentRow();
  if (!row) return 0;
  // Unflagged rows gain one piece every second level, without a cap: LimitBase 7 at LevelIndex 3
  // gives 8.
  if (!row->Flagged) return row->LimitBase + row->LevelIndex / 2;
  // Flagged rows gain one piece each level, held between 0 and the cap: 5 + 10 with a cap of 12
  // gives 12.
  const int32_t value = row->FlaggedLimitBase + row->FlaggedLevelIndex;
  if (value < 0) return 0;
  return value < row->FlaggedLimitCap ? value : row->FlaggedLimitCap;
}

int32_t RunRules::RowRoundedValue() {
  const RulesTableRow* row = CurrentRow();
  if (!row) return 0;
  // With RoundedBase 3, limit 8 and counter 3 the sum is 3 + 1.6 + 1.5 = 6.1; doubled plus 0.5 it
  // is 12.7, which rounds to 13 and halves to 6. A sum of 2.5 goes 5.5, 6, 3.
  const float base = static_cast<float>(row->RoundedBase) + 0.2f * static_cast<float>(RowLimitValue());
  const double value = static_cast<double>(base) + 0.5 * static_cast<double>(CurrentRowCounter());
  // Halves round up: the nearest integer to 2v + 0.5 (ties to even), halved toward minus infinity.
  return static_cast<int32_t>(std::lrint(2.0 * value + 0.5)) >> 1;
}

int32_t RunRules::RowSwitchCount() {
  const RulesTableRow* row = CurrentRow();
  if (!row) return 0;
  // RoundedBase 4 and limit 8 give 8; at counter 3 that is 8 * 0.1 * 4 = 3.2, and with SwitchBase
  // 2 the 5.2 is cut to 5, before the cap.
  const float scaled = static_cast<float>(row->RoundedBase) * (static_cast<float>(RowLimitValue()) * 0.25f);
  const double value =
      static_cast<double>(scaled) * kRowSwitchFactor * static_cast<double>(CurrentRowCounter() + 1) + row->SwitchBase;
  if (value < 0.0) return 0;
  const int32_t count = static_cast<int32_t>(value);
  return count < row->SwitchCap ? count : row->SwitchCap;
}

float RunRules::StepScale() {
  const RulesTableRow* row = CurrentRow();
  if (!row) return 0.0f;
  return static_cast<float>(CurrentRowCounter() + 1) * row->StepFactor;
}

// Keeps one backup only: a second adjustment before RestoreCounter overwrites it with the already
// changed value (4, then 6 after +2).
void RunRules::AdjustCounter(int32_t delta) {
  int32_t* counter = CurrentCounterField();
  if (!counter) return;
  CounterBackup = static_cast<float>(*counter);
  *counter += delta;
  CounterAdjusted = 1;
}

// Writes to whichever counter is current now and does not test CounterAdjusted, so row and flag
// must be those of the AdjustCounter call.
void RunRules::RestoreCounter() {
  int32_t* counter = CurrentCounterField();
  if (!counter) return;
  *counter = static_cast<int32_t>(CounterBackup);
  CounterAdjusted = 0;
}

bool RunRules::ShouldOfferExtra() {
  const RulesTableRow* row = CurrentRow();
  if (!row || row->Flagged) return false;
  // ForceExtra replaces the random roll of LayOutLevel, not the row's own OffersExtra.
  return row->OffersExtra && (ForceExtra || ExtraOffered);
}

ObjectBase* RunRules::GetItemHolder() const {
  ObjectBase* previous = PreviousHeldItem.Get();
  return previous ? previous : HeldItem.Get();
}

void RunRules::GetLevelStartPosition(Vector3& out) const { out = Grid ? Grid->StartLocation : Vector3{}; }

void RunRules::LayOutLevel() {
  if (IsStationInControlledMode(StartTrigger.Get())) return;
  if (!Grid || Grid->LayoutBusy) return;
  // Consecutive layouts of the process alternate between two heights, so a new level never
  // shares the space of the one it replaces.
  static int32_t layoutCalls = 0;
  const float height = (layoutCalls % 2 == 0) ? 40000.0f : 50000.0f;
  ++layoutCalls;
  Grid->Origin.z = height;
  const RulesTableRow* row = CurrentRow();
  // Counter 0 gives 0.2 and higher ones give 1.0, so an ExtraChance of 0.5 is 0.1 on the first
  // level and 0.5 after it.
  const float counterPart = std::fmin(static_cast<float>(CurrentRowCounter()) + 0.2f, 1.0f);
  const float chance = counterPart * (row ? row->ExtraChance : 0.0f);
  ExtraOffered = chance > PlatformRandFraction();
  if (ClearViewLists) {
    for (DynamicArray<WeakObjectPtr<ObjectBase>>& list : ViewLists) list.Empty();
  }
  if (ObjectBase* trigger = StartTrigger.Get()) LeaveStationControlledMode(trigger);
  Grid->PlacedPieceCount = -1;
  Grid->RunLayoutWalk();
  // The walk waits while the previous level's pieces unload; it is logged when it ran now.
  if (Grid->PlacedPieceCount >= 0)
    GW_LOG(LogRun, Display, "level laid out: row %d, counter %d, %d piece(s)", static_cast<int>(RowIndex),
           CurrentRowCounter(), Grid->PlacedPieceCount);
}

void RunRules::HandleStartTriggered(ObjectBase* character) { OnStartTriggered(this, character); }
void RunRules::HandleEndRun(ObjectBase* character) { EndRun(this, character); }
void RunRules::HandlePortalUsed(ObjectBase* portal, NameValue portalName) { OnPortalUsed(this, portal, portalName); }
void RunRules::HandleHolderEvent() { OnHolderEvent(this); }
void RunRules::HandleControlCharacterEvent(ObjectBase* character) { OnControlCharacterEvent(this, character); }

void RunRules::RemoveCounterTarget(ObjectBase* object) {
  DynamicArray<WeakObjectPtr<ObjectBase>>& targets = ViewLists[1];
  // Backwards so that a removal cannot skip an entry, and compared with GetEvenIfDestroying so
  // that an object already on its way out still matches.
  for (int32_t i = targets.Num() - 1; i >= 0; --i)
    if (targets[i].GetEvenIfDestroying() == object) targets.RemoveAt(i);
}

// Bindings find these methods by the quoted text, so a renamed method must keep its text or have
// its bindings changed with it.
GW_DESCRIBE_CLASS(RunRules, d) {
  d.Function("OnStartTriggered", &RunRules::HandleStartTriggered, {"Character"})
      .Function("EndRun", &RunRules::HandleEndRun, {"Character"})
      .Function("OnPortalUsed", &RunRules::HandlePortalUsed, {"Portal", "PortalName"})
      .Function("OnHolderEvent", &RunRules::HandleHolderEvent)
      .Function("OnControlCharacterEvent", &RunRules::HandleControlCharacterEvent, {"Character"})
      .Function("OnNoticeEvent", &RunRules::HandleNoticeEvent)
      .Function("SwitchLevelUnflagged", &RunRules::SwitchLevelUnflagged, {"RowIndex", "Place", "Rotation", "ViewPlace"})
      .Function("SwitchLevelFlagged", &RunRules::SwitchLevelFlagged, {"RowIndex", "Place", "Rotation", "ViewPlace"})
      .Function("SetPortalExtra", &RunRules::SetPortalExtra, {"Actor"})
      .Function("RemoveCounterTarget", &RunRules::RemoveCounterTarget, {"Object"});
  d.Member("EffectListClass", &RunRules::EffectListClass)
      .Member("RunStatusWidgetClass", &RunRules::RunStatusWidgetClass)
      .Member("SpawnPoolsClass", &RunRules::SpawnPoolsClass)
      .Member("PieceTables", &RunRules::PieceTables)
      .Member("RowIndex", &RunRules::RowIndex)
      .Member("ShowTimedWidget", &RunRules::ShowTimedWidget)
      .Member("ForceExtra", &RunRules::ForceExtra)
      .Member("PlaceSpawns", &RunRules::PlaceSpawns)
      .Member("CounterDisplayIndex", &RunRules::CounterDisplayIndex)
      .Member("ClearViewLists", &RunRules::ClearViewLists)
      .Member("RulesActor", &RunRules::RulesActor);
}
