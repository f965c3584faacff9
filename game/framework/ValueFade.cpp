/*
 * Interpolates linearly between two numbers; Start restarts the clock, even during a running fade.
 */
#include "game/framework/ValueFade.h"

#include <algorithm>

void ValueFade::Start(float from, float to, float seconds) {
  From = from;
  To = to;
  Duration = seconds;
  Elapsed = 0.0f;
  Active = true;
}

bool ValueFade::Step(float deltaSeconds, float& out) {
  if (!Active) return false;
  Elapsed += deltaSeconds;
  // A duration of 0 or less ends on the first step.
  const float t = Duration > 0.0f ? std::min(1.0f, Elapsed / Duration) : 1.0f;
  out = From + (To - From) * t;
  if (t >= 1.0f) Active = false;
  return true;
}
