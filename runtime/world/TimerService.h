#pragma once
// TimerService: a world's timers. Time is the world's scaled time: the world advances it by the
// scaled delta of each frame it is not paused in, so timers follow the time scale and stop while
// the world is paused (or frozen).
//
// - StartTimer(handle, callable, rate, loop, firstDelay): a timer whose first call comes after
//   firstDelay seconds, or after one rate when firstDelay is negative (-1.0 is the usual value);
//   a loop then calls it every rate seconds. A valid handle's old timer is stopped first, so one
//   handle restarts its timer. A rate of 0 or less only stops the handle's timer.
// - A looping timer whose period is shorter than a frame is called once per period that passed
//   (catch-up), so the number of calls does not depend on the frame rate. Timers due in one frame
//   run in the order of their due times, started order on ties.
// - Inside a callback: a timer started (also with delay 0) first runs on a later frame; a timer
//   stopped or restarted does not run again in this frame; the running timer may stop, pause or
//   restart itself.
// - SetTimerForNextFrame: called once on the next frame's timer step, which runs even while the
//   world is paused (it waits for a frame, not for time).
#include <cstdint>
#include <vector>

#include "core/SlotArray.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerHandle.h"

// 2 (Paused) is the one state in which a timer does not run.
enum class TimerState : uint8_t { Pending = 0, Active = 1, Paused = 2, Executing = 3 };

struct TimerRecord {
  uint64_t id = 0;  // the handle's id: slot index and serial
  TimerCallable callable;
  float rate = 0.0f;
  bool loop = false;
  TimerState state = TimerState::Active;
  double expireTime = 0.0;      // in the service's time
  float pausedRemaining = 0.0f;  // while Paused
};

class TimerService {
 public:
  TimerService() = default;
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  void StartTimer(TimerHandle& handle, TimerCallable callable, float rate, bool loop = false, float firstDelay = -1.0f);
  // Stops the timer and empties the handle.
  void StopTimer(TimerHandle& handle);
  // The timer's record, or null when the handle finds none. Valid until the next call here.
  const TimerRecord* LookupTimer(TimerHandle handle) const;
  bool TimerExists(TimerHandle handle) const { return LookupTimer(handle) != nullptr; }
  // Pending or running (not paused).
  bool IsTimerActive(TimerHandle handle) const;
  bool IsTimerPaused(TimerHandle handle) const;
  // Seconds until the next call; -1 when the handle finds no timer.
  float GetTimerRemaining(TimerHandle handle) const;
  // Seconds since the last call (or the start); -1 when the handle finds no timer.
  float GetTimerElapsed(TimerHandle handle) const;
  void PauseTimer(TimerHandle handle);
  void ResumeTimer(TimerHandle handle);
  // The two-step resume: the slot index of the handle's timer (-1 when none), then resume by it.
  int32_t FindTimerIndex(TimerHandle handle) const;
  void ResumeTimerAt(int32_t index);

  void SetTimerForNextFrame(TimerCallable callable);
  // Stops every timer (and next-frame call) whose callable is tied to the object.
  void ClearAllTimersForObject(const ObjectBase* object);
  void ClearAllTimers();

  // Advances the time by deltaSeconds and runs what came due.
  void Tick(float deltaSeconds);
  // Runs the next-frame calls queued before this call.
  void RunNextFrameCallbacks();

  double GetTime() const { return time_; }
  // Timers that exist (any state).
  int32_t GetTimerCount() const { return slots_.Num(); }

 private:
  struct DueEntry {
    double expireTime;
    uint64_t id;
    bool operator>(const DueEntry& o) const { return expireTime != o.expireTime ? expireTime > o.expireTime : id > o.id; }
  };

  TimerRecord* Find(TimerHandle handle);
  const TimerRecord* Find(TimerHandle handle) const;
  TimerRecord& Allocate();
  void Free(TimerRecord& record);
  void Schedule(TimerRecord& record);
  void RunDue(TimerRecord& record);

  SlotArray<TimerRecord> slots_;  // its free list gives the last freed slot first
  std::vector<DueEntry> due_;  // a min-heap on (expireTime, id); entries of changed timers go stale
  std::vector<uint64_t> pendingIds_;  // started during Tick, scheduled when it ends
  std::vector<TimerCallable> nextFrame_;
  double time_ = 0.0;
  bool ticking_ = false;
};
