#pragma once
// The marker beside the key layout choice: it shows while the layout in use (option 3) is the
// record book's current list and that list has been changed from the stock one, so the player
// sees that the current layout is a customised one. Game thread only.
#include "runtime/object/WeakObjectPtr.h"

class Widget;

// The marker child's name (our choice).
inline constexpr const char* kSelectionMarkerName = "SelectionMarker";

// Finds the widget's marker child on first use (kept in `marker`) and gives it visibility 0 when
// shown, else 1. Without a record book the marker hides; nothing without a marker child.
void RefreshSelectionMarker(Widget* widget, WeakObjectPtr<Widget>& marker);
