#pragma once
// The task system's thread word: which thread, which queue and which priority a task goes to.
//   bits 0-7   thread index: a named thread (kRenderThreadIndex, kGameThreadIndex), or
//              kAnyWorkerThread (255) for the worker threads
//   bit 8      a named thread's local queue (clear: its main queue)
//   bit 9      high task priority: queued ahead of the normal tasks of the same queue
//   bits 10-11 the worker class for worker tasks: 0 normal, kHighPriorityWorkerClass,
//              kBackgroundWorkerClass
// A wait names the waiting thread the same way; 255 there means "the caller, whoever it is".
// The index values are our choice, fixed by the frame loop's numbers: the exit flush returns
// thread 0, the render thread, and waits with 258 (game thread, local queue); the game thread
// queues with caller-thread hint 2. Index 1 is free.
#include <cstdint>

inline constexpr uint32_t kTaskThreadIndexMask = 0xFF;
inline constexpr uint32_t kAnyWorkerThread = 0xFF;
inline constexpr uint32_t kRenderThreadIndex = 0;
inline constexpr uint32_t kGameThreadIndex = 2;
inline constexpr uint32_t kNamedThreadCount = 3;

inline constexpr uint32_t kLocalQueueBit = 0x100;
inline constexpr uint32_t kHighTaskPriorityBit = 0x200;
inline constexpr uint32_t kHighPriorityWorkerClass = 0x400;
inline constexpr uint32_t kBackgroundWorkerClass = 0x800;
inline constexpr uint32_t kWorkerClassMask = 0xC00;

constexpr uint32_t TaskThreadIndex(uint32_t threadWord) { return threadWord & kTaskThreadIndexMask; }
