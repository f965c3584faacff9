#include "game/screens/RestartCounterMenu.h"

#include "game/central/CentralAccess.h"
#include "game/framework/GameActorBase.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

namespace {
OptionRow* RowNamed(GameWidgetBase* menu, const char* name) {
  return CastObject<OptionRow>(menu->FindChildByName(NameValue(name)));
}
}  // namespace

void RestartCounterMenu::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  if (!FirstRow) FirstRow = RowNamed(this, kFirstRowName);
  if (!CounterRow) CounterRow = RowNamed(this, kCounterRowName);
  if (!RestartRow) RestartRow = RowNamed(this, kRestartRowName);
  // A committed counter also raises the selector's secondary event.
  if (OptionSelector* selector = CounterRow.Get() ? CounterRow->Selector.Get() : nullptr)
    selector->ConfirmRaisesSecondary = true;
  if (OptionSelector* selector = FirstRow.Get() ? FirstRow->Selector.Get() : nullptr)
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, HandlerNameOf(u"RestartCounterMenu::OnIndexChanged"));
}

void RestartCounterMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (!entry || entry != RestartRow.Get()) return;
  World* world = GetWorld();
  // Without a counter row there is no counter to restart at: only the menus switch.
  const OptionRow* counter = CounterRow.Get();
  if (RunRules* rules = world && counter ? AsRunRules(world->GetRulesObject()) : nullptr)
    RestartRulesAtCounter(rules, counter->SelectorCurrentIndex());
  if (ScreenManager* manager = GetScreenManager()) manager->SwitchNamedMenus();
}

void RestartCounterMenu::NavigateBack() {
  GameWidgetBaseTwo::NavigateBack();
  if (ScreenManager* manager = GetScreenManager()) manager->SwitchNamedMenus();
  World* world = GetWorld();
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr) {
    ObjectBase* actor = GetRunRulesActor(rules);
    SetActorComponentFlag(actor, true);
    RefreshActorComponentFlag(actor);
  }
}

GW_DESCRIBE_CLASS(RestartCounterMenu, d) {
  d.Member("FirstRow", &RestartCounterMenu::FirstRow)
      .Member("CounterRow", &RestartCounterMenu::CounterRow)
      .Member("RestartRow", &RestartCounterMenu::RestartRow);
  d.Function("OnIndexChanged", &RestartCounterMenu::OnIndexChanged, {"Index"});
}
