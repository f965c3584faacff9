// The rules object's part of the central access functions.
#include "game/central/CentralAccess.h"

#include <string_view>

#include "game/base/HeldItemInfo.h"
#include "game/central/RunCourse.h"
#include "game/central/RunRules.h"
#include "game/central/RulesTableRow.h"
#include "runtime/assets/DataTable.h"

// The accessors below that take an owner go through this cast and test its result, so an object of
// another class is answered like a missing one.
RunRules* AsRunRules(ObjectBase* object) { return CastObject<RunRules>(object); }

bool ReportPlayerCharacterDied(ObjectBase* rules, ObjectBase* character) {
  return OnPlayerCharacterDied(AsRunRules(rules), character);
}

// Both steps must succeed: the owner has to be the rules object, and its HeldItem, which
// AttachItem sets, has to pass AsHeldItem.
static HeldItemInfo* HeldItemOf(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? AsHeldItem(rules->HeldItem.Get()) : nullptr;
}

// Takes the item itself, whereas the item functions below take the owner and look up its held
// item.
int32_t GetHeldItemValue(ObjectBase* item) {
  HeldItemInfo* info = AsHeldItem(item);
  return info ? info->GetHeldValue() : 0;
}

int32_t GetHeldItemCount(ObjectBase* owner) {
  HeldItemInfo* info = HeldItemOf(owner);
  return info ? info->GetHeldCount() : 0;
}

bool HoldsItemOfClass(ObjectBase* owner, int32_t itemClass) {
  HeldItemInfo* info = HeldItemOf(owner);
  // An item of the right class with a held value of 0 does not count as held.
  return info && info->GetItemClass() == itemClass && info->GetHeldValue() > 0;
}

float ItemChargeFraction(ObjectBase* owner) {
  HeldItemInfo* info = HeldItemOf(owner);
  // A used fraction of 0.25 gives 0.75. A missing item gives 0, the same as a fully used one.
  return info ? 1.0f - info->GetUsedChargeFraction() : 0.0f;
}

int32_t GetRunCounterA(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? rules->LevelEventCountA : 0;
}
int32_t GetRunCounterB(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? rules->LevelEventCountB : 0;
}
int32_t GetRunCounterC(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? rules->ExtraEventCount : 0;
}
int32_t GetRunCounterD(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? rules->RewardTotal : 0;
}
// This counter belongs to the current row, so it follows a change of row; the four above read
// fields of the rules themselves.
int32_t GetRunCounterE(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? row->KeywordEventCount : 0;
}

// An answer of 0 can mean row index 0 or no rules, so a caller that must tell them apart has to
// test the pointer itself.
int32_t GetRulesRowIndex(RunRules* rules) { return rules ? rules->CurrentIndex() : 0; }
int32_t GetRulesRowLimit(RunRules* rules) { return rules ? rules->RowLimitValue() : 0; }
int32_t GetRulesRowCounter(RunRules* rules) { return rules ? rules->CurrentRowCounter() : 0; }
bool GetRulesRowFlag(RunRules* rules) { return rules && rules->CurrentRowFlag(); }
bool RulesOfferExtra(RunRules* rules) { return rules && rules->ShouldOfferExtra(); }

// On success the names replace what out held; on false out is left untouched.
bool GetRulesRowPieceNames(RunRules* rules, DynamicArray<NameValue>& out) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  if (!row) return false;
  out = row->PieceNames;
  return true;
}

// The plain length of the list that RowRewardsValue prices, without any scaling.
int32_t GetRulesRowRewardCount(RunRules* rules) {
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? row->RowRewards.Num() : 0;
}

// The search minds case, unlike the one in CountRowEventB: "secret" does not match "Secret". An
// empty word is found in every text, and word must not be null.
bool RulesEventTextContains(RunRules* rules, const char16_t* word) {
  return rules && rules->LastEventText.View().find(word) != std::u16string_view::npos;
}

DataTable* GetRulesPieceTable(RunRules* rules) { return rules ? rules->CurrentPieceTable.Get() : nullptr; }
void SetRulesPieceTable(RunRules* rules, DataTable* table) {
  if (rules) rules->CurrentPieceTable = table;
}

// Reading the trigger does not use it up; it stays set until ClearRulesNextLevelTrigger or another
// writer changes it.
ObjectBase* GetRulesNextLevelTrigger(RunRules* rules) { return rules ? rules->NextLevelTrigger.Get() : nullptr; }
void ClearRulesNextLevelTrigger(RunRules* rules) {
  if (rules) rules->NextLevelTrigger = nullptr;
}

void PopulateRulesLevel(RunRules* rules) {
  if (rules) rules->PopulateLevel();
}

// On false the three outputs keep their old values, so the caller must not read them without
// testing the answer.
bool GetRulesRestartFields(RunRules* rules, uint8_t& rowIndex, int32_t& counter, uint8_t& modeFlag) {
  if (!rules) return false;
  rowIndex = rules->RestartRowIndex;
  counter = rules->RestartValue;
  modeFlag = rules->RestartUsesCounter;
  return true;
}
