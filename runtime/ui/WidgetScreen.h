#pragma once
// WidgetScreen: one player's screen: the widgets added to it, in z-order (higher above; equal z
// in the order they were added), laid out to the full screen size each frame.
#include <cstdint>
#include <vector>

#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/WidgetGeometry.h"

class Widget;

class WidgetScreen {
 public:
  struct Entry {
    WeakObjectRef Ref;
    int32_t ZOrder = 0;
    uint64_t Sequence = 0;
  };

  explicit WidgetScreen(int32_t playerIndex) : playerIndex_(playerIndex) {}

  void Add(Widget* widget, int32_t zOrder);
  bool Remove(Widget* widget);
  // The live widgets in paint order (bottom first).
  std::vector<Widget*> GetWidgetsInOrder() const;
  int32_t GetPlayerIndex() const { return playerIndex_; }
  size_t GetCount() const { return entries_.size(); }

  // Layout of every widget at the screen size, then Tick of every widget that is not collapsed.
  void Layout(WidgetVector2 screenSize);
  void TickWidgets(float deltaSeconds);

 private:
  int32_t playerIndex_;
  uint64_t nextSequence_ = 1;
  std::vector<Entry> entries_;  // kept sorted by (z, sequence)
};

// Ticks widget and its descendants (parents first), skipping collapsed subtrees; safe against
// removal and destruction from inside the ticks.
void TickWidgetTree(Widget* widget, float deltaSeconds);
