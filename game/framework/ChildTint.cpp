/*
 * The child's current colour is read back first, so only its alpha differs when it is written
 * again.
 */
#include "game/framework/ChildTint.h"

#include "game/framework/NamedChildren.h"

void SetChildTintAlpha(Widget* owner, WeakObjectPtr<Widget>& kept, const char* name, float alpha) {
  Widget* child = CachedNamedChild(owner, kept, name);
  if (!child) return;
  LinearColour colour = child->ColourAndOpacity;
  colour.A = alpha;
  child->SetColour(colour);
}
