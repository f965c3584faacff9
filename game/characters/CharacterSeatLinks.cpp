/*
 * Passes a character's arrival or death on to the seat it follows, after checking who rides that
 * seat now.
 */
#include "game/characters/CharacterSeatLinks.h"

#include "game/characters/GameCharacter.h"
#include "game/library/GameActorPartsC.h"
#include "runtime/object/Objects.h"

void TellFollowedSeatOfArrival(GameCharacter& character) {
  auto* seat = CastObject<GameActorPartsC>(character.FollowedActor.Get());
  if (!seat || seat->Passenger) return;
  const Actor* rider = seat->Rider.Get();
  if (!rider || rider == &character) return;
  // Both sides are squared to spare a root: the limit is 22500, and a character exactly 150 away
  // still arrives.
  if (Vector3::DistanceSquared(character.GetLocation(), seat->GetLocation()) > kSeatReach * kSeatReach) return;
  seat->OnPassengerArrives(&character);
}

void TellFollowedSeatOfDeath(GameCharacter& character) {
  auto* seat = CastObject<GameActorPartsC>(character.FollowedActor.Get());
  if (seat && seat->Rider.Get() == &character) seat->ReleaseRider();
}
