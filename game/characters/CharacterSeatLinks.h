#pragma once
// What a character tells the seat (GameActorPartsC) it follows. Reaching: a character that
// follows a seat someone else rides is carried onto it as the passenger once it comes within
// kSeatReach of the seat (our reading of reaching the followed actor). Dying: a rider that dies
// lets the seat go at once (ReleaseRider), before anything else of its death runs.
class GameCharacter;

inline constexpr float kSeatReach = 150.0f;  // our choice

void TellFollowedSeatOfArrival(GameCharacter& character);
void TellFollowedSeatOfDeath(GameCharacter& character);
