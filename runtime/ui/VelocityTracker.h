#pragma once
// VelocityTracker: the velocity of one axis of a drag, for gliding on after the release. Samples
// (a movement and the time it happened) within the last kWindowSeconds give the velocity; Advance
// then lets it fade by kFriction per second until it drops below kStopSpeed. Our constants.
#include <deque>

class VelocityTracker {
 public:
  static constexpr double kWindowSeconds = 0.1;
  static constexpr float kFriction = 4.0f;    // the velocity falls by e^-4 per second
  static constexpr float kStopSpeed = 1.0f;   // units per second below which it stops

  void Reset();
  // A movement of delta units at time (seconds, any steady clock).
  void AddSample(float delta, double time);
  // The velocity for the next step of dt seconds, fading from the samples' velocity.
  float Advance(float deltaSeconds);
  float GetVelocity() const { return velocity_; }

 private:
  struct Sample {
    float delta;
    double time;
  };
  std::deque<Sample> samples_;
  float velocity_ = 0;
  bool fromSamples_ = false;
};
