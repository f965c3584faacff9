#pragma once
#include <cstdint>
// What the actor code asks of the character that uses an actor (the characters' folder answers,
// ActorUserAccess.cpp there); each answers the neutral value for an object that is no
// GameCharacter.
class Actor;
class HeldObjectComponent;
class ObjectBase;
class NameValue;

// Held by another character or by an object, or pose-locked: such a character uses nothing.
bool IsUserHeldOrPoseLocked(const ObjectBase* character);
// The character's own consent to use objects (true for any GameCharacter; false otherwise).
bool UserMayUseObjects(const ObjectBase* character);
// Seconds during which the character's contacts are ignored.
void SetUserContactCooldown(ObjectBase* character, float seconds);
// The character's holding component; null without one.
HeldObjectComponent* GetUserHolder(const ObjectBase* character);
// What a dock station asks of the docking character.
// The character's Health; 0 for no GameCharacter.
float GetUserHealth(const ObjectBase* character);
// The character's first view-angle offset, for blends; null for no GameCharacter.
float* GetUserViewAngleOffset(ObjectBase* character);
bool GetUserAlternateMovement(const ObjectBase* character);
void SetUserAlternateMovement(ObjectBase* character, bool on);
// Held by another character or by an object.
bool IsUserHeld(const ObjectBase* character);
// A player character's stamina left; 0 for other characters.
float GetUserPendingStamina(const ObjectBase* character);
// The character's motion flag (its motion component's); false without one.
bool GetUserMotionFlag(const ObjectBase* character);
// Whether a local player's control has taken the character over (its local-control byte).
bool IsUserLocallyControlled(const ObjectBase* character);
// The character's consent that what it holds sweeps for hits (GameCharacter::SweepsHeld); false
// for anything else.
bool UserSweepsHeld(const ObjectBase* character);
// Every GameCharacter of the holdable's world hears that it landed (GameCharacter::OnObjectLanded).
void TellCharactersHoldableLanded(ObjectBase* holdable);
// A GameCharacter that is not the local player's, not accepted by the global filter and not held
// is told it was hit by the holdable (GameCharacter::OnHitByHoldable): true; false otherwise.
bool TellUserHitByHoldable(ObjectBase* character, ObjectBase* holdable);
// GameCharacter::RaiseAnimationEvent: the character's animation logic hears the name with the
// object; nothing for anything else.
void RaiseUserAnimationEvent(ObjectBase* character, NameValue name, ObjectBase* object);
// The character's motion component's held input value cleared (a CharacterMotionComponent's only).
void ClearUserInputHold(ObjectBase* character);
// A player character's hold time (0 for other characters) and its second hold byte (0 likewise).
float GetUserHoldTime(const ObjectBase* character);
uint8_t GetUserHoldByteB(const ObjectBase* character);
// A timed entry on the local player's entry list: function(object, value) runs with the value eased
// from start to target over the duration by the curve kind; nothing without such a list.
void AddUserValueEntry(ObjectBase* object, void (*function)(ObjectBase*, float), NameValue name, float start,
                       float target, float duration, uint8_t curveKind);
// The character's busy byte (GameCharacter::InteractionActive); false for anything else.
bool IsUserBusy(const ObjectBase* character);
// The state component the character would use now (GameCharacter::CurrentStateComponent); null
// for anything else. The setter does nothing for anything else.
ObjectBase* GetUserCurrentComponent(const ObjectBase* character);
void SetUserCurrentComponent(ObjectBase* character, ObjectBase* component);
// A player character's hurt loop set inactive (PlayerCharacterBase::SetHurtLoopActive with 0);
// nothing for other characters.
void StopUserHurtLoop(ObjectBase* character);
// Whether the object is a player character (PlayerCharacterBase).
bool IsUserPlayerCharacter(const ObjectBase* character);
// The character's busy reference: the actor a main player character uses now
// (PlayerCharacterMain::UsedActor); null for anything else.
ObjectBase* GetUserBusyReference(const ObjectBase* character);
// GameCharacter::AllowsTakeAtOnce; false for anything else.
bool UserAllowsTakeAtOnce(const ObjectBase* character);
// GameCharacter::IsControlledByActivePlayer; false for anything else.
bool IsUserControlledByActivePlayer(const ObjectBase* character);
// Whether the character is in an action: its animation logic holds an action record in hand, or
// it is one of the characters of the active pair link.
bool IsUserInAction(const ObjectBase* character);
// What a movement boost asks of the character that takes it: GameCharacter::AdjustMovementStat
// (amount, set) and its TickHookEnabled switch (nothing for anything else); a main player
// character's AddClampedCounter (nothing for any other object).
void AdjustUserMovementStat(ObjectBase* character, float amount, bool set);
void SetUserTickHookEnabled(ObjectBase* character, bool on);
void AddUserClampedCounter(ObjectBase* character, int32_t delta);
// The view angle held by a GameCharacter's view component: true with it in out; false (out
// untouched) for anything else or a character without one.
bool GetUserViewAngle(const ObjectBase* character, float& out);
