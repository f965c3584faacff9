/*
 * Applies the stored colour after the base class has set up the tree, then finds the image child
 * and holds it weakly.
 */
#include "game/library/SwatchWidget.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageLeafWidget.h"

void SwatchWidget::OnTreeInitialized() {
  Super::OnTreeInitialized();
  ColourPending = 0;
  SetColour(StoredColour);
  SwatchChild = CastObject<ImageLeafWidget>(FindChildByName(NameValue(kSwatchChildName)));
}

GW_DESCRIBE_CLASS(SwatchWidget, d) { d.Member("StoredColour", &SwatchWidget::StoredColour); }
