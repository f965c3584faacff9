/*
 * Works out where one player looks from on each frame, along with the screen fade. SetViewTarget
 * and StartFade record what should happen, and UpdateView then advances it by the frame's delta
 * and stores the resulting location and rotation for the getters. Targets are held weakly, so a
 * target that goes away leaves the last view standing.
 */
#include "runtime/world/ViewingObject.h"

#include "runtime/reflect/Describe.h"

#include <algorithm>
#include <cmath>

#include "runtime/world/Actor.h"
#include "runtime/world/CameraActor.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/ViewEffectComponent.h"
#include "runtime/object/Objects.h"

GW_DESCRIBE_CLASS(ViewingObject, d) {
  d.Member("FieldOfView", &ViewingObject::fieldOfView)
      .Member("ViewPitchMin", &ViewingObject::viewPitchMin)
      .Member("ViewPitchMax", &ViewingObject::viewPitchMax);
}

ViewingObject::ViewingObject() { viewEffect_ = CreateDefaultSubobject<ViewEffectComponent>(NameValue("ViewEffect")); }

ObjectBase* ViewingObject::FindComponentOfClass(const ClassRecord* cls) const {
  return viewEffect_ && ClassChainTest(viewEffect_, cls) ? viewEffect_ : nullptr;
}

// With exponent 2 and t 0.25, Cubic gives 0.15625, EaseIn 0.0625, EaseOut 0.4375 and EaseInOut
// 0.125. The clamp also keeps the base of pow from going negative.
float ViewingObject::BlendAlpha(ViewBlendKind kind, float t, float exponent) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (kind) {
    case ViewBlendKind::Linear: return t;
    case ViewBlendKind::Cubic: return t * t * (3.0f - 2.0f * t);
    case ViewBlendKind::EaseIn: return std::pow(t, exponent);
    case ViewBlendKind::EaseOut: return 1.0f - std::pow(1.0f - t, exponent);
    case ViewBlendKind::EaseInOut:
      return t < 0.5f ? 0.5f * std::pow(2.0f * t, exponent) : 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), exponent);
  }
  return t;
}

bool ViewingObject::SetViewTarget(Actor* target, float blendTime, ViewBlendKind kind, float exponent) {
  if (!target) return false;
  // Without a living target there is nothing to blend from, so the switch is immediate whatever
  // the blend time. The view point is computed here too, so the getters are right before the next
  // UpdateView.
  if (blendTime <= 0.0f || target_.IsEmpty() || !target_.Get()) {
    target_.Set(target);
    pending_ = PendingViewTransition();
    ViewPointOf(target, location_, rotation_);
    return true;
  }
  // Replaces a blend already running and restarts its clock. target_ stays the old target until
  // UpdateView completes the blend.
  pending_ = PendingViewTransition();
  pending_.target.Set(target);
  pending_.from = target_;
  pending_.blendTime = blendTime;
  pending_.kind = kind;
  pending_.exponent = exponent;
  return true;
}

Actor* ViewingObject::GetViewTarget() const { return target_.GetAs<Actor>(); }

void ViewingObject::StartFade(float fromAmount, float toAmount, float duration, const ViewColour& colour,
                              bool holdWhenFinished, bool fadeAudio) {
  fade_ = ViewFade{fromAmount, toAmount, std::max(duration, 0.0f), 0.0f, colour, holdWhenFinished, fadeAudio, true};
  fadeAmount_ = duration > 0.0f ? fromAmount : toAmount;
  // An inactive fade is skipped by UpdateView, which would otherwise divide by a zero duration.
  if (duration <= 0.0f) fade_.active = false;
}

void ViewingObject::StopFade() {
  fade_.active = false;
  fadeAmount_ = 0.0f;
}

void ViewingObject::ViewPointOf(const Actor* actor, Vector3& location, Rotation& rotation) {
  // Leaves the outputs untouched for a null actor; UpdateView relies on this by filling them with
  // fallback values first.
  if (!actor) return;
  if (const auto* camera = CastObject<CameraActor>(actor)) {
    const Transform view = camera->GetCameraTransform();
    location = view.translation;
    rotation = view.GetRotation();
    return;
  }
  if (const auto* pawn = CastObject<Pawn>(actor)) {
    const Transform view = pawn->GetViewPointTransform();
    location = view.translation;
    rotation = pawn->GetViewRotation();
    return;
  }
  location = actor->GetLocation();
  rotation = actor->GetRotation();
}

Rotation ViewingObject::LimitViewPitch(const Rotation& rotation) const {
  Rotation limited = rotation;
  // Normalizing comes first so that equal angles clamp alike: 350 becomes -10 and stays, where a
  // bare clamp would give the default maximum, 65.
  limited.pitch = std::clamp(Rotation::NormalizeAxis(rotation.pitch), viewPitchMin, viewPitchMax);
  return limited;
}

void ViewingObject::UpdateView(float deltaSeconds) {
  if (fade_.active) {
    fade_.elapsed += deltaSeconds;
    // A fade from 0 to 1 over 2 seconds stands at 0.25 after 0.5 seconds; the cap stops a long
    // frame from overshooting.
    const float t = std::min(fade_.elapsed / fade_.duration, 1.0f);
    fadeAmount_ = fade_.from + (fade_.to - fade_.from) * t;
    if (t >= 1.0f) fade_.active = false;
  }
  Vector3 location = location_;
  Rotation rotation = rotation_;
  ViewPointOf(GetViewTarget(), location, rotation);
  if (!pending_.target.IsEmpty()) {
    auto* next = pending_.target.GetAs<Actor>();
    if (!next) {
      pending_ = PendingViewTransition();  // the new target went away: stay on the old one
    } else {
      pending_.elapsed += deltaSeconds;
      Vector3 toLocation = location;
      Rotation toRotation = rotation;
      ViewPointOf(next, toLocation, toRotation);
      if (pending_.elapsed >= pending_.blendTime) {
        target_ = pending_.target;
        pending_ = PendingViewTransition();
        location = toLocation;
        rotation = toRotation;
      } else {
        // Both ends are read afresh each frame, so the blend follows moving targets. Halfway
        // through a linear blend alpha is 0.5.
        const float alpha = BlendAlpha(pending_.kind, pending_.elapsed / pending_.blendTime, pending_.exponent);
        location = Vector3::Lerp(location, toLocation, alpha);
        rotation = Rotation::Lerp(rotation, toRotation, alpha);
      }
    }
  }
  location_ = location;
  rotation_ = rotation;
}
