#pragma once
// MediaSource: a film's length from data (/Data/media/<Name>.<Name>: {"Duration": seconds}).
// MediaPlayer: plays a source headless, stepped once a frame by its world (the next-frame step
// of the world's timers, so it also runs while paused). Events, each raised from a step or a
// call, in this order of a normal run: opened (the step after OpenSource; open-failed instead
// for a missing source or one of length 0), playback resumed (Play), end reached (the time
// reaches the length: playing stops, or starts over when looping), closed (Close).
// Times are in 100-nanosecond ticks.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "core/StdFunction.h"
#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class JsonValue;

class MediaSource : public ObjectBase {
  GW_CLASS(MediaSource, ObjectBase)

 public:
  static MediaSource* Load(const WideText& path);
  float duration = 0.0f;
  bool ReadFromJson(const JsonValue& json, std::string& whyNot);
};

class MediaPlayer : public ObjectBase {
  GW_CLASS(MediaPlayer, ObjectBase)

 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;

  // The world the player steps in is its owner chain's.
  bool OpenSource(MediaSource* source);
  bool Play();
  void Pause();
  void Close();
  bool IsOpen() const { return open_; }
  bool IsPlaying() const { return playing_; }
  int64_t GetTime() const { return static_cast<int64_t>(time_ * kTicksPerSecond); }
  int64_t GetDuration() const;
  bool looping = false;

  std::vector<std::function<void()>> onOpened, onOpenFailed, onPlaybackResumed, onEndReached, onClosed;

  // One frame of play (the world calls it through its timers; tests may call it).
  void Step(double deltaSeconds);

 private:
  static void Raise(const std::vector<std::function<void()>>& event);
  void ScheduleStep();

  WeakObjectRef source_;
  bool opening_ = false;
  bool open_ = false;
  bool playing_ = false;
  bool stepScheduled_ = false;
  double time_ = 0.0;
};
