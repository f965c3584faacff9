#pragma once
// The toolkit's native widget layer: plain C++ widgets (not objects) held by fast shared holders,
// which measure, place their children, tick, paint and answer pointer queries themselves. A
// reflected widget hosts one (Widget::CreateNativeWidget): the layout, ticks, paint and pointer
// events of the host then go through it. Reflected widgets take part as native children through
// their proxy (Widget::TakeNativeWidget), so a native panel lays out reflected children too.
#include <cstdint>
#include <vector>

#include "core/EventList.h"
#include "core/InputReplyRecord.h"
#include "core/SharedHolder.h"
#include "core/StdFunction.h"
#include "runtime/ui/BoundValue.h"
#include "runtime/ui/WidgetGeometry.h"
#include "runtime/ui/WidgetInputEvent.h"

struct WidgetPaintContext;
class Widget;
class NativeWidget;

// One placed child of an arrangement: its geometry and the child.
struct ArrangedChild {
  WidgetGeometry Geometry;
  SharedHolder<NativeWidget> Child;
};
using ArrangedChildren = std::vector<ArrangedChild>;

// The render transform a native widget may carry (about its pivot, a fraction of its size).
struct NativeRenderTransform {
  WidgetVector2 Scale{1, 1};
  WidgetVector2 Translation;
  float Angle = 0;
  WidgetVector2 Pivot{0.5f, 0.5f};
};

class NativeWidget {
 public:
  virtual ~NativeWidget() = default;

  BoundValue<uint8_t> Visibility{WidgetVisibility_Visible, false};
  // Raised when the widget's layout changed (wrappers bind to it).
  EventList<> Invalidated;

  virtual uint8_t GetVisibility() const { return Visibility.Get(); }
  // The size the latest MeasureDesiredSize answered (the toolkit keeps it per pass).
  virtual WidgetVector2 GetDesiredSize() const { return desiredSize_; }
  virtual bool GetRenderTransform(NativeRenderTransform& transform) const { (void)transform; return false; }
  // The layout pass: measure (children first), then place the children inside the geometry.
  virtual WidgetVector2 MeasureDesiredSize(float layoutScale) { (void)layoutScale; return {}; }
  virtual void PlaceChildren(const WidgetGeometry& geometry, ArrangedChildren& arranged) { (void)geometry, (void)arranged; }
  virtual void Tick(const WidgetGeometry& geometry, double currentTime, float deltaSeconds) {
    (void)geometry, (void)currentTime, (void)deltaSeconds;
  }
  // Paints at the layer and answers the highest layer it used.
  virtual int32_t Paint(WidgetPaintContext& context, const WidgetGeometry& geometry, int32_t layer) const {
    (void)context, (void)geometry;
    return layer;
  }
  // Pointer queries (unhandled by default).
  virtual InputReplyRecord OnPointerDown(const WidgetGeometry& g, const WidgetPointerEvent& e) { (void)g, (void)e; return {}; }
  virtual InputReplyRecord OnPointerMove(const WidgetGeometry& g, const WidgetPointerEvent& e) { (void)g, (void)e; return {}; }
  virtual InputReplyRecord OnPointerUp(const WidgetGeometry& g, const WidgetPointerEvent& e) { (void)g, (void)e; return {}; }
  virtual InputReplyRecord OnWheel(const WidgetGeometry& g, const WidgetPointerEvent& e) { (void)g, (void)e; return {}; }
  virtual uint8_t OnCursorQuery(const WidgetGeometry& g, const WidgetPointerEvent& e) const {
    (void)g, (void)e;
    return WidgetCursor_Default;
  }
  virtual void OnCaptureLost() {}
  // The reflected widget behind a proxy, else null.
  virtual Widget* GetReflectedWidget() const { return nullptr; }

  // Measures and remembers the desired size (what the toolkit calls).
  WidgetVector2 CacheDesiredSize(float layoutScale) { return desiredSize_ = MeasureDesiredSize(layoutScale); }

 private:
  WidgetVector2 desiredSize_;
};

// A new proxy that stands for the reflected widget among native children (Widget::TakeNativeWidget).
SharedHolder<NativeWidget> MakeWidgetNativeProxy(Widget* widget);

// The toolkit's null widget: shared by every slot without content; measures 0 x 0, never painted.
const SharedHolder<NativeWidget>& GetNullNativeWidget();

// The toolkit's base of native slots: the child's native widget.
struct NativeSlot {
  SharedHolder<NativeWidget> Content = GetNullNativeWidget();
};

// An ordered collection of native slots that refuses additions and removals while the toolkit has
// it locked (during a pass that walks it).
template <class Slot>
class NativeChildCollection {
 public:
  bool IsLocked() const { return lock_ > 0; }
  void Lock() { ++lock_; }
  void Unlock() { --lock_; }
  // The new slot's place, or -1 while locked.
  int32_t Add(Slot slot) {
    if (IsLocked()) return -1;
    slots_.push_back(std::move(slot));
    return static_cast<int32_t>(slots_.size()) - 1;
  }
  // False while locked or for an index outside the collection.
  bool RemoveAt(int32_t index) {
    if (IsLocked() || index < 0 || index >= Num()) return false;
    slots_.erase(slots_.begin() + index);
    return true;
  }
  int32_t Num() const { return static_cast<int32_t>(slots_.size()); }
  Slot& operator[](int32_t index) { return slots_[static_cast<size_t>(index)]; }
  const Slot& operator[](int32_t index) const { return slots_[static_cast<size_t>(index)]; }
  typename std::vector<Slot>::iterator begin() { return slots_.begin(); }
  typename std::vector<Slot>::iterator end() { return slots_.end(); }

 private:
  std::vector<Slot> slots_;
  int32_t lock_ = 0;
};

// Locks a collection for a scope.
template <class Collection>
class CollectionLock {
 public:
  explicit CollectionLock(Collection& collection) : collection_(collection) { collection_.Lock(); }
  ~CollectionLock() { collection_.Unlock(); }
  CollectionLock(const CollectionLock&) = delete;
  CollectionLock& operator=(const CollectionLock&) = delete;

 private:
  Collection& collection_;
};
