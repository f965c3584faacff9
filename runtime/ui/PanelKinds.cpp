// The layout of the standard panel kinds.
#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CompositeWidget.h"
#include "runtime/ui/ListPanel.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/SizeBox.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/WidgetPainter.h"

GW_DESCRIBE_CLASS(StackPanel, d) { d.Member("Orientation", &StackPanel::Orientation); }
GW_DESCRIBE_CLASS(ListPanel, d) { (void)d; }
GW_DESCRIBE_CLASS(CanvasPanel, d) { (void)d; }
GW_DESCRIBE_CLASS(SizeBox, d) {
  d.Member("OverrideWidth", &SizeBox::OverrideWidth).Member("OverrideHeight", &SizeBox::OverrideHeight);
  d.Member("WidthOverride", &SizeBox::WidthOverride).Member("HeightOverride", &SizeBox::HeightOverride);
}
GW_DESCRIBE_CLASS(ScrollContainer, d) { d.Member("ScrollOffset", &ScrollContainer::ScrollOffset); }
GW_DESCRIBE_CLASS(CompositeWidget, d) {
  d.Member("ContentPadding", &CompositeWidget::ContentPadding).Member("BackgroundColour", &CompositeWidget::BackgroundColour);
}

namespace {

// Tells whether a slot counts in measuring. PaddedDesired and CanvasRect read the content without
// a null check, so callers must test for content first, here or by their own checks.
bool Occupies(const PanelSlot* slot) {
  const Widget* content = slot->GetContent();
  return content && content->IsUsable() && content->TakesSpace();
}

WidgetVector2 PaddedDesired(const PanelSlot* slot) {
  const WidgetVector2 d = slot->GetContent()->GetDesiredSize();
  return {d.X + slot->Padding.Horizontal(), d.Y + slot->Padding.Vertical()};
}

// The single child's desired size plus its padding, or zero.
WidgetVector2 SingleChildDesired(const Panel& panel) {
  // Only the first slot that takes space is measured, even if there are more.
  for (const PanelSlot* slot : panel.GetSlots())
    if (Occupies(slot)) return PaddedDesired(slot);
  return {};
}

void ArrangeSingleChild(Panel& panel, const WidgetGeometry& area) {
  // Walks a copy of the list, so a change to the panel's slots during Arrange does not disturb the
  // loop. Children that take no space are still arranged here, although they add nothing to the
  // measured size.
  for (PanelSlot* slot : std::vector<PanelSlot*>(panel.GetSlots())) {
    Widget* child = slot->GetContent();
    if (!child || !child->IsUsable()) continue;
    child->Arrange(PlaceInArea(area, area.Position, area.Size, *slot, child->GetDesiredSize()));
  }
}

}  // namespace

// Adds up the padded sizes along the panel and keeps the largest across it. Two vertical children
// of 50 x 20 and 80 x 30 give 80 wide and 50 high. Fill children count with their desired size
// too, since the space to share is not known yet.
WidgetVector2 MeasureLinear(const Panel& panel, bool horizontal) {
  float along = 0, across = 0;
  for (const PanelSlot* slot : panel.GetSlots()) {
    if (!Occupies(slot)) continue;
    const WidgetVector2 d = PaddedDesired(slot);
    along += horizontal ? d.X : d.Y;
    across = std::max(across, horizontal ? d.Y : d.X);
  }
  return horizontal ? WidgetVector2{along, across} : WidgetVector2{across, along};
}

// Works in two passes: the first sums the fixed lengths and the fill weights, the second places
// the children one after another. With 300 available, one automatic child of 60 and two fill
// children of weights 1 and 3 without padding, 240 is spare and the shares are 60 and 180.
void ArrangeLinear(Panel& panel, const WidgetGeometry& geometry, bool horizontal) {
  const std::vector<PanelSlot*> slots = panel.GetSlots();
  const float available = horizontal ? geometry.Size.X : geometry.Size.Y;
  float fixed = 0, weights = 0;
  for (const PanelSlot* slot : slots) {
    if (!Occupies(slot)) continue;
    const auto* sizing = CastObject<SizingSlot>(slot);
    const WidgetVector2 d = PaddedDesired(slot);
    if (sizing && sizing->SizeRule == 1) {
      // A negative weight counts as zero in both passes, so the shares still add up to the spare
      // length.
      weights += std::max(0.0f, sizing->FillWeight);
      // A fill child's padding is taken off before sharing and added back to its length below, so
      // weights divide content space only.
      fixed += horizontal ? slot->Padding.Horizontal() : slot->Padding.Vertical();
    } else {
      fixed += horizontal ? d.X : d.Y;
    }
  }
  // When the fixed lengths exceed the panel, nothing is spare: fill children shrink to their
  // padding, while automatic ones keep their length and may run past the end.
  const float spare = std::max(0.0f, available - fixed);
  float cursor = 0;
  for (PanelSlot* slot : slots) {
    Widget* child = slot->GetContent();
    if (!child || !child->IsUsable()) continue;
    if (!child->TakesSpace()) {
      // A child that takes no space gets an empty geometry at the panel's origin, replacing any
      // older one, and the cursor stays put.
      child->Arrange(WidgetGeometry::Make(geometry.Position, {}, geometry.Scale));
      continue;
    }
    const auto* sizing = CastObject<SizingSlot>(slot);
    const WidgetVector2 d = PaddedDesired(slot);
    float length = horizontal ? d.X : d.Y;
    WidgetVector2 desired = child->GetDesiredSize();
    if (sizing && sizing->SizeRule == 1) {
      // The test on the weights avoids a division by zero when all fill weights are zero.
      const float share = weights > 0 ? spare * std::max(0.0f, sizing->FillWeight) / weights : 0;
      length = share + (horizontal ? slot->Padding.Horizontal() : slot->Padding.Vertical());
      (horizontal ? desired.X : desired.Y) = share;
    }
    const WidgetVector2 areaPosition = horizontal ? WidgetVector2{geometry.Position.X + cursor, geometry.Position.Y}
                                                  : WidgetVector2{geometry.Position.X, geometry.Position.Y + cursor};
    const WidgetVector2 areaSize = horizontal ? WidgetVector2{length, geometry.Size.Y} : WidgetVector2{geometry.Size.X, length};
    // Along the panel the child takes its length exactly; across it the slot's alignment applies.
    WidgetGeometry placed = PlaceInArea(geometry, areaPosition, areaSize, *slot, desired);
    // PlaceInArea has also aligned the child along the panel; these lines overwrite that axis, so
    // the alignment there has no effect.
    if (horizontal) {
      placed.Position.X = areaPosition.X + slot->Padding.Left;
      placed.Size.X = std::max(0.0f, length - slot->Padding.Horizontal());
    } else {
      placed.Position.Y = areaPosition.Y + slot->Padding.Top;
      placed.Size.Y = std::max(0.0f, length - slot->Padding.Vertical());
    }
    // Position was changed after Make, so Offset has to be set again to match it.
    placed.Offset = placed.Position;
    child->Arrange(placed);
    // The length includes the padding, so the paddings of neighbours add up between them.
    cursor += length;
  }
}

// Orientation 1 is horizontal and any other value vertical; both calls must use the same test so
// that measuring and placing agree.
WidgetVector2 StackPanel::ComputeDesiredSize() const { return MeasureLinear(*this, Orientation == 1); }
void StackPanel::ArrangeChildren(const WidgetGeometry& geometry) { ArrangeLinear(*this, geometry, Orientation == 1); }

WidgetVector2 ListPanel::ComputeDesiredSize() const { return MeasureLinear(*this, false); }
void ListPanel::ArrangeChildren(const WidgetGeometry& geometry) { ArrangeLinear(*this, geometry, false); }

namespace {
// A canvas child's rectangle relative to the canvas.
void CanvasRect(const FreePlacementSlot& slot, WidgetVector2& position, WidgetVector2& size) {
  // The alignment shifts the rectangle back by a fraction of its size: position 200, 100 with size
  // 100 x 30 and alignment 0.5, 0.5 starts at 150, 85.
  size = slot.AutoSize ? slot.GetContent()->GetDesiredSize() : slot.Size;
  position = {slot.Position.X - slot.Alignment.X * size.X, slot.Position.Y - slot.Alignment.Y * size.Y};
}
}  // namespace

void CanvasPanel::GetPaintOrder(std::vector<PanelSlot*>& out) const {
  out = GetSlots();
  // Lower z-orders come first. The sort is stable, so children with equal z-order keep the order
  // in which they were added.
  std::stable_sort(out.begin(), out.end(), [](const PanelSlot* a, const PanelSlot* b) {
    const auto* fa = CastObject<FreePlacementSlot>(a);
    const auto* fb = CastObject<FreePlacementSlot>(b);
    return (fa ? fa->ZOrder : 0) < (fb ? fb->ZOrder : 0);
  });
}

WidgetVector2 CanvasPanel::ComputeDesiredSize() const {
  // Reach starts at zero and is measured from the canvas's origin to the furthest right and bottom
  // edges. A child at 150 that is 100 wide needs 250; one lying wholly left of the origin adds no
  // width.
  WidgetVector2 reach;
  for (const PanelSlot* slot : GetSlots()) {
    const auto* free = CastObject<FreePlacementSlot>(slot);
    if (!free || !Occupies(slot)) continue;
    WidgetVector2 position, size;
    CanvasRect(*free, position, size);
    reach.X = std::max(reach.X, position.X + size.X);
    reach.Y = std::max(reach.Y, position.Y + size.Y);
  }
  return reach;
}

void CanvasPanel::ArrangeChildren(const WidgetGeometry& geometry) {
  for (PanelSlot* slot : std::vector<PanelSlot*>(GetSlots())) {
    auto* free = CastObject<FreePlacementSlot>(slot);
    Widget* child = slot->GetContent();
    if (!free || !child || !child->IsUsable()) continue;
    WidgetVector2 position, size;
    CanvasRect(*free, position, size);
    // Slot values are in canvas units, so both offset and size are multiplied by the scale. At
    // scale 2, a child at 150 with width 100 in a canvas placed at 10 starts at 310 and is 200
    // wide.
    child->Arrange(WidgetGeometry::Make({geometry.Position.X + position.X * geometry.Scale,
                                         geometry.Position.Y + position.Y * geometry.Scale},
                                        {size.X * geometry.Scale, size.Y * geometry.Scale}, geometry.Scale));
  }
}

WidgetVector2 SizeBox::ComputeDesiredSize() const {
  WidgetVector2 size = SingleChildDesired(*this);
  // Each override replaces its axis whole, the child's slot padding included, and applies even
  // without a child. It affects only the size asked for; arranging uses the geometry that is
  // given.
  if (OverrideWidth) size.X = WidthOverride;
  if (OverrideHeight) size.Y = HeightOverride;
  return size;
}

void SizeBox::ArrangeChildren(const WidgetGeometry& geometry) { ArrangeSingleChild(*this, geometry); }

WidgetVector2 ScrollContainer::ComputeDesiredSize() const { return MeasureLinear(*this, false); }

float ScrollContainer::GetScrollOffsetOfEnd() const {
  // Content 500 high in a view of 200 ends at offset 300, and content that fits gives 0. The view
  // height comes from the cached geometry, so it is only as fresh as the latest layout.
  return std::max(0.0f, MeasureLinear(*this, false).Y - GetCachedGeometry().Size.Y);
}

void ScrollContainer::ArrangeChildren(const WidgetGeometry& geometry) {
  // The content keeps its desired heights, moved up by the offset; the painter clips it.
  const float content = MeasureLinear(*this, false).Y;
  WidgetGeometry shifted = geometry;
  shifted.Position.Y -= ScrollOffset;
  // The area is at least as high as the content, so fill children are not squeezed to the view; if
  // the content is shorter, they share the rest of the view.
  shifted.Size.Y = std::max(content, geometry.Size.Y);
  shifted.Offset = shifted.Position;
  ArrangeLinear(*this, shifted, false);
}

WidgetVector2 CompositeWidget::ComputeDesiredSize() const {
  const WidgetVector2 inner = SingleChildDesired(*this);
  // The width override replaces the content padding as well, while the height still follows the
  // child. The child's slot padding is already in the inner size, so the two paddings add up.
  const float width = OverrideWidth ? WidthOverride : inner.X + ContentPadding.Horizontal();
  return {width, inner.Y + ContentPadding.Vertical()};
}

void CompositeWidget::ArrangeChildren(const WidgetGeometry& geometry) {
  WidgetGeometry inner = WidgetGeometry::Make(
      {geometry.Position.X + ContentPadding.Left, geometry.Position.Y + ContentPadding.Top},
      {std::max(0.0f, geometry.Size.X - ContentPadding.Horizontal()), std::max(0.0f, geometry.Size.Y - ContentPadding.Vertical())},
      geometry.Scale);
  ArrangeSingleChild(*this, inner);
}

void CompositeWidget::Paint(WidgetPaintContext& context) const {
  // A background without opacity is skipped. Otherwise it covers the whole widget, content padding
  // included, at the place given by the latest layout.
  if (BackgroundColour.A <= 0) return;
  const WidgetGeometry& g = GetCachedGeometry();
  FillRectangle(context.Cairo, g.Position, g.Size, BackgroundColour.Times(context.Tint));
}
