#pragma once
// LargeComponentB: a blend-settings volume. Registered, it stands in its world's list of such
// volumes in ascending priority (after those of equal priority); unregistered, it leaves it. A
// point lies inside it when its distance to the box is at most the radius asked for. On a
// character it is enabled only while the character's disabled byte is clear, and rechecks that
// every kRecheckSeconds while it is set.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/TimerHandle.h"

// The blend settings the volume carries: objects still to be weighed, the weighted objects and a
// flag word (kept for the renderer's settings; nothing here blends).
struct BlendSettingsRecord {
  struct Weighted {
    float Weight = 1.0f;
    WeakObjectPtr<ObjectBase> Object;
  };
  DynamicArray<WeakObjectPtr<ObjectBase>> PendingObjects;
  DynamicArray<Weighted> WeightedObjects;
  uint32_t FlagWord = 0;
  // The blend's strength, and the reference values a renderer compares it with: a strength
  // above kReferenceThreshold makes the current values the reference ones at load.
  static constexpr float kReferenceThreshold = 1.0f;  // ours
  float Strength = 0.0f;
  float ReferenceA = 0.0f;
  float ReferenceB = 0.0f;
  float ReferenceStrength = 0.0f;
};

class LargeComponentB : public BoxVolume {
  GW_CLASS(LargeComponentB, BoxVolume)

 public:
  static constexpr float kRecheckSeconds = 1.0f;
  // The distance answered when the box cannot answer (ours: unregistered, no point lies inside).
  static constexpr float kNoShapeDistance = -1.0f;
  static constexpr uint8_t kEnabledBit = 0x1;
  static constexpr uint8_t kUnboundBit = 0x2;

  LargeComponentB();

  uint8_t Enabled = 1;
  BlendSettingsRecord Settings;
  float Priority = 0.0f;
  float BlendRadius = 100.0f;
  float BlendWeight = 1.0f;
  uint8_t FlagBits = kEnabledBit;
  WeakObjectPtr<Actor> LinkedCharacter;
  TimerHandle RecheckTimer;

  // Whether the point lies within radius of the box; the distance goes to outDistance when given.
  bool EncompassesPoint(const Vector3& point, float radius, float* outDistance);
  void RefreshEnabled();

  void OnRegister() override;
  void OnUnregister() override;
  // Load fix-up: with values read from data, the pending objects join the weighted list at
  // weight 1.0; a set bit 0 of the settings' flag word brings bits 1 to 3 with it; a strength
  // above the threshold becomes the reference (weight and radius give the other two).
  void OnLoaded(uint32_t loadFlags) override;
};
