/*
 * Runs playback as a plain clock: each step adds the frame time to the position and raises events
 * for listeners. OpenSource only marks the player as opening; the next Step settles whether it
 * opened or failed, and Play is refused until then. While playing, each step books the following
 * one, so stepping ceases once the player is paused, closed or at its end.
 */
#include "runtime/audio/MediaPlayer.h"

#include "runtime/assets/DataAssetFile.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(MediaSource, d) { d.Member("Duration", &MediaSource::duration); }
GW_DESCRIBE_CLASS(MediaPlayer, d) { d.Member("Looping", &MediaPlayer::looping); }

MediaSource* MediaSource::Load(const WideText& path) { return LoadDataAsset<MediaSource>(path); }

bool MediaSource::ReadFromJson(const JsonValue& json, std::string& whyNot) {
  return ReadJsonNumber(json, "Duration", 0.0f, duration, whyNot);
}

void MediaPlayer::Raise(const std::vector<std::function<void()>>& event) {
  const std::vector<std::function<void()>> copy = event;  // handlers may change the lists
  for (const auto& handler : copy)
    if (handler) handler();
}

bool MediaPlayer::OpenSource(MediaSource* source) {
  if (open_ || opening_) Close();
  source_.Set(source);
  opening_ = true;
  time_ = 0.0;
  ScheduleStep();
  return source != nullptr;
}

int64_t MediaPlayer::GetDuration() const {
  const auto* source = source_.GetAs<MediaSource>();
  return open_ && source ? static_cast<int64_t>(static_cast<double>(source->duration) * kTicksPerSecond) : 0;
}

bool MediaPlayer::Play() {
  if (!open_) return false;
  if (!playing_) {
    playing_ = true;
    Raise(onPlaybackResumed);
  }
  ScheduleStep();
  return true;
}

void MediaPlayer::Pause() { playing_ = false; }

void MediaPlayer::Close() {
  // Taken before the flags are cleared, so closing an already closed player raises nothing.
  const bool wasOpen = open_ || opening_;
  open_ = opening_ = playing_ = false;
  time_ = 0.0;
  source_.Reset();
  if (wasOpen) Raise(onClosed);
}

void MediaPlayer::ScheduleStep() {
  // One pending step at most; a Pause and Play within a frame would otherwise book two and run the
  // clock at double speed.
  if (stepScheduled_) return;
  TimerService* timers = GetWorldTimerService(this);
  if (!timers) return;  // outside a world: only explicit steps
  stepScheduled_ = true;
  timers->SetTimerForNextFrame(TimerCallable(this, [this] {
    // Cleared first, or the ScheduleStep inside Step would return early and playback would stall.
    stepScheduled_ = false;
    const World* world = FindWorldOfContext(this);
    Step(world ? world->GetUnscaledDeltaSeconds() : 0.0);
  }));
}

void MediaPlayer::Step(double deltaSeconds) {
  if (opening_) {
    opening_ = false;
    const auto* source = source_.GetAs<MediaSource>();
    if (!source || source->duration <= 0.0f) {
      source_.Reset();
      Raise(onOpenFailed);
      return;
    }
    open_ = true;
    Raise(onOpened);
    ScheduleStep();
    return;
  }
  if (!open_ || !playing_) return;
  const auto* source = source_.GetAs<MediaSource>();
  const double length = source ? source->duration : 0.0;
  time_ += deltaSeconds;
  if (time_ >= length) {
    // With length 10, a time of 10.5 wraps to 0.5. A lost source has length 0, which would loop
    // here forever, so it ends instead.
    if (looping && length > 0.0) {
      while (time_ >= length) time_ -= length;
    } else {
      time_ = length;
      playing_ = false;
    }
    Raise(onEndReached);
  }
  if (playing_) ScheduleStep();
}
