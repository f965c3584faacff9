/*
 * Ties widgets to panels through slots and turns a slot's padding and alignments into a child's
 * geometry. AddChild makes three links, slot to content, slot to panel and widget to slot, and
 * DetachSlot undoes them; RemoveChild and ClearChildren both end there. The panel's list holds
 * plain pointers, so a slot must leave it before it is freed, whether by DetachSlot or by the
 * slot's own destructor.
 */
#include "runtime/ui/Panel.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(PanelSlot, d) {
  d.Member("Padding", &PanelSlot::Padding);
  d.Member("HorizontalAlignment", &PanelSlot::HorizontalAlignment).Member("VerticalAlignment", &PanelSlot::VerticalAlignment);
}
GW_DESCRIBE_CLASS(SizingSlot, d) { d.Member("SizeRule", &SizingSlot::SizeRule).Member("FillWeight", &SizingSlot::FillWeight); }
GW_DESCRIBE_CLASS(FreePlacementSlot, d) {
  d.Member("Position", &FreePlacementSlot::Position).Member("Size", &FreePlacementSlot::Size);
  d.Member("Alignment", &FreePlacementSlot::Alignment).Member("AutoSize", &FreePlacementSlot::AutoSize);
  d.Member("ZOrder", &FreePlacementSlot::ZOrder);
}
GW_DESCRIBE_CLASS(Panel, d) { (void)d; }

PanelSlot::~PanelSlot() {
  // The content's link to this slot reads null by itself from now on; the panel's list of the
  // slots it owns is kept by hand.
  if (Panel* panel = GetPanel()) {
    // DetachSlot clears the panel link beforehand, so this erase serves slots that are destroyed
    // by another route.
    auto& slots = panel->slots_;
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
  }
}

Widget* PanelSlot::GetContent() const { return content_.GetEvenIfDestroying(); }
Panel* PanelSlot::GetPanel() const { return panel_.GetEvenIfDestroying(); }

WidgetVector2 PanelSlot::ReadPairB() const {
  const Widget* content = GetContent();
  return content ? content->GetCachedGeometry().Size : WidgetVector2{};
}

PanelSlot* Panel::AddChild(Widget* widget) {
  if (!IsObjectUsable(widget) || !IsUsable()) return nullptr;
  for (Widget* above = this; above; above = above->GetParentWidget())
    if (above == widget) return nullptr;  // a widget cannot hold itself or its ancestors
  // Adding a child that is already here keeps its slot, with its place and settings.
  if (widget->GetSlot() && widget->GetSlot()->GetPanel() == this) return widget->GetSlot();
  if (GetMaxChildren() >= 0 && GetChildCount() >= GetMaxChildren()) return nullptr;
  auto* slot = static_cast<PanelSlot*>(CreateObject(GetSlotClass(), this));
  if (!slot) return nullptr;
  // The widget leaves its old place only after every refusal is past, so a failed add leaves it
  // where it was.
  if (widget->GetSlot() || widget->GetHostUserWidget() || widget->IsOnScreen()) widget->RemoveWidgetFromParent();
  slot->content_ = widget;
  slot->panel_ = this;
  widget->slot_ = slot;
  slots_.push_back(slot);
  // The links and the list are complete before the hook and the widget's set-up run, so both can
  // rely on them.
  OnSlotAdded(slot);
  widget->RunSetUp();
  return slot;
}

void Panel::DetachSlot(PanelSlot* slot) {
  Widget* content = slot->GetContent();
  // The hook must run before the links are cleared, since overrides read the slot's content.
  if (!slot->content_.IsEmpty()) OnSlotRemoved(slot);  // also while its content is being freed
  slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
  // The widget's link is cleared only if it still points to this slot, so a link to another slot
  // survives.
  if (content && content->GetSlot() == slot) content->slot_ = nullptr;
  slot->content_ = nullptr;
  slot->panel_ = nullptr;
  Destroy(slot);
}

bool Panel::RemoveChild(Widget* widget) {
  if (!widget || !widget->GetSlot() || widget->GetSlot()->GetPanel() != this) return false;
  DetachSlot(widget->GetSlot());
  // Closing comes last, when the widget no longer has this slot.
  widget->RunClose();
  return true;
}

bool Panel::RemoveChildAt(int32_t index) {
  Widget* child = GetChildAt(index);
  return child && RemoveChild(child);
}

void Panel::ClearChildren() {
  while (!slots_.empty()) {
    PanelSlot* last = slots_.back();
    if (Widget* child = last->GetContent()) {
      RemoveChild(child);
    } else {
      // A slot whose content is gone has no widget to close, so it is detached directly.
      DetachSlot(last);
    }
  }
}

Widget* Panel::GetChildAt(int32_t index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return slots_[static_cast<size_t>(index)]->GetContent();
}

int32_t Panel::GetChildIndex(const Widget* widget) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->GetContent() == widget) return static_cast<int32_t>(i);
  return -1;
}

void CollectChildrenInPaintOrder(Widget* widget, std::vector<Widget*>& out) {
  auto* panel = CastObject<Panel>(widget);
  if (!panel) {
    CollectChildren(widget, out);
    return;
  }
  out.clear();
  std::vector<PanelSlot*> order;
  panel->GetPaintOrder(order);
  for (PanelSlot* slot : order)
    if (slot->GetContent()) out.push_back(slot->GetContent());
}

void Panel::ForEachChild(const std::function<void(Widget*)>& visit) {
  // A copy: the visit may add or remove children.
  const std::vector<PanelSlot*> slots = slots_;
  for (PanelSlot* slot : slots)
    if (Widget* child = slot->GetContent()) visit(child);
}

namespace {
// Start, extent of content of the desired length in an area of the given length by an alignment.
void Align(uint8_t alignment, float area, float desired, float& start, float& extent) {
  // In an area of 100 with a desired 40, centre gives start 30 and end gives start 60, both with
  // extent 40. A desired 140 is cut to 100 and starts at 0. Any other code fills the area.
  switch (alignment) {
    case WidgetAlignment_Start: start = 0, extent = std::min(desired, area); break;
    case WidgetAlignment_Centre: extent = std::min(desired, area), start = (area - extent) * 0.5f; break;
    case WidgetAlignment_End: extent = std::min(desired, area), start = area - extent; break;
    default: start = 0, extent = area; break;
  }
}
}  // namespace

WidgetGeometry PlaceInArea(const WidgetGeometry& parent, WidgetVector2 areaPosition, WidgetVector2 areaSize,
                           const PanelSlot& slot, WidgetVector2 desired) {
  const WidgetMargin& p = slot.Padding;
  // Padding larger than the area leaves a length of zero, not a negative one. For an area at 10,
  // 100 wide, with 5 left padding and 20 in total, 80 remain; a centred child of 30 then lands at
  // 10 + 5 + 25 = 40.
  const float innerW = std::max(0.0f, areaSize.X - p.Horizontal());
  const float innerH = std::max(0.0f, areaSize.Y - p.Vertical());
  float x, w, y, h;
  Align(slot.HorizontalAlignment, innerW, desired.X, x, w);
  Align(slot.VerticalAlignment, innerH, desired.Y, y, h);
  return WidgetGeometry::Make({areaPosition.X + p.Left + x, areaPosition.Y + p.Top + y}, {w, h}, parent.Scale);
}
