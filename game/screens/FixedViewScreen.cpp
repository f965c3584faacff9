/*
 * Finds the pause-menu child on demand and hands it the program's layout option on each show, so a
 * layout changed while the screen was hidden is picked up the next time.
 */
#include "game/screens/FixedViewScreen.h"

#include "game/central/CentralAccess.h"
#include "game/screens/PauseMenuWidget.h"
#include "runtime/reflect/Describe.h"

PauseMenuWidget* FixedViewScreen::GetCachedStatusChild() {
  // A failed lookup is not remembered: the next call searches again.
  if (!StatusChild) StatusChild = CastObject<PauseMenuWidget>(FindChildByName(NameValue(kStatusChildName)));
  return StatusChild.Get();
}

void FixedViewScreen::OnShown() {
  ScreenBase::OnShown();
  if (PauseMenuWidget* status = GetCachedStatusChild()) status->UpdateEntryImages(GetSessionOption3(GetProgramSession()));
}

GW_DESCRIBE_CLASS(FixedViewScreen, d) { d.Function("GetCachedStatusChild", &FixedViewScreen::GetCachedStatusChild); }
