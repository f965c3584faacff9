#pragma once
// The render side of a headless program: no device, so its routines keep count of what reached
// them (frame starts, frame markers and their nesting, end-of-frame calls, flushes), which is
// what tests and the frame loop's own checks observe. Every routine runs on the render thread
// while it runs, else on the game thread; the counters are safe to read from any thread.
#include <cstdint>
#include <string>

// Render frame start: counts the frame and sets the render-frame-started flag.
void RenderFrameStart();
bool IsRenderFrameStarted();

// Frame markers around each frame's render work; name is zero-terminated UTF-16.
void RenderBeginFrameMarker(const char16_t* name, uint32_t colour);
void RenderEndFrameMarker();

// The end-of-frame routine behind the runtime's end-of-frame binding (four arguments passed on).
void RenderEndOfFrame(uint64_t frameNumber, float deltaSeconds, bool idle, int32_t reserved);

// Runs what is queued on the immediate command list. flushKind -1: everything, at exit.
void FlushRenderCommands(int32_t flushKind);

struct RenderSideCounts {
  uint64_t framesStarted = 0;
  uint64_t markersBegun = 0;
  uint64_t markersEnded = 0;
  int64_t markerDepth = 0;  // begun - ended
  uint64_t endOfFrameCalls = 0;
  uint64_t flushes = 0;
  uint32_t lastMarkerColour = 0;
  std::u16string lastMarkerName;
  uint32_t lastThreadId = 0;  // the thread that ran the latest routine
};
RenderSideCounts GetRenderSideCounts();
void ResetRenderSideCounts();
