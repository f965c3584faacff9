/*
 * Keeps a path's elements as objects built in raw byte storage. Slots below count_ hold live
 * elements and the rest only bytes, so adding constructs in place and clearing runs destructors by
 * hand.
 */
#include "runtime/ui/WidgetPathDescription.h"

#include <cassert>
#include <new>
#include <utility>

#include "core/ArrayGrowth.h"

void WidgetPathDescription::Add(WidgetPathElement element) {
  if (count_ == capacity_) {
    // The 17th element finds count_ and capacity_ both 16, so room for at least 17 is requested.
    capacity_ = CalculateArrayGrowth(count_ + 1, capacity_, sizeof(WidgetPathElement));
    elements_.Resize(count_, capacity_);
  }
  new (Elements() + count_) WidgetPathElement(std::move(element));
  ++count_;
}

const WidgetPathElement& WidgetPathDescription::operator[](int32_t index) const {
  assert(index >= 0 && index < count_);
  return Elements()[index];
}

WidgetPathElement* WidgetPathDescription::Elements() {
  return std::launder(reinterpret_cast<WidgetPathElement*>(elements_.GetData()));
}
const WidgetPathElement* WidgetPathDescription::Elements() const {
  return std::launder(reinterpret_cast<const WidgetPathElement*>(elements_.GetData()));
}

void DestroyPathElements(WidgetPathDescription& path) {
  WidgetPathElement* elements = path.Elements();
  // Holders must be released before Resize gives up their bytes.
  for (int32_t i = 0; i < path.count_; ++i) elements[i].~WidgetPathElement();
  path.count_ = 0;
  path.elements_.Resize(0, WidgetPathDescription::kInlineElements);
  path.capacity_ = WidgetPathDescription::kInlineElements;
  path.Valid = false;
}
