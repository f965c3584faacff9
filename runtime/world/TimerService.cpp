#include "runtime/world/TimerService.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/log/Checks.h"

namespace {

// Handle ids: the slot index in the low word, a serial that no other timer of the process got in
// the high word (never 0), so a handle never finds a later timer of its slot or another service.
uint32_t NextSerial() {
  static uint32_t serial = 0;
  if (++serial == 0) ++serial;
  return serial;
}

constexpr uint64_t MakeId(uint32_t serial, int32_t index) {
  return (static_cast<uint64_t>(serial) << 32) | static_cast<uint32_t>(index);
}
constexpr int32_t IndexOf(uint64_t id) { return static_cast<int32_t>(id & 0xFFFFFFFFu); }

}  // namespace

TimerRecord* TimerService::Find(TimerHandle handle) {
  if (!handle.IsValid()) return nullptr;
  const int32_t index = IndexOf(handle.id);
  if (!slots_.IsAllocated(index)) return nullptr;
  TimerRecord& record = slots_[index];
  return record.id == handle.id ? &record : nullptr;
}

const TimerRecord* TimerService::Find(TimerHandle handle) const { return const_cast<TimerService*>(this)->Find(handle); }

TimerRecord& TimerService::Allocate() {
  const int32_t index = slots_.Emplace();
  TimerRecord& record = slots_[index];
  record.id = MakeId(NextSerial(), index);
  return record;
}

void TimerService::Free(TimerRecord& record) {
  // The callable's captures go after the slot is free, so nothing they release finds the record
  // half torn down.
  const TimerCallable dropped = std::move(record.callable);
  slots_.RemoveAt(IndexOf(record.id));
}

void TimerService::Schedule(TimerRecord& record) {
  if (ticking_) {
    record.state = TimerState::Pending;
    pendingIds_.push_back(record.id);
    return;
  }
  record.state = TimerState::Active;
  due_.push_back({record.expireTime, record.id});
  std::push_heap(due_.begin(), due_.end(), std::greater<>());
}

void TimerService::StartTimer(TimerHandle& handle, TimerCallable callable, float rate, bool loop, float firstDelay) {
  if (TimerRecord* old = Find(handle)) Free(*old);
  handle.Invalidate();
  if (!(rate > 0.0f)) return;
  GW_ENSURE(callable.IsBound(), , "a timer every %g s with nothing to call", rate);
  TimerRecord& record = Allocate();
  record.callable = std::move(callable);
  record.rate = rate;
  record.loop = loop;
  record.expireTime = time_ + (firstDelay < 0.0f ? rate : firstDelay);
  handle.id = record.id;
  Schedule(record);
}

void TimerService::StopTimer(TimerHandle& handle) {
  if (TimerRecord* record = Find(handle)) Free(*record);
  handle.Invalidate();
}

const TimerRecord* TimerService::LookupTimer(TimerHandle handle) const { return Find(handle); }

bool TimerService::IsTimerActive(TimerHandle handle) const {
  const TimerRecord* record = Find(handle);
  return record && record->state != TimerState::Paused;
}

bool TimerService::IsTimerPaused(TimerHandle handle) const {
  const TimerRecord* record = Find(handle);
  return record && record->state == TimerState::Paused;
}

float TimerService::GetTimerRemaining(TimerHandle handle) const {
  const TimerRecord* record = Find(handle);
  if (!record) return -1.0f;
  if (record->state == TimerState::Paused) return record->pausedRemaining;
  return std::max(0.0f, static_cast<float>(record->expireTime - time_));
}

float TimerService::GetTimerElapsed(TimerHandle handle) const {
  const TimerRecord* record = Find(handle);
  if (!record) return -1.0f;
  return std::max(0.0f, record->rate - GetTimerRemaining(handle));
}

void TimerService::PauseTimer(TimerHandle handle) {
  TimerRecord* record = Find(handle);
  if (!record || record->state == TimerState::Paused) return;
  // A timer pausing itself from its callback resumes for its next period.
  const double next = record->state == TimerState::Executing ? record->rate : record->expireTime - time_;
  record->pausedRemaining = static_cast<float>(std::max(0.0, next));
  record->state = TimerState::Paused;  // its due entry goes stale
}

void TimerService::ResumeTimer(TimerHandle handle) {
  TimerRecord* record = Find(handle);
  if (!record || record->state != TimerState::Paused) return;
  record->expireTime = time_ + record->pausedRemaining;
  Schedule(*record);
}

int32_t TimerService::FindTimerIndex(TimerHandle handle) const { return Find(handle) ? IndexOf(handle.id) : -1; }

void TimerService::ResumeTimerAt(int32_t index) {
  if (slots_.IsAllocated(index)) ResumeTimer(TimerHandle{slots_[index].id});
}

void TimerService::SetTimerForNextFrame(TimerCallable callable) {
  if (callable.IsBound()) nextFrame_.push_back(std::move(callable));
}

void TimerService::ClearAllTimersForObject(const ObjectBase* object) {
  if (!object) return;
  for (TimerRecord& record : slots_)
    if (record.callable.GetTarget() == object) Free(record);
  std::erase_if(nextFrame_, [object](const TimerCallable& c) { return c.GetTarget() == object; });
}

void TimerService::ClearAllTimers() {
  for (TimerRecord& record : slots_) Free(record);
  due_.clear();
  pendingIds_.clear();
  nextFrame_.clear();
}

void TimerService::RunNextFrameCallbacks() {
  if (nextFrame_.empty()) return;
  std::vector<TimerCallable> calls;
  calls.swap(nextFrame_);  // calls queued by these run on the frame after
  for (const TimerCallable& call : calls) call.Execute();
}

void TimerService::RunDue(TimerRecord& record) {
  const uint64_t id = record.id;
  int64_t calls = 1;
  if (record.loop) calls += static_cast<int64_t>(std::floor((time_ - record.expireTime) / record.rate));
  record.state = TimerState::Executing;
  // The record may move (a callback can start timers and grow the slots), so look it up again.
  auto still = [this, id]() -> TimerRecord* {
    TimerRecord* r = Find(TimerHandle{id});
    return r && r->state == TimerState::Executing ? r : nullptr;
  };
  TimerRecord* current = &record;  // nothing has run yet, so it is still there
  for (int64_t i = 0; i < calls; ++i) {
    if (i > 0 && !(current = still())) return;
    if (current->callable.IsTargetGone()) {
      Free(*current);
      return;
    }
    const TimerCallable callable = current->callable;  // the callback may restart or stop its slot
    callable.Execute();
  }
  current = still();
  if (!current) return;
  if (!current->loop) {
    Free(*current);
    return;
  }
  current->expireTime += current->rate * static_cast<double>(calls);
  current->state = TimerState::Active;
  due_.push_back({current->expireTime, current->id});
  std::push_heap(due_.begin(), due_.end(), std::greater<>());
}

void TimerService::Tick(float deltaSeconds) {
  if (ticking_) return;  // no nested ticks from a callback
  time_ += deltaSeconds;
  ticking_ = true;
  while (!due_.empty() && due_.front().expireTime <= time_) {
    const DueEntry entry = due_.front();
    std::pop_heap(due_.begin(), due_.end(), std::greater<>());
    due_.pop_back();
    TimerRecord* record = Find(TimerHandle{entry.id});
    if (!record || record->state != TimerState::Active || record->expireTime != entry.expireTime) continue;
    RunDue(*record);
  }
  ticking_ = false;
  // Stopped and paused timers leave stale entries; rebuild once they outnumber the live ones.
  if (due_.size() > 64 && due_.size() > 2 * static_cast<size_t>(slots_.Num())) {
    std::erase_if(due_, [this](const DueEntry& e) {
      const TimerRecord* r = Find(TimerHandle{e.id});
      return !r || r->state != TimerState::Active || r->expireTime != e.expireTime;
    });
    std::make_heap(due_.begin(), due_.end(), std::greater<>());
  }
  std::vector<uint64_t> started;
  started.swap(pendingIds_);
  for (uint64_t id : started)
    if (TimerRecord* record = Find(TimerHandle{id}); record && record->state == TimerState::Pending) Schedule(*record);
}
