/*
 * Looks up named children of the main widget and sets their visibility or fill. Each call searches
 * anew and keeps no widget pointer.
 */
#include "game/characters/PairLinkPrompt.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/Widget.h"
#include "runtime/ui/WidgetGeometry.h"

NameValue PairLinkPromptNames::StatusChild() { return NameValue("PairStatus"); }
NameValue PairLinkPromptNames::Prompt(bool variant) {
  return variant ? NameValue("PairPromptAlt") : NameValue("PairPrompt");
}

namespace {
void Show(Widget* child, bool shown) {
  if (child) child->SetVisibility(shown ? WidgetVisibility_Visible : WidgetVisibility_Collapsed);
}
Widget* Child(Widget* mainWidget, NameValue name) { return mainWidget ? mainWidget->FindChildByName(name) : nullptr; }
}  // namespace

void SetStatusChildVisibility(Widget* mainWidget, bool shown) {
  Show(Child(mainWidget, PairLinkPromptNames::StatusChild()), shown);
}

void SetStatusPromptMode(Widget* mainWidget, bool shown, bool variant) {
  Show(Child(mainWidget, PairLinkPromptNames::Prompt(variant)), shown);
  // Collapsed on every call, so switching variant cannot leave both prompts showing.
  Show(Child(mainWidget, PairLinkPromptNames::Prompt(!variant)), false);
}

void SetStatusChildProgress(Widget* mainWidget, float progress) {
  // The cast yields null for a missing child as well as for one that is not a progress bar. A
  // progress of 1.3 fills the bar to 1.
  if (auto* bar = CastObject<ProgressBarWidget>(Child(mainWidget, PairLinkPromptNames::StatusChild())))
    bar->SetPercent(std::clamp(progress, 0.0f, 1.0f));
}
