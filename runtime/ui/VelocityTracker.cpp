/*
 * Averages recent movement into a velocity during a drag, then fades it exponentially once Advance
 * runs without new samples.
 */
#include "runtime/ui/VelocityTracker.h"

#include <cmath>

void VelocityTracker::Reset() {
  samples_.clear();
  velocity_ = 0;
  fromSamples_ = false;
}

void VelocityTracker::AddSample(float delta, double time) {
  samples_.push_back({delta, time});
  while (!samples_.empty() && samples_.front().time < time - kWindowSeconds) samples_.pop_front();
  const double span = samples_.size() > 1 ? samples_.back().time - samples_.front().time : 0;
  if (span <= 0) {
    velocity_ = static_cast<float>(delta / kWindowSeconds);  // a lone sample counts over the window
  } else {
    // The movement after the first sample, over the time since it.
    float sum = 0;
    // The first delta came before the span began: deltas 5, 6, 4 at 0, 0.02 and 0.04 s give 10 /
    // 0.04 = 250.
    for (size_t i = 1; i < samples_.size(); ++i) sum += samples_[i].delta;
    velocity_ = static_cast<float>(sum / span);
  }
  fromSamples_ = true;
}

float VelocityTracker::Advance(float deltaSeconds) {
  // The first step after a sample returns the velocity unfaded; dropping the samples makes the
  // next drag start afresh.
  if (fromSamples_) {
    samples_.clear();
    fromSamples_ = false;
    return velocity_;
  }
  velocity_ *= std::exp(-kFriction * deltaSeconds);
  if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
  return velocity_;
}
