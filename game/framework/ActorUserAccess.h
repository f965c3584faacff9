#pragma once
// What the actor code asks of the character that uses an actor (the characters' folder answers,
// ActorUserAccess.cpp there); each answers the neutral value for an object that is no
// GameCharacter.
class Actor;
class HeldObjectComponent;
class ObjectBase;

// Held by another character or by an object, or pose-locked: such a character uses nothing.
bool IsUserHeldOrPoseLocked(const ObjectBase* character);
// The character's own consent to use objects (true for any GameCharacter; false otherwise).
bool UserMayUseObjects(const ObjectBase* character);
// Seconds during which the character's contacts are ignored.
void SetUserContactCooldown(ObjectBase* character, float seconds);
// The character's holding component; null without one.
HeldObjectComponent* GetUserHolder(const ObjectBase* character);
