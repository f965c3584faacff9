#pragma once
// DrawableRenderTarget: a render target whose content its owner draws: UpdateResource clears the
// raster to the clear colour and calls every bound draw handler with the target and its size in
// texels, in the order they were bound; they draw on the raster (lines, stamps). Game thread only.
#include <cstdint>
#include <vector>

#include "core/StdFunction.h"
#include "runtime/render/RenderTarget.h"

class DrawableRenderTarget : public RenderTarget {
  GW_CLASS(DrawableRenderTarget, RenderTarget)

 public:
  using DrawHandler = std::function<void(DrawableRenderTarget& target, int32_t width, int32_t height)>;

  // Binds a handler; the answer unbinds it again.
  uint64_t AddDrawHandler(DrawHandler handler);
  void RemoveDrawHandler(uint64_t handle);
  // Redraws now (a handler may unbind itself or others while it runs).
  void UpdateResource();
  uint32_t GetUpdateCount() const { return updates_; }

 private:
  struct Bound {
    uint64_t handle;
    DrawHandler handler;
  };
  std::vector<Bound> handlers_;
  uint64_t nextHandle_ = 1;
  uint32_t updates_ = 0;
};
