#pragma once
// AnchoredGameActor: a checkpoint, active only in levels whose name holds kCheckpointMarker. It
// knows its number in the level (AnchorNumber) and compares it with the saved progress track's
// current item; PlaceAtActiveAnchor (the script library) puts a character at the active one.
// Elsewhere it is inert and hidden.
#include <cstdint>

#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class PlacedComponent;

// The marker a level's name holds where checkpoints work (our 5 characters).
inline constexpr char16_t kCheckpointMarker[] = u"Check";

class AnchoredGameActor : public Actor {
  GW_CLASS(AnchoredGameActor, Actor)

 public:
  // The score without progress options, or without a saved item for this checkpoint.
  static constexpr int32_t kDefaultScore = 3;
  static inline const ScriptEvent<void(int32_t)> OnScore{"OnScore", {"Score"}};
  static inline const ScriptEvent<void(bool)> OnAvailability{"OnAvailability", {"Available"}};

  AnchoredGameActor();

  uint8_t Active = 1;
  PlacedComponent* State = nullptr;   // owned: the root
  PlacedComponent* Marker = nullptr;  // owned: where a character is placed
  float Delay = 3.0f;
  float Pitch = -30.0f;
  int32_t AnchorNumber = 0;
  int32_t Limit = 20;
  uint8_t Busy = 0;
  Vector3 AnchorPoint;
  Rotation AnchorRotation;
  uint8_t Inert = 0;  // the level's name lacks the marker

  // kDefaultScore while option 13 is off or the track holds no item (level, AnchorNumber); else
  // that item's number, at least 0.
  int32_t GetStoredScore() const;
  // The current track item is this level's, numbered AnchorNumber.
  bool IsActiveAnchor() const;
  // In a tracked level: the current item is another level's, or this level's with a lower number.
  bool IsAheadOfProgress() const;

 protected:
  void OnStartPlay() override;
};
