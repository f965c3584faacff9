#pragma once
// TunedComponentB: makes its owner float on a water surface. The owner's first shape part is
// simulated without gravity; a force pushes it up while this component is under the surface
// band and down while it is above; inside the band it bobs by a sine force. Several of these
// on one owner form a group whose leader computes the bob for all. The surface is the owner's
// box part (other than the simulated part), read by Refresh; the box is left where it is in the
// world, so it does not move with the body.
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/TimerService.h"

class ShapeComponent;

class TunedComponentB : public PlacedComponent {
  GW_CLASS(TunedComponentB, PlacedComponent)
 public:
  TunedComponentB();

  // Ours: the refresh rate, the phase step, the bob bounds, the force factors k and h, the least
  // linear damping, and the surface force's bounds.
  static constexpr float kRefreshSeconds = 1.0f;
  static constexpr float kPhaseStep = 0.05f;
  static constexpr float kBobSpeedMin = 0.5f, kBobSpeedMax = 1.5f;
  static constexpr float kBobAmplitudeMin = 3000.0f, kBobAmplitudeMax = 9000.0f;
  static constexpr float kForceK = 0.01f, kForceH = 0.5f;
  static constexpr float kMinimumDamping = 1.0f;
  static constexpr float kForceLow = 0.0f, kForceHigh = 1.0f;

  int32_t Reserved = 1;
  float Gravity = 980.0f;
  float HalfHeight = 100.0f;
  float Reserve = 20.0f;
  uint8_t AlwaysBob = 0;
  uint8_t KeepInStep = 0;
  WeakObjectPtr<TunedComponentB> Leader;
  int32_t LeaderFlag = 0;
  int32_t GroupCount = 0;
  float MassShare = 0.1f;
  Vector3 BobOffset;
  float BobPhase = 0.0f;
  float BobAmplitude = 6000.0f;
  float BobSpeed = 1.0f;
  WeakObjectPtr<ShapeComponent> PhysicsPart;
  // Ours: the constant the surface keeps until one is read (a surface at height 0).
  Vector3 SurfaceLocation;
  Vector3 BodyExtent{100.0f, 100.0f, 100.0f};
  TimerHandle RefreshTimer;

  void Refresh();
  void SetFloating(bool on);
  void RandomizeBob(float speedMin, float speedMax, float amplitudeMin, float amplitudeMax);
  // Half height + surface height - this component's height.
  float GetDepth() const;
  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};
