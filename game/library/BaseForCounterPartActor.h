#pragma once
// BaseForCounterPartActor: a counter piece, a box volume with two visual parts, placed next to
// others. Outside the run's rules it activates itself at start of play: a neighbour straight ahead
// or behind that faces away is merged into it (removed), else, standing on something at both ends,
// it absorbs the pieces overlapping it; a piece that merged shows its first part, otherwise its
// second. In the run the rules switch every piece once the level's start places are ready.
#include <cstdint>

#include "core/EventList.h"
#include "game/library/SwitchableActorInfo.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

// The piece's half size across (a) and the probe distance of the neighbour test (our choices).
inline constexpr float kCounterPieceHalfWidth = 50.0f;
inline constexpr float kCounterPieceHalfHeight = 200.0f;
inline constexpr float kCounterPieceProbe = 120.0f;

class BaseForCounterPartActor : public Actor, public SwitchableActorInfo {
  GW_CLASS(BaseForCounterPartActor, Actor)

 public:
  BaseForCounterPartActor();
  static NameValue PieceTag();

  int32_t SwitchCount = 0;
  void SwitchOn() override { ++SwitchCount; }

  BoxVolume* Volume = nullptr;  // owned sub-object, the root
  // The two visual parts (owned sub-objects): shapes without a size of their own (so they take part in no query) that
  // carry the collision mode the pieces give them.
  BoxVolume* PartOne = nullptr;
  BoxVolume* PartTwo = nullptr;
  float Weight = 0.0f;
  int32_t ActivationCount = 0;  // how often the activation ran
  // Raised on a removed neighbour and on the piece that merged it.
  EventList<BaseForCounterPartActor*> OnPieceMerged;

  // The activation: true when the piece merged a neighbour or the pieces overlapping it.
  bool Activate();

 protected:
  void OnStartPlay() override;
  // Part switched on: made visible with its children, and active.
  static void SwitchPartOn(PlacedComponent* part);
  void RaiseMerged();
};

// A refined piece: a flatter volume with a pad under it; it runs its activation a second time at
// start of play.
class CounterPartActor : public BaseForCounterPartActor {
  GW_CLASS(CounterPartActor, BaseForCounterPartActor)

 public:
  CounterPartActor();
  PlacedComponent* Pad = nullptr;  // owned sub-object

 protected:
  void OnStartPlay() override;
};

// The extent of CounterPartActor's volume (b, c, a) and pad (b, d, 50) (our choices).
inline constexpr float kCounterPartLength = 100.0f;
inline constexpr float kCounterPartDepth = 60.0f;
inline constexpr float kCounterPadDepth = 40.0f;
