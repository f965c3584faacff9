#pragma once
// WidgetPathDescription: the path of widgets a viewport's pending replies are applied along, as
// the frame loop builds it and the widget application fills it: whether it is valid, the filter
// it was filled with, and its elements, each ending in a fast holder of its widget. The first
// kInlineElements elements live inside the description; a longer path moves them all into one
// heap block. DestroyPathElements releases every element's holder and frees that block; the
// description's own end does the same. Game thread only, like the holders.
#include <cstdint>

#include "core/InlineAllocation.h"
#include "core/SharedHolder.h"
#include "runtime/ui/WidgetGeometry.h"

struct WidgetPathElement {
  WidgetGeometry Geometry;
  SharedHolder<void> Widget;
};

class WidgetPathDescription;
// Releases each element's holder (first to last), frees any heap block and leaves the path empty
// and not valid, its room inline again.
void DestroyPathElements(WidgetPathDescription& path);

class WidgetPathDescription {
 public:
  static constexpr int32_t kInlineElements = 16;

  WidgetPathDescription() = default;
  WidgetPathDescription(const WidgetPathDescription&) = delete;
  WidgetPathDescription& operator=(const WidgetPathDescription&) = delete;
  ~WidgetPathDescription() { DestroyPathElements(*this); }

  // Appends an element (the path keeps its holder).
  void Add(WidgetPathElement element);
  int32_t Num() const { return count_; }
  const WidgetPathElement& operator[](int32_t index) const;
  bool UsesHeap() const { return elements_.IsOnHeap(); }

  bool Valid = false;
  uint32_t Filter = 0;

 private:
  friend void DestroyPathElements(WidgetPathDescription& path);

  // Elements are moved as bytes when the storage grows: a holder is two pointers and nothing
  // points at it.
  struct alignas(WidgetPathElement) ElementBytes {
    unsigned char bytes[sizeof(WidgetPathElement)];
  };
  WidgetPathElement* Elements();
  const WidgetPathElement* Elements() const;

  InlineAllocation<ElementBytes, kInlineElements> elements_;
  int32_t count_ = 0;
  int32_t capacity_ = kInlineElements;
};
