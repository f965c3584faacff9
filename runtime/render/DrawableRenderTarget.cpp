/*
 * Redraws a target by clearing its raster and running the bound handlers between BeginDrawing and
 * EndDrawing; a handle ties each binding to its removal.
 */
#include "runtime/render/DrawableRenderTarget.h"

#include <algorithm>

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(DrawableRenderTarget, d) { (void)d; }

uint64_t DrawableRenderTarget::AddDrawHandler(DrawHandler handler) {
  handlers_.push_back({nextHandle_, std::move(handler)});
  return nextHandle_++;
}

void DrawableRenderTarget::RemoveDrawHandler(uint64_t handle) {
  std::erase_if(handlers_, [handle](const Bound& b) { return b.handle == handle; });
}

void DrawableRenderTarget::UpdateResource() {
  ++updates_;
  BeginDrawing();
  ClearRaster(ClearColour);
  // A snapshot: handlers may change the list; one unbound meanwhile is skipped.
  const std::vector<Bound> bound = handlers_;
  for (const Bound& b : bound) {
    // The live list is searched by handle before each call; a handler bound during this redraw is
    // not in the copy and first runs at the next one.
    const bool stillBound = std::any_of(handlers_.begin(), handlers_.end(), [&](const Bound& h) { return h.handle == b.handle; });
    if (stillBound) b.handler(*this, Width, Height);
  }
  EndDrawing();
}
