// What the actor code asks of the character using an actor (game/framework/ActorUserAccess.h).
#include "game/framework/ActorUserAccess.h"

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/CharacterPairLink.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

#include <vector>

// The pattern of these functions: the caller holds a plain object, the cast picks out the
// character class that has the answer, and an object of another class gets a neutral result
// (false, 0 or null), so callers need no class test of their own.
bool IsUserHeldOrPoseLocked(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && (game->IsHeld || game->IsPoseLocked());
}

bool UserMayUseObjects(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->MayUseObjects();
}

// The given time replaces whatever is left of the running cooldown; it is not added to it.
void SetUserContactCooldown(ObjectBase* character, float seconds) {
  if (auto* game = CastObject<GameCharacter>(character)) game->ContactCooldown = seconds;
}

// Two casts, two ways to null: the object is no GameCharacter, or what it keeps in HeldObjects is
// not a HeldObjectComponent.
HeldObjectComponent* GetUserHolder(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game ? CastObject<HeldObjectComponent>(game->HeldObjects) : nullptr;
}

float GetUserHealth(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game ? game->Health : 0.0f;
}

// Hands out the address of the field itself, so writes through it change the character at once.
// The pointer is good only as long as the character lives and must not be kept.
float* GetUserViewAngleOffset(ObjectBase* character) {
  auto* game = CastObject<GameCharacter>(character);
  return game ? &game->ViewAngleOffsetA : nullptr;
}

bool GetUserAlternateMovement(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->AlternateMovement;
}

void SetUserAlternateMovement(ObjectBase* character, bool on) {
  if (auto* game = CastObject<GameCharacter>(character)) game->AlternateMovement = on;
}

bool IsUserHeld(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->IsHeld;
}

// The value comes from the player class, so a GameCharacter that is no PlayerCharacterBase reads
// as 0 here, the same as a player with nothing left.
float GetUserPendingStamina(const ObjectBase* character) {
  const auto* player = CastObject<PlayerCharacterBase>(character);
  return player ? player->Stamina : 0.0f;
}

// Casts to the wider Character class, since GetMotionFlag takes a plain character; one that is no
// GameCharacter can answer true too.
bool GetUserMotionFlag(const ObjectBase* character) {
  const auto* game = CastObject<Character>(character);
  return game && GetMotionFlag(game);
}

bool IsUserLocallyControlled(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->IsLocallyControlled;
}

bool UserSweepsHeld(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->SweepsHeld;
}

void TellCharactersHoldableLanded(ObjectBase* holdable) {
  World* world = holdable ? holdable->GetWorld() : nullptr;
  if (!world) return;
  // The characters are gathered first and told afterwards, so that handlers run outside the actor
  // walk and cannot change the world's actors in the middle of it.
  std::vector<WeakObjectPtr<GameCharacter>> characters;
  world->ForEachActor([&](Actor* actor) {
    if (auto* character = CastObject<GameCharacter>(actor)) characters.push_back(character);
  });
  // A handler may remove characters: each is asked while it lives.
  for (const WeakObjectPtr<GameCharacter>& each : characters)
    if (GameCharacter* character = each.Get()) character->OnObjectLanded(holdable);
}

// True means that the hit was handed to OnHitByHoldable. A held character, one the global filter
// accepts, and the pawn of the first local player's control get nothing and answer false.
bool TellUserHitByHoldable(ObjectBase* character, ObjectBase* holdable) {
  auto* game = CastObject<GameCharacter>(character);
  if (!game || game->IsHeld || IsAcceptedByGlobalFilter(game)) return false;
  World* world = game->GetWorld();
  // Without a world or a local control there is no player's pawn to spare, and the hit goes
  // through.
  const PlayerControl* local = world ? world->GetFirstLocalPlayerControl() : nullptr;
  if (local && local->GetPawn() == game) return false;
  game->OnHitByHoldable(holdable);
  return true;
}

void RaiseUserAnimationEvent(ObjectBase* character, NameValue name, ObjectBase* object) {
  if (auto* game = CastObject<GameCharacter>(character)) game->RaiseAnimationEvent(name, object);
}

// The hold value lives in the movement component, so three things must fit: the object is a
// Character, it has a movement component, and that one is a CharacterMotionComponent. Otherwise
// nothing is written.
void ClearUserInputHold(ObjectBase* character) {
  const auto* pawn = CastObject<Character>(character);
  if (auto* motion = pawn ? CastObject<CharacterMotionComponent>(pawn->GetCharacterMovement()) : nullptr)
    motion->InputHoldValue = 0.0f;
}

float GetUserHoldTime(const ObjectBase* character) {
  const auto* player = CastObject<PlayerCharacterBase>(character);
  return player ? player->HoldTime : 0.0f;
}

uint8_t GetUserHoldByteB(const ObjectBase* character) {
  const auto* player = CastObject<PlayerCharacterBase>(character);
  return player ? player->HoldByteB : 0;
}

void AddUserValueEntry(ObjectBase* object, void (*function)(ObjectBase*, float), NameValue name, float start,
                       float target, float duration, uint8_t curveKind) {
  // The object serves twice, to find the list and as the object of the new entry. There is no
  // cast, so this one is not limited to characters; the last argument is fixed at 0.
  AddEntryWithFunction(GetPerObjectEntryList(object), object, function, name, start, target, duration, curveKind, 0);
}

bool IsUserBusy(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->InteractionActive;
}

ObjectBase* GetUserCurrentComponent(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game ? game->GetCurrentStateComponent() : nullptr;
}

// The component is stored without a check of its class.
void SetUserCurrentComponent(ObjectBase* character, ObjectBase* component) {
  if (auto* game = CastObject<GameCharacter>(character)) game->CurrentStateComponent = component;
}

void StopUserHurtLoop(ObjectBase* character) {
  if (auto* player = CastObject<PlayerCharacterBase>(character)) player->SetHurtLoopActive(0.0f);
}

// Asks for the class, not for who is in control: a PlayerCharacterBase without a player still
// counts.
bool IsUserPlayerCharacter(const ObjectBase* character) { return CastObject<PlayerCharacterBase>(character) != nullptr; }

// UsedActor belongs to PlayerCharacterMain; null means either another class or nothing in use.
ObjectBase* GetUserBusyReference(const ObjectBase* character) {
  const auto* main = CastObject<PlayerCharacterMain>(character);
  return main ? main->UsedActor.Get() : nullptr;
}

bool UserAllowsTakeAtOnce(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->AllowsTakeAtOnce();
}

bool IsUserControlledByActivePlayer(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  return game && game->IsControlledByActivePlayer();
}

// Either of two things counts as being in action: the animation logic's current record still names
// an actor or a component, or the pair link is active with this character in it. A record whose
// object has gone reads as null and no longer counts, and a character without animation logic is
// judged by the pair link alone.
bool IsUserInAction(const ObjectBase* character) {
  const auto* game = CastObject<GameCharacter>(character);
  if (!game) return false;
  if (const CharacterAnimationLogic* logic = GetAnimationLogic(game))
    if (logic->CurrentAction.RecordActor || logic->CurrentAction.RecordComponent) return true;
  return IsCharacterPairLinkActive() && IsCharacterPairLinkMember(GetCharacterPairLink(), character);
}

void AdjustUserMovementStat(ObjectBase* character, float amount, bool set) {
  if (auto* game = CastObject<GameCharacter>(character)) game->AdjustMovementStat(amount, set);
}

void SetUserTickHookEnabled(ObjectBase* character, bool on) {
  if (auto* game = CastObject<GameCharacter>(character)) game->TickHookEnabled = on;
}

void AddUserClampedCounter(ObjectBase* character, int32_t delta) {
  if (auto* main = CastObject<PlayerCharacterMain>(character)) main->AddClampedCounter(delta);
}

// On false, out keeps what the caller had in it, so the result must be checked before the angle is
// used.
bool GetUserViewAngle(const ObjectBase* character, float& out) {
  const auto* game = CastObject<GameCharacter>(character);
  if (!game || !game->ViewComponent) return false;
  out = game->ViewComponent->ViewAngle;
  return true;
}
