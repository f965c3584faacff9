/*
 * Passes a chosen entry on in a fixed order: base handling, the entry's event, then the menu's
 * own.
 */
#include "game/screens/AnswerForwardMenu.h"

#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"

void AnswerForwardMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  if (entry) OptionRow::ChosenEvent.Raise(entry);
  FirstAnswerEvent.Raise(this);
}

GW_DESCRIBE_CLASS(AnswerForwardMenu, d) { (void)d; }
