#pragma once
// What the frame loop asks of a world's viewport.
class EngineViewport {
 public:
  virtual ~EngineViewport() = default;
  // False while the viewport needs every frame at full rate (the frame is then not idle).
  virtual bool AllowsIdle() const { return true; }
};
