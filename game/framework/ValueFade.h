#pragma once
// A value running from one number to another over a time, stepped by its owner's update.
struct ValueFade {
  float From = 0.0f;
  float To = 0.0f;
  float Duration = 0.0f;
  float Elapsed = 0.0f;
  bool Active = false;

  void Start(float from, float to, float seconds);
  // Advances a running fade and writes its value to out (the end value on the step that ends
  // it); false when no fade runs.
  bool Step(float deltaSeconds, float& out);
};
