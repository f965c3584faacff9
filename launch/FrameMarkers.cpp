/*
 * Marks the start and end of each frame on the render side and starts the render frame between
 * them. Each step the frame loop calls either runs its function directly or dispatches a task
 * whose installed body is that same function, so both routes do the same work. The marker
 * functions build a command in the immediate list's memory, link it and execute the list, which
 * gets back to the marker call through the function pointer in the command's header.
 */
#include "launch/FrameMarkers.h"

#include "core/BeginFrameMarkerTask.h"
#include "core/EndFrameMarkerTask.h"
#include "core/RenderFrameStartTask.h"
#include "core/TaskBlock.h"
#include "launch/FrameLoop.h"
#include "runtime/render/RenderCommandList.h"
#include "runtime/render/RenderSide.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

struct BeginFrameMarkerCommand {
  RenderCommand header;
  const char16_t* name;
  uint32_t colour;
};
// 16 bytes of header, 8 of pointer and 4 of colour, padded by 4 to keep the 8-byte alignment.
static_assert(sizeof(BeginFrameMarkerCommand) == 32);
struct EndFrameMarkerCommand {
  RenderCommand header;
};
static_assert(sizeof(EndFrameMarkerCommand) == 16);

std::atomic<uint64_t> gMarkerCounter{0};

void ExecuteBeginFrameMarker(RenderCommand* command) {
  // The cast holds only while header stays the first member, so that both share one address.
  auto* marker = reinterpret_cast<BeginFrameMarkerCommand*>(command);
  RenderBeginFrameMarker(marker->name, marker->colour);
}

void ExecuteEndFrameMarker(RenderCommand*) { RenderEndFrameMarker(); }

// The task bodies, installed once.
const bool gBodiesInstalled = [] {
  BeginFrameMarkerTask::SetBody(&EnqueueBeginFrameMarker);
  EndFrameMarkerTask::SetBody(&EnqueueEndFrameMarker);
  RenderFrameStartTask::SetBody(&StartRenderFrame);
  return true;
}();

template <class Task>
void DispatchRenderSideTask() {
  (void)gBodiesInstalled;
  TaskHandle<Task> handle = CreateTask<Task>({}, static_cast<int32_t>(kAnyWorkerThread));
  DispatchTask(handle);
}

}  // namespace

void EnqueueBeginFrameMarker() {
  RenderCommandList& list = GetImmediateRenderCommandList();
  // fetch_add returns the old value, so the first marker is number 1. This counts markers, apart
  // from the loop's own frame counter.
  const uint64_t number = gMarkerCounter.fetch_add(1, std::memory_order_relaxed) + 1;
  // The marker name is the frame's only heap text; it is freed before this returns.
  const std::string digits = std::to_string(number);
  const std::u16string name = u"Frame " + std::u16string(digits.begin(), digits.end());
  // The command keeps only a pointer, so the text is copied into the list with its terminator:
  // "Frame 12" takes 9 units, 18 bytes.
  auto* storedName = static_cast<char16_t*>(list.Allocate((name.size() + 1) * sizeof(char16_t), 2));
  std::memcpy(storedName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
  auto* command = static_cast<BeginFrameMarkerCommand*>(list.Allocate(sizeof(BeginFrameMarkerCommand), 8));
  *command = BeginFrameMarkerCommand{{nullptr, &ExecuteBeginFrameMarker}, storedName, kBeginFrameMarkerColour};
  list.Link(&command->header);
  // The immediate list runs what it holds at once.
  list.Execute();
}

void EnqueueEndFrameMarker() {
  RenderCommandList& list = GetImmediateRenderCommandList();
  auto* command = static_cast<EndFrameMarkerCommand*>(list.Allocate(sizeof(EndFrameMarkerCommand), 8));
  *command = EndFrameMarkerCommand{{nullptr, &ExecuteEndFrameMarker}};
  list.Link(&command->header);
  list.Execute();
}

void StartRenderFrame() {
  GetImmediateRenderCommandList();
  RenderFrameStart();
}

void RunBeginFrameMarkerStep() {
  if (RunsRenderWorkInline()) EnqueueBeginFrameMarker();
  else DispatchRenderSideTask<BeginFrameMarkerTask>();
}

void RunEndFrameMarkerStep() {
  if (RunsRenderWorkInline()) EnqueueEndFrameMarker();
  else DispatchRenderSideTask<EndFrameMarkerTask>();
}

void RunRenderFrameStartStep() {
  if (RunsRenderWorkInline()) StartRenderFrame();
  else DispatchRenderSideTask<RenderFrameStartTask>();
}

uint64_t GetFrameMarkerCount() { return gMarkerCounter.load(std::memory_order_relaxed); }
