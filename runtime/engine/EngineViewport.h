#pragma once
// What the frame loop asks of a world's viewport.
#include "core/SharedHolder.h"
#include "runtime/object/WeakObjectRef.h"

class EngineViewport {
 public:
  virtual ~EngineViewport() = default;
  // False while the viewport needs every frame at full rate (the frame is then not idle).
  virtual bool AllowsIdle() const { return true; }
  // Whether the viewport shows widgets (the frame then applies its players' pending replies).
  virtual bool IsWidgetViewport() const { return false; }
  // The viewport's widget; empty when it has none.
  virtual SharedHolder<void> GetViewportWidget() const { return {}; }
  // The viewport's players by index, as weak references.
  virtual int32_t GetPlayerCount() const { return 0; }
  virtual WeakObjectRef GetPlayer(int32_t index) const { (void)index; return {}; }
};
