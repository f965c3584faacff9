/*
 * Finds three option rows by name once the tree exists, fills them for a given rules row, and acts
 * when one of them becomes the active entry. Setup writes the labels and the counter row's list;
 * SetActiveEntry later reads that row's current index and hands it to the run rules. Setup
 * therefore needs the rows already found, and it skips the parts whose row is missing. Both the
 * restart and going back end in the manager switching its named menus.
 */
#include "game/screens/RestartCounterMenu.h"

#include <string>

#include "game/central/CentralAccess.h"
#include "game/framework/GameActorBase.h"
#include "game/framework/OptionRow.h"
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
  // A row already held is kept; the look-up by name only fills the gaps.
  if (!FirstRow) FirstRow = RowNamed(this, kFirstRowName);
  if (!CounterRow) CounterRow = RowNamed(this, kCounterRowName);
  if (!RestartRow) RestartRow = RowNamed(this, kRestartRowName);
}

void RestartCounterMenu::Setup(uint8_t rowIndex, int32_t count, uint8_t variant) {
  ShownRowIndex = rowIndex;
  WideText caption;
  // The range test guards the table index: row 1 reads element 0 and row 4 element 3, while 0 or 5
  // leaves just the suffix as the caption.
  if (rowIndex >= 1 && rowIndex <= 4) caption = WideText(kRowCaptions[rowIndex - 1]);
  caption += kCaptionSuffix;
  if (OptionRow* first = FirstRow.Get()) first->SetSelectorLabel(DisplayText(WideText(kFirstRowLabels[variant ? 1 : 0])));
  OptionRow* counter = CounterRow.Get();
  if (!counter) return;
  counter->SetSelectorLabel(DisplayText(caption));
  DynamicArray<DisplayText> options;
  // Integer division rounds down to a multiple of five after adding one: 4 and 5 give 5, 9 gives
  // 10, and 3 gives 0, an empty list.
  const int32_t last = (count + 1) / 5 * 5;
  // Option i sits at position i - 1, so the index read at restart is one less than the number
  // shown.
  for (int32_t i = 1; i <= last; ++i) {
    WideText option(kCounterPrefix);
    option += WideText::FromUtf8(std::to_string(i)).View();
    options.Add(DisplayText(option));
  }
  counter->SetOptions(options, 0, true, -1);
}

void RestartCounterMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // The null test matters on its own: a null entry would equal a RestartRow that was never found
  // and start a restart.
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
      .Member("RestartRow", &RestartCounterMenu::RestartRow)
      .Member("ShownRowIndex", &RestartCounterMenu::ShownRowIndex)
      .Function("Setup", &RestartCounterMenu::Setup, {"RowIndex", "Count", "Variant"});
}
