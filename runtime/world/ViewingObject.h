#pragma once
// ViewingObject: the view record of one player (its camera): what it looks at, from where, and
// the transitions over time: a blend from one view target to another, and a fade of the screen
// to a colour. Updated once a frame by the player control (UpdateView), also while paused.
//
// The view point of a target: a camera actor's camera, a pawn's GetViewPointTransform (characters
// override it), any other actor's location and rotation. During a blend the view goes from the old target's view
// point to the new one's by the blend curve; at the blend time the new target is the view target
// and nothing is pending.
#include <cstdint>

#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class Actor;

// Curves of a view-target blend, by number as callers pass them.
enum class ViewBlendKind : uint8_t { Linear = 0, Cubic = 1, EaseIn = 2, EaseOut = 3, EaseInOut = 4 };

struct ViewColour {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

struct PendingViewTransition {
  WeakObjectRef target;
  WeakObjectRef from;
  float blendTime = 0.0f;
  float elapsed = 0.0f;
  ViewBlendKind kind = ViewBlendKind::Linear;
  float exponent = 2.0f;
};

struct ViewFade {
  float from = 0.0f;
  float to = 0.0f;
  float duration = 0.0f;
  float elapsed = 0.0f;
  ViewColour colour;
  bool holdWhenFinished = false;
  bool fadeAudio = false;
  bool active = false;
};

class ViewingObject : public ObjectBase {
  GW_CLASS(ViewingObject, ObjectBase)

 public:
  // Our choices: a 90-degree horizontal field of view; view pitch held within [-70, 65].
  static constexpr float kDefaultFieldOfView = 90.0f;
  static constexpr float kDefaultPitchMin = -70.0f;
  static constexpr float kDefaultPitchMax = 65.0f;

  // The alpha (0..1) of a blend curve at the fraction t (clamped to 0..1).
  static float BlendAlpha(ViewBlendKind kind, float t, float exponent);

  // A blend time of 0 or less switches at once. A null target is refused.
  bool SetViewTarget(Actor* target, float blendTime = 0.0f, ViewBlendKind kind = ViewBlendKind::Linear,
                     float exponent = 2.0f);
  Actor* GetViewTarget() const;
  // The transition still running, or null.
  const PendingViewTransition* GetPendingTransition() const { return pending_.target.IsEmpty() ? nullptr : &pending_; }

  // Fades the screen from one amount to another (0 clear, 1 fully the colour) over duration
  // seconds; 0 or less jumps there.
  void StartFade(float fromAmount, float toAmount, float duration, const ViewColour& colour,
                 bool holdWhenFinished = false, bool fadeAudio = false);
  void StopFade();
  const ViewFade& GetFade() const { return fade_; }
  float GetFadeAmount() const { return fadeAmount_; }

  // Steps blends and fades and recomputes the view point.
  void UpdateView(float deltaSeconds);
  const Vector3& GetViewLocation() const { return location_; }
  const Rotation& GetViewRotation() const { return rotation_; }
  float fieldOfView = kDefaultFieldOfView;

  float viewPitchMin = kDefaultPitchMin;
  float viewPitchMax = kDefaultPitchMax;

  ViewingObject();
  // The viewing object's component of the class (its view effect), or null.
  ObjectBase* FindComponentOfClass(const ClassRecord* cls) const;
  // The rotation with its pitch brought into (-180, 180] and held within the limits.
  Rotation LimitViewPitch(const Rotation& rotation) const;

 private:
  static void ViewPointOf(const Actor* actor, Vector3& location, Rotation& rotation);

  WeakObjectRef target_;
  ObjectBase* viewEffect_ = nullptr;  // an owned sub-object
  PendingViewTransition pending_;
  ViewFade fade_;
  float fadeAmount_ = 0.0f;
  Vector3 location_;
  Rotation rotation_;
};
