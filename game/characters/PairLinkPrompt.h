#pragma once
// The main in-game widget's parts the pair-link struggle shows: a status child (a progress bar
// that shows the meter) and two prompt children, one per prompt variant (the plain axis prompt
// and the alternative one that also names the bonus keys). A widget without such a child is left
// alone, so a main widget class that lacks them shows nothing.
#include "runtime/object/NameValue.h"

class Widget;

namespace PairLinkPromptNames {
// Ours: the children's names in the main widget's tree.
NameValue StatusChild();
NameValue Prompt(bool variant);
}  // namespace PairLinkPromptNames

// The status child shown (visible) or collapsed.
void SetStatusChildVisibility(Widget* mainWidget, bool shown);
// Shown: the variant's prompt child visible and the other collapsed; not shown: both collapsed.
void SetStatusPromptMode(Widget* mainWidget, bool shown, bool variant);
// The status child's progress (clamped to 0..1).
void SetStatusChildProgress(Widget* mainWidget, float progress);
