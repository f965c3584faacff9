#pragma once
// TwoPartActor: an area made of a root box and a second part. While set up in a world it keeps a
// record about itself with the world's area service: add on set-up, update on every change of its
// root shape, remove on tear-down. A component's point lies in it only at distance exactly 0 (a
// character's component shifted by its eye height, see kEyeHeightOffset).
#include <cstdint>

#include "game/central/AreaRegistrationRecord.h"
#include "runtime/math/Vector3.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

class TwoPartActor : public Actor {
  GW_CLASS(TwoPartActor, Actor)

 public:
  TwoPartActor();

  // The record's fixed value (our choice).
  static constexpr float kRecordFixedValue = 1.0f;
  // A character's component is tested shifted by h = (its eye's height above its root) minus
  // this, on all three axes: our choice is the standing eye height, so a standing character is
  // tested where it is.
  static constexpr float kEyeHeightOffset = 64.0f;
  // The extended actor's flag word: bit 0 set by the constructor; with bit 1 every point counts
  // as inside.
  static constexpr uint32_t kBaseFlagOn = 1u << 0;
  static constexpr uint32_t kBaseFlagAllInside = 1u << 1;

  uint32_t BaseFlags = kBaseFlagOn;

  uint32_t AreaFlags = 1;
  uint8_t AreaByte = 0;
  uint64_t AreaReference = 0;
  float AreaValueA = 0.5f;
  float AreaValueB = 2.0f;
  AreaSettingsBlock Settings;
  int32_t AreaCount = 0;
  bool Registered = false;
  BoxVolume* RootPart = nullptr;         // owned sub-object, the root
  PlacedComponent* SecondPart = nullptr;  // owned sub-object

  void SetUpInWorld() override { AttachToWorldService(); }
  void TearDownInWorld() override { DetachFromWorldService(); }
  void AttachToWorldService();
  void DetachFromWorldService();
  void SendRegistration();
  void OnRootChanged() { SendRegistration(); }
  void SendRemoval();
  bool ContainsComponentPoint(const PlacedComponent* component) const override;
  Vector3 GetScaledExtent() const;
};
