#include "game/screens/RestartCounterMenu.h"

#include <string>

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

void RestartCounterMenu::Setup(uint8_t rowIndex, int32_t count, uint8_t variant) {
  ShownRowIndex = rowIndex;
  WideText caption(rowIndex >= 1 && rowIndex <= 4 ? kRowWords[rowIndex - 1] : u"");
  caption += kCaptionEnd;
  if (OptionRow* first = FirstRow.Get()) first->SetSelectorLabel(DisplayText(WideText(kFirstLabels[variant ? 1 : 0])));
  OptionRow* counter = CounterRow.Get();
  if (!counter) return;
  counter->SetSelectorLabel(DisplayText(caption));
  DynamicArray<DisplayText> counts;
  for (int32_t i = 1; i <= (count + 1) / 5 * 5; ++i)
  {
    WideText text(kCountPrefix);
    text += WideText::FromUtf8(std::to_string(i)).View();
    counts.Add(DisplayText(text));
  }
  if (OptionSelector* selector = counter->Selector.Get()) selector->SetOptions(counts, 0, true, -1);
}

GW_DESCRIBE_CLASS(RestartCounterMenu, d) {
  d.Member("FirstRow", &RestartCounterMenu::FirstRow)
      .Member("CounterRow", &RestartCounterMenu::CounterRow)
      .Member("RestartRow", &RestartCounterMenu::RestartRow)
      .Member("ShownRowIndex", &RestartCounterMenu::ShownRowIndex);
  d.Function("Setup", &RestartCounterMenu::Setup, {"RowIndex", "Count", "Variant"});
  d.Function("OnIndexChanged", &RestartCounterMenu::OnIndexChanged, {"Index"});
}
