#include "game/central/RunServices.h"

#include "game/central/HeldItemInfo.h"
#include "game/central/RunRules.h"

HeldItemInfo* AsHeldItem(ObjectBase* object) { return dynamic_cast<HeldItemInfo*>(object); }

static RunRules* AsRunRules(ObjectBase* owner) { return CastObject<RunRules>(owner); }

static HeldItemInfo* HeldItemOf(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  return rules ? AsHeldItem(rules->HeldItem) : nullptr;
}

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
  return info && info->GetItemClass() == itemClass && info->GetHeldValue() > 0;
}

float ItemChargeFraction(ObjectBase* owner) {
  HeldItemInfo* info = HeldItemOf(owner);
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
int32_t GetRunCounterE(ObjectBase* owner) {
  RunRules* rules = AsRunRules(owner);
  const RulesTableRow* row = rules ? rules->CurrentRow() : nullptr;
  return row ? row->KeywordEventCount : 0;
}
