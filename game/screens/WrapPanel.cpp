/*
 * Lays children out left to right and starts a new line when the next one would pass the wrap
 * width. The native panel measures and places; the widget classes below hold the settings and copy
 * them into it, both when it is created and on later changes. WrapWidth drives both measuring and
 * placing, so UpdateWrapWidth has to run first for a panel that follows its allotted width.
 * Collapsed children are skipped throughout and take no room.
 */
#include "game/screens/WrapPanel.h"

#include <algorithm>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/ui/Widget.h"

namespace {
// A list keeping its first three entries in place (a panel of up to three lines arranges without
// allocating its line lists).
template <class T>
class LineList {
 public:
  void Add(T value) {
    if (count_ < 3) {
      inline_[count_] = value;
    } else {
      heap_.push_back(value);
    }
    ++count_;
  }
  // Entry 3 is heap_[0]; the index must be from 0 to Num() - 1.
  T At(int32_t index) const { return index < 3 ? inline_[index] : heap_[static_cast<size_t>(index - 3)]; }
  int32_t Num() const { return count_; }

 private:
  T inline_[3] = {};
  std::vector<T> heap_;
  int32_t count_ = 0;
};

bool IsCollapsed(const WrapPanelSlot& slot) { return slot.Content->GetVisibility() == WidgetVisibility_Collapsed; }
}  // namespace

// Finds a child's offset and size along one axis; codes other than 1, 2 and 3 fill the room
// between the margins. With 100 allotted, margins of 10 and a desired size of 40 at scale 1,
// filling gives offset 10 and size 80, while codes 1, 2 and 3 give size 40 at offsets 10, 30 and
// 50. With clamp set, a desired size of 120 is cut to 80.
void AlignChildOnAxis(float allotted, int32_t alignment, float desired, float startMargin, float endMargin,
                      float scale, bool clamp, float& offset, float& size) {
  const float available = allotted - (startMargin + endMargin);
  if (alignment != 1 && alignment != 2 && alignment != 3) {
    offset = startMargin;
    size = available * scale;
    return;
  }
  const float wanted = scale * desired;
  size = clamp ? std::min(available, wanted) : wanted;
  if (alignment == 1) {
    offset = startMargin;
  } else if (alignment == 2) {
    offset = (allotted - size) * 0.5f + startMargin - endMargin;
  } else {
    offset = allotted - size - endMargin;
  }
}

void WrapPanel::InitFromArguments(WrapPanelArguments& arguments) {
  WrapWidth.TakeFrom(arguments.WrapWidth);
  ItemSpacing = arguments.ItemSpacing;
  LineSpacing = arguments.LineSpacing;
  LineAlignment = arguments.LineAlignment;
  WrapToAllottedWidth = arguments.WrapToAllottedWidth;
  // The slots are moved out, so the caller's arguments must not be used to fill a second panel.
  for (WrapPanelSlot& slot : arguments.Slots) Children.Add(std::move(slot));
}

WrapPanelSlot& WrapPanel::AppendSlot() {
  const int32_t index = Children.Add(WrapPanelSlot());
  // While the children are locked the slot is a detached one that nothing lays out.
  static thread_local WrapPanelSlot detached;
  if (index < 0) {
    // Resetting it keeps settings written by an earlier caller on this thread from showing up in
    // this one.
    detached = WrapPanelSlot();
    return detached;
  }
  return Children[index];
}

// Returns the index the child had, or -1 when it is not here; only the first match is removed.
int32_t WrapPanel::RemoveChildWidget(const SharedHolder<NativeWidget>& child) {
  for (int32_t i = 0; i < Children.Num(); ++i) {
    if (Children[i].Content.Get() != child.Get()) continue;
    Children.RemoveAt(i);
    return i;
  }
  return -1;
}

float WrapPanel::SlotWidth(const WrapPanelSlot& slot, float wrapWidth) {
  // The test is strict: with a limit of 600, a wrap width of 500 gives the child the whole 500,
  // while at 600 it keeps its own width.
  if (slot.FullLineBelowWidth && wrapWidth < *slot.FullLineBelowWidth) return wrapWidth;
  return slot.Content->GetDesiredSize().X + slot.Padding.Get().Horizontal();
}

// Walks the children once, keeping the size of the current line and folding it into the total at
// each break; the result is as wide as the widest line. With a wrap width of 100, spacing 10 and
// three children 40 wide, the line grows to 40 and then 90; the third would bring it to 140, so it
// starts a new line and the result is 90 wide.
WidgetVector2 WrapPanel::MeasureDesiredSize(float layoutScale) {
  (void)layoutScale;
  const float W = WrapWidth.Get();
  WidgetVector2 line, total;
  for (const WrapPanelSlot& slot : Children) {
    if (IsCollapsed(slot)) continue;
    const float s = line.X == 0.0f ? 0.0f : ItemSpacing;
    const WidgetMargin padding = slot.Padding.Get();
    const WidgetVector2 desired = slot.Content->GetDesiredSize();
    WidgetVector2 item{desired.X + padding.Horizontal() + s, desired.Y + padding.Top + padding.Bottom + s};
    if (slot.FullLineBelowWidth && W < *slot.FullLineBelowWidth) item.X = W;
    if (line.X + item.X > W) {
      total.X = std::max(total.X, line.X);
      total.Y += line.Y + LineSpacing;
      line = {};
    }
    line.X += item.X;
    line.Y = std::max(line.Y, item.Y);
  }
  // The last line meets no break, so it is folded in here.
  total.X = std::max(total.X, line.X);
  total.Y += line.Y;
  return total;
}

// Works in two passes, because a child's line offset and vertical alignment need the width and
// height of its whole line. The first pass records where lines break and how large each is; the
// second walks the children again and places them.
void WrapPanel::PlaceChildren(const WidgetGeometry& geometry, ArrangedChildren& arranged) {
  // The indices stored in starts must still name the same children in the second pass, so the list
  // may not change in between.
  CollectionLock lock(Children);
  const float W = WrapWidth.Get();
  LineList<int32_t> starts;
  LineList<float> heights, widths;
  float x = 0.0f, h = 0.0f;
  for (int32_t i = 0; i < Children.Num(); ++i) {
    const WrapPanelSlot& slot = Children[i];
    if (IsCollapsed(slot)) continue;
    const float s = x == 0.0f ? 0.0f : ItemSpacing;
    const WidgetMargin padding = slot.Padding.Get();
    const float w = SlotWidth(slot, W);
    const float ht = slot.Content->GetDesiredSize().Y + padding.Top + padding.Bottom;
    // A break stores the child that opens the next line together with the size of the line just
    // ended. Three children 40 wide with spacing 10 in a width of 100 give starts 2, -1 and widths
    // 80, 50.
    if (x + w + s > W) {
      starts.Add(i);
      heights.Add(h);
      widths.Add(x);
      x = w + s;
      h = ht;
    } else {
      x += w;
      h = std::max(ht + LineSpacing, h);
    }
  }
  heights.Add(h);
  widths.Add(x);
  // No child has index -1, so the last line can read its entry in starts without ever matching a
  // further break.
  starts.Add(-1);

  x = 0.0f;
  float y = 0.0f;
  int32_t n = 0;
  for (int32_t j = 0; j < Children.Num(); ++j) {
    const WrapPanelSlot& slot = Children[j];
    if (IsCollapsed(slot)) continue;
    const float vs = y == 0.0f ? 0.0f : LineSpacing;
    if (starts.At(n) == j) {
      x = 0.0f;
      // Entry n still describes the line being left, so y has to move past it before n advances.
      y += heights.At(n) + LineSpacing;
      ++n;
    }
    const float lineWidth = widths.At(n);
    const float lineHeight = heights.At(n);
    float lineOffset = 0.0f;
    // For a line of 80 in a width of 100, code 3 shifts it by 20, codes 0 and 2 by 10, and other
    // codes leave it at the left.
    if (LineAlignment == 3) {
      lineOffset = W - lineWidth;
    } else if (LineAlignment == 0 || LineAlignment == 2) {
      lineOffset = (W - lineWidth) * 0.5f;
    }
    const float hs = x == 0.0f ? 0.0f : ItemSpacing;
    // By now n is the current line, so starts.At(n) is the first child of the following one.
    const bool lastOnLine = j + 1 >= Children.Num() || starts.At(n) == j + 1;
    const WidgetMargin padding = slot.Padding.Get();
    float w = SlotWidth(slot, W);
    if (lastOnLine && slot.StretchToLineEnd) w = W - (x - hs);
    const WidgetVector2 desired = slot.Content->GetDesiredSize();
    float ox, sx, oy, sy;
    // Spacing goes in as extra margin on both sides, so x advances by w alone. Scale stays 1 here
    // because the panel's scale is applied once, when the geometry is made.
    AlignChildOnAxis(w, slot.HorizontalAlignment, desired.X, padding.Left + hs, padding.Right + hs, 1.0f, true, ox, sx);
    AlignChildOnAxis(lineHeight, slot.VerticalAlignment, desired.Y, padding.Top + vs, padding.Bottom + vs, 1.0f, true, oy, sy);
    const WidgetVector2 local{lineOffset + x + ox, y + oy};
    const float k = geometry.Scale;
    // From local to absolute units: a panel at 100 with scale 1.5 puts a child at local 20 at 130,
    // and a size of 40 becomes 60.
    arranged.push_back({WidgetGeometry::Make({geometry.Position.X + local.X * k, geometry.Position.Y + local.Y * k},
                                             {sx * k, sy * k}, k),
                        slot.Content});
    x += w;
  }
}

// The geometry's size is in absolute units, so 600 at scale 1.5 wraps at 400. A scale that is not
// positive leaves the size undivided; with the flag clear, WrapWidth keeps its value.
void WrapPanel::UpdateWrapWidth(const WidgetGeometry& geometry) {
  if (WrapToAllottedWidth) WrapWidth.Set(geometry.Scale > 0 ? geometry.Size.X / geometry.Scale : geometry.Size.X);
}

void WrapPanelWidgetSlot::BuildNativeSlot(WrapPanel& panel) {
  WrapPanelSlot& slot = panel.AppendSlot();
  slot.Padding.Set(Padding);
  slot.HorizontalAlignment = HorizontalAlignment;
  slot.VerticalAlignment = VerticalAlignment;
  slot.StretchToLineEnd = StretchToLineEnd;
  slot.FullLineBelowWidth.reset();
  // Zero stands for no limit, so the optional stays empty.
  if (FullLineBelowWidth != 0.0f) slot.FullLineBelowWidth = FullLineBelowWidth;
  // Layout reads Content without a null check, so a slot with no content gets a placeholder
  // widget.
  slot.Content = GetContent() ? GetContent()->TakeNativeWidget() : GetNullNativeWidget();
}

// Matches on the content's native widget, so a slot without content finds nothing. The pointer
// leads into the panel's own list and is for use before that list changes.
WrapPanelSlot* WrapPanelWidgetSlot::GetNativeSlot() const {
  auto* widget = CastObject<WrapPanelWidget>(GetPanel());
  WrapPanel* panel = widget ? widget->GetNativePanel() : nullptr;
  if (!panel || !GetContent()) return nullptr;
  const SharedHolder<NativeWidget> content = GetContent()->TakeNativeWidget();
  for (WrapPanelSlot& slot : panel->Children)
    if (slot.Content.Get() == content.Get()) return &slot;
  return nullptr;
}

void WrapPanelWidgetSlot::SetFullLineBelowWidth(float width) {
  // The field is kept even without a native slot, so BuildNativeSlot picks it up later;
  // SetWrapPadding works the same way.
  FullLineBelowWidth = width;
  if (WrapPanelSlot* slot = GetNativeSlot()) {
    slot->FullLineBelowWidth.reset();
    if (width != 0.0f) slot->FullLineBelowWidth = width;
  }
}

void WrapPanelWidgetSlot::SetWrapPadding(const WidgetMargin& padding) {
  Padding = padding;
  if (WrapPanelSlot* slot = GetNativeSlot()) {
    BoundValue<WidgetMargin> value{padding, true};
    slot->SetPadding(value);
  }
}

SharedHolder<NativeWidget> WrapPanelWidget::CreateNativeWidget() {
  WrapPanelArguments arguments;
  // A panel made by the widget always wraps at its allotted width.
  arguments.WrapToAllottedWidth = 1;
  auto panel = MakeShared<WrapPanel>();
  panel->InitFromArguments(arguments);
  NativePanel = panel;
  for (PanelSlot* slot : GetSlots())
    if (auto* wrapSlot = CastObject<WrapPanelWidgetSlot>(slot)) wrapSlot->BuildNativeSlot(*panel);
  // The arguments carried neither spacing nor line alignment, so they are handed over now that
  // NativePanel is set.
  PushSettings();
  return SharedHolder<NativeWidget>(panel);
}

void WrapPanelWidget::PushSettings() {
  if (WrapPanel* panel = NativePanel.Get()) {
    panel->SetSpacing(Spacing.X, Spacing.Y);
    panel->SetLineAlignment(LineAlignment);
  }
}

void WrapPanelWidget::SetLineAlignment(uint8_t code) {
  LineAlignment = code;
  if (WrapPanel* panel = NativePanel.Get()) panel->SetLineAlignment(code);
}

void WrapPanelWidget::SetSpacing(WidgetVector2 spacing) {
  Spacing = spacing;
  if (WrapPanel* panel = NativePanel.Get()) panel->SetSpacing(spacing.X, spacing.Y);
}

void WrapPanelWidget::OnSlotAdded(PanelSlot* slot) {
  // A slot added before the native panel exists needs nothing here: CreateNativeWidget builds them
  // all from GetSlots.
  if (!NativePanel.Get() || !GetHostedNativeWidget()) return;
  if (auto* wrapSlot = CastObject<WrapPanelWidgetSlot>(slot)) wrapSlot->BuildNativeSlot(*NativePanel);
}

// The native slot is found through the content, so the slot must be non-null and still hold its
// content when this runs.
void WrapPanelWidget::OnSlotRemoved(PanelSlot* slot) {
  if (!NativePanel.Get() || !GetHostedNativeWidget() || !slot->GetContent()) return;
  NativePanel->RemoveChildWidget(slot->GetContent()->TakeNativeWidget());
}

GW_DESCRIBE_CLASS(WrapPanelWidgetSlot, d) {
  d.Member("StretchToLineEnd", &WrapPanelWidgetSlot::StretchToLineEnd)
      .Member("FullLineBelowWidth", &WrapPanelWidgetSlot::FullLineBelowWidth);
}

GW_DESCRIBE_CLASS(WrapPanelWidget, d) {
  d.Member("Spacing", &WrapPanelWidget::Spacing).Member("LineAlignment", &WrapPanelWidget::LineAlignment);
}
