#pragma once
// TwoPartActor: an area made of a root box and a second part. While set up in a world it keeps a
// record about itself with the world's area service: add on set-up, update on every change of its
// root shape, remove on tear-down. A component's point lies in it only at distance exactly 0.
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
