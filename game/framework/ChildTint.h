#pragma once
// SetChildTintAlpha: fades a named child by its colour's alpha alone. The child is looked up by
// name until found and then kept in the caller's reference. Game thread only.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ui/Widget.h"

// The owner's child of that name (kept once found) gets its colour with red, green and blue
// unchanged and alpha replaced; nothing without such a child.
void SetChildTintAlpha(Widget* owner, WeakObjectPtr<Widget>& kept, const char* name, float alpha);
