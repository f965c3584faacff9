/*
 * Gives tests of timed effects a complete set of play rules without loading any data. The
 * constructor spawns the rules, hands them a table built in memory and selects its row, then makes
 * the effect list from them. A test next adjusts the row or the rules, adds templates and restarts
 * the list. The held item answers the rules' questions from plain fields.
 */
#pragma once
// A rules object of play in a test world, on an in-memory rules table with one row (row 1,
// selected), and its timed effect list; a held item the test configures.
#include <initializer_list>

#include "game/base/HeldItemInfo.h"
#include "game/base/NamedBindingList.h"
#include "game/central/RunRules.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/TimedEffect.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/Objects.h"
#include "tests/support/BlankRulesRow.h"
#include "tests/support/TestWorld.h"

class TestHeldItem : public ObjectBase, public HeldItemInfo {
  GW_CLASS(TestHeldItem, ObjectBase)

 public:
  int32_t ItemClass = 1;
  int32_t Value = 1;
  int32_t ItemCount = 4;
  float Used = 0.25f;
  int32_t GetItemClass() const override { return ItemClass; }
  int32_t GetHeldValue() const override { return Value; }
  int32_t GetHeldCount() const override { return ItemCount; }
  float GetUsedChargeFraction() const override { return Used; }
  NamedBindingList Event;
  int32_t ToggledOff = 0;
  NamedBindingList* GetHolderEvent() override { return &Event; }
  // Counts only the calls that switch off; switching on leaves it alone.
  void RaiseToggleEvent(bool on) override { ToggledOff += on ? 0 : 1; }
};

struct EffectRulesFixture {
  TestWorld world;
  RunRules* rules = nullptr;
  TimedEffectList* list = nullptr;
  RulesTableRow* row = nullptr;

  EffectRulesFixture() {
    rules = world.Spawn<RunRules>();
    auto* table = CreateObject<DataTable>(rules);
    table->SetRowStruct(StructOf<RulesTableRow>());
    rules->RulesTable = table;
    // Kept so that a test can still edit the row after it has been selected.
    row = &MakeBlankRulesRow(*static_cast<RulesTableRow*>(table->AddRow(NameValue("Row1"))));
    rules->SelectRow(1);
    rules->EffectListClass = TimedEffectList::StaticClass();
    list = CreateTimedEffectList(rules);
    rules->EffectList = list;
  }

  TestHeldItem* Hold(int32_t itemClass, int32_t value) {
    auto* item = CreateObject<TestHeldItem>(rules);
    item->ItemClass = itemClass;
    item->Value = value;
    rules->HeldItem = item;
    return item;
  }

  // One template of each class given, in order.
  void SetTemplates(std::initializer_list<ClassRecord*> classes) {
    // Templates are appended, so a second call adds to the first. The cast is static, so each
    // class must derive from TimedEffect.
    for (ClassRecord* cls : classes) list->Templates.Add(static_cast<TimedEffect*>(CreateObject(cls, rules)));
  }
};
