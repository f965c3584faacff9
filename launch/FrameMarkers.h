#pragma once
// The render-side frame work of the loop: the two frame marker commands and the render frame
// start. Each runs inline on the game thread or as a frame task on the render thread
// (RunsRenderWorkInline decides), never both at once.
#include <cstdint>

// The begin marker's colour: opaque green.
inline constexpr uint32_t kBeginFrameMarkerColour = 0xFF00FF00u;

// Append the marker commands to the render side's immediate command list. The begin marker's
// command (32 bytes, 8-aligned) carries its name ("Frame <n>", copied 2-aligned into the list)
// and colour; the end marker's command is 16 bytes.
void EnqueueBeginFrameMarker();
void EnqueueEndFrameMarker();
// The render frame start: the list is taken, the render-frame-started flag set, the render
// side's frame start run.
void StartRenderFrame();

// The three steps as the frame loop calls them: inline, or a task for the render thread that is
// not waited for.
void RunBeginFrameMarkerStep();
void RunEndFrameMarkerStep();
void RunRenderFrameStartStep();

// The marker counter (markers begun so far in this process).
uint64_t GetFrameMarkerCount();
