/*
 * Keeps counts of the calls made to the render side, with one mutex over the counters and the
 * frame flag, so a reader on another thread gets a consistent copy. FlushRenderCommands also runs
 * the immediate command list.
 */
#include "runtime/render/RenderSide.h"

#include "runtime/platform/ThreadId.h"
#include "runtime/render/RenderCommandList.h"

#include <mutex>

namespace {
std::mutex gLock;
RenderSideCounts gCounts;
bool gFrameStarted = false;
}  // namespace

void RenderFrameStart() {
  std::lock_guard guard(gLock);
  ++gCounts.framesStarted;
  gFrameStarted = true;
  gCounts.lastThreadId = GetCurrentThreadId();
}

bool IsRenderFrameStarted() {
  std::lock_guard guard(gLock);
  return gFrameStarted;
}

void RenderBeginFrameMarker(const char16_t* name, uint32_t colour) {
  std::lock_guard guard(gLock);
  ++gCounts.markersBegun;
  ++gCounts.markerDepth;
  gCounts.lastMarkerName = name ? name : u"";
  gCounts.lastMarkerColour = colour;
  gCounts.lastThreadId = GetCurrentThreadId();
}

void RenderEndFrameMarker() {
  std::lock_guard guard(gLock);
  ++gCounts.markersEnded;
  --gCounts.markerDepth;
  gCounts.lastThreadId = GetCurrentThreadId();
}

void RenderEndOfFrame(uint64_t, float, bool, int32_t) {
  std::lock_guard guard(gLock);
  ++gCounts.endOfFrameCalls;
}

void FlushRenderCommands(int32_t) {
  // Runs before the lock is taken: a command that calls one of the marker functions locks gLock
  // itself, and std::mutex must not be locked twice by the same thread.
  GetImmediateRenderCommandList().Execute();
  std::lock_guard guard(gLock);
  ++gCounts.flushes;
}

RenderSideCounts GetRenderSideCounts() {
  std::lock_guard guard(gLock);
  return gCounts;
}

void ResetRenderSideCounts() {
  std::lock_guard guard(gLock);
  gCounts = RenderSideCounts();
  gFrameStarted = false;
}
