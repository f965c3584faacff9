#pragma once
// AnchoredGameActor: a checkpoint, active only in levels whose name holds kCheckpointMarker. It
// knows its number in the level (AnchorNumber) and compares it with the saved progress track's
// current item; PlaceAtActiveAnchor (the script library) puts a character at the active one.
// A character that uses it (its state component's activation) gives up the player's input and is
// walked onto the anchor point while the player's view turns to the anchor's rotation; once it
// has arrived and faces that way the checkpoint is reached and the character is released.
// Elsewhere it is inert and hidden.
#include <cstdint>

#include "game/framework/GameActorBase.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class PlayerControl;
class PlacedComponent;

// The marker a level's name holds where checkpoints work (our 5 characters).
inline constexpr char16_t kCheckpointMarker[] = u"Check";

class AnchoredGameActor : public GameActorBase {
  GW_CLASS(AnchoredGameActor, GameActorBase)

 public:
  // The score without progress options, or without a saved item for this checkpoint.
  static constexpr int32_t kDefaultScore = 3;
  // Our choice: the walk onto the anchor takes 1/100 s per unit of horizontal distance.
  static constexpr float kBlendSecondsPerUnit = 0.01f;
  // Our choice: the view faces the anchor when the two directions' dot product exceeds this.
  static constexpr float kFacingDot = 0.9f;
  static inline const ScriptEvent<void(int32_t)> OnScore{"OnScore", {"Score"}};
  static inline const ScriptEvent<void(bool)> OnAvailability{"OnAvailability", {"Available"}};
  static inline const ScriptEvent<void(float)> OnMarkerReached{"OnMarkerReached", {"Value"}};
  static inline const ScriptEvent<void(float)> OnGuestValue{"OnGuestValue", {"Value"}};
  // Our choice: the guest's value (its display value over Pitch) at which its rest is done. The
  // blend at arrival sets the value to Delay (from rest), so with the shipped Delay 3 and Pitch
  // -30 (0.1) the rest is done one frame after arrival.
  static constexpr float kDoneValue = 0.09f;

  AnchoredGameActor();

  uint8_t Active = 1;
  PlacedComponent* Marker = nullptr;  // owned: where a character is placed
  float Delay = 3.0f;
  float Pitch = -30.0f;
  int32_t AnchorNumber = 0;
  int32_t Limit = 20;
  uint8_t Busy = 0;  // no pose blend and no facing test
  Vector3 AnchorPoint;
  Rotation AnchorRotation;
  Vector3 StartLocation;
  float BlendDuration = 1.0f;
  float BlendTime = 0.0f;
  float GuestHealth = 0.0f;
  uint8_t Engaged = 0;
  uint8_t Finished = 0;
  WeakObjectPtr<::PlayerControl> PlayerControl;  // the world's first local player control
  WeakObjectPtr<Actor> Guest;
  uint8_t GuestInputTaken = 0;  // the guest's input was taken off the player's stack
  uint8_t Inert = 0;  // the level's name lacks the marker

  // kDefaultScore while option 13 is off or the track holds no item (level, AnchorNumber); else
  // that item's number, at least 0.
  int32_t GetStoredScore() const;
  // The current track item is this level's, numbered AnchorNumber.
  bool IsActiveAnchor() const;
  // In a tracked level: the current item is another level's, or this level's with a lower number.
  bool IsAheadOfProgress() const;

  // The use step: the instigator (a character, or a component of one) becomes the guest.
  void AnchorHeldObject(ObjectBase* instigator);
  // Lets the guest go (the release step), when there is one.
  void ReleaseIfHeld();
  // Walks the guest toward the anchor and turns the view; the walk's fraction done (1.0 when Busy).
  float BlendPose(float dt);
  // Whether the character cannot (or can no longer) use the checkpoint; also the guest's leave test.
  bool IgnoresCharacter(Actor* character) const;
  // |the guest's display value / Pitch|; 0 without a guest or for a Pitch of 0.
  float GuestValue() const;

  // The player control's handlers: a character taken, and a character state change.
  void OnControlledCharacterChanged(ObjectBase* other);
  void OnCharacterStateChanged(uint8_t state);

  void ActivateWithDelay(ObjectBase* instigator) override;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  void RefreshScore();
  void ReleaseGuest();
};
