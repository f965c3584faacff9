// The seat of the shipped item yard: a use walks the character onto the seat point and then the
// exit point over the seat's times, hands the player's input to the seat and makes the character
// follow it; the axis total stays strictly within the limit; entering and leaving; a passenger
// carried to the end of the ride; a dying or removed rider let go the frame it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/characters/CharacterSeatLinks.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/GameActorPartsC.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// Loads the yard and starts play before the player exists, then spawns and possesses it, so the
// player's input is on the stack before any use. The seat stays null if the yard has none, which
// the first test asserts for all of them.
struct SeatYard {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"ItemYard"};
  GameActorPartsC* seat = nullptr;
  GameCharacter* player = nullptr;
  SeatYard() {
    game.BeginPlay();
    game.test.world().ForEachActor([&](Actor* actor) {
      if (auto* found = CastObject<GameActorPartsC>(actor)) seat = found;
    });
    player = game.test.SpawnAt<GameCharacter>(Vector3(-400, 250, 100));
    game.control->Possess(player);
  }
  // The phases OnSeated was raised with, in order.
  std::vector<int32_t> Phases(const char* event = "OnSeated") const {
    std::vector<int32_t> phases;
    for (const ScriptEventRecord& record : GetScriptEventLog(seat).Entries()) {
      // Records of other events or other objects, and those too short to hold a phase, are skipped
      // instead of failing the test.
      if (record.eventName != NameValue(event) || record.object.Get() != seat || record.parameters.size() < 4) continue;
      int32_t phase = 0;
      std::memcpy(&phase, record.parameters.data(), sizeof(phase));
      phases.push_back(phase);
    }
    return phases;
  }
  bool SeatHasInput() const {
    const std::vector<InputComponent*> stack = game.control->GetInputStack();
    for (InputComponent* input : stack)
      if (input->GetOwner() == seat) return true;
    return false;
  }
  // Looks for the very component the character names as its pawn input, whereas SeatHasInput
  // accepts any input component the seat owns.
  bool RiderHasInput() const {
    const std::vector<InputComponent*> stack = game.control->GetInputStack();
    return std::find(stack.begin(), stack.end(), player->GetPawnInputComponent()) != stack.end();
  }
  // A use, then the moves played out.
  void Seat() {
    // Two seconds cover both moves, 0.5 s and 1.0 s, with 0.5 s to spare. Callers therefore start
    // with the rider at the exit point, phase 4 raised and the input with the seat.
    seat->ActivateWithDelay(player);
    game.test.Tick(0.1f, 20);
  }
};

TEST(Seat, AUseMovesTheRiderOntoTheSeatOverTheSeatTimesAndHandsTheInputToTheSeat) {
  SeatYard y;
  ASSERT_TRUE(y.seat) << "the item yard places a seat";
  ASSERT_TRUE(y.RiderHasInput());
  EXPECT_FALSE(y.SeatHasInput()) << "bound at start of play, then given back";
  y.seat->ActivateWithDelay(y.player);
  EXPECT_EQ(y.seat->Rider.Get(), y.player);
  EXPECT_EQ(y.player->FollowedActor.Get(), y.seat);
  EXPECT_FALSE(y.player->InputGateA);
  EXPECT_EQ(y.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Custom);
  EXPECT_FALSE(y.RiderHasInput());
  // Phase 1 is raised inside the use itself; no frame has run yet.
  EXPECT_EQ(y.Phases(), (std::vector<int32_t>{1}));
  // MoveTime 0.5 to the seat point, then SeatTime 1.0 to the exit point.
  y.game.test.Tick(0.1f, 4);
  EXPECT_EQ(y.Phases(), (std::vector<int32_t>{1})) << "0.4 s: still on the way";
  y.game.test.Tick(0.1f, 2);
  EXPECT_EQ(y.Phases(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_NEAR((y.player->GetLocation() - y.seat->SeatPoint->GetWorldLocation()).Length(), 0.0f, 5.0f)
      << "the second move has just begun";
  // This makes 1.4 s since the use, just short of 0.5 + 1.0. The three frames after the check
  // bring it to 1.7 s, clear of the boundary.
  y.game.test.Tick(0.1f, 8);
  EXPECT_EQ(y.Phases().size(), 3u) << "1.0 s of the second move not over yet";
  y.game.test.Tick(0.1f, 3);
  EXPECT_EQ(y.Phases(), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_NEAR((y.player->GetLocation() - y.seat->ExitPoint->GetWorldLocation()).Length(), 0.0f, 1.0f);
  EXPECT_TRUE(y.SeatHasInput());
  EXPECT_EQ(y.player->FollowedActor.Get(), y.seat);
  // One rider at a time.
  auto* other = y.game.test.SpawnAt<GameCharacter>(Vector3(-400, 300, 100));
  y.seat->ActivateWithDelay(other);
  EXPECT_EQ(y.seat->Rider.Get(), y.player);
}

TEST(Seat, TheAxisTotalStaysStrictlyWithinTheLimit) {
  SeatYard y;
  EXPECT_FALSE(y.seat->AxisInput(0, 1.0f)) << "no rider";
  y.Seat();
  struct Case { float value; bool accepted; float total; };
  // The cases share one running total, so their order matters. A single step to 20 or -20 is
  // refused. After 19.5 is taken, another 0.5 would make exactly 20 and is refused with the total
  // unchanged; -39 then gives -19.5, from where -0.5 would make -20.
  const Case cases[] = {{20.0f, false, 0.0f}, {-20.0f, false, 0.0f}, {19.5f, true, 19.5f},
                        {0.5f, false, 19.5f}, {-39.0f, true, -19.5f}, {-0.5f, false, -19.5f}};
  for (const Case& c : cases) {
    EXPECT_EQ(y.seat->AxisInput(1, c.value), c.accepted) << c.value;
    EXPECT_FLOAT_EQ(y.seat->AxisTotal, c.total) << c.value;
  }
  // Each use clears the total.
  y.seat->ReleaseRider();
  // A seat that still has a rider does not take another, so the field must be empty before the
  // second use.
  y.seat->Rider = nullptr;
  y.Seat();
  // The total stood at -19.5 after the last case, so 0 shows that the new use reset it.
  EXPECT_EQ(y.seat->AxisTotal, 0.0f);
}

TEST(Seat, EnteringThenLeavingGivesTheRiderBackItsInputAndWalking) {
  SeatYard y;
  y.Seat();
  // The same call enters and leaves: with the rider waiting at the exit point it sits down and
  // raises phase 5, and the next call lets it go with phase 6.
  y.seat->SeatAction();
  EXPECT_EQ(y.seat->Occupied, 1);
  EXPECT_FALSE(y.SeatHasInput());
  EXPECT_EQ(y.Phases().back(), 5);
  // 1.2 s outlasts the 1.0 s move, so the check below sees the rider at rest.
  y.game.test.Tick(0.1f, 12);  // SeatTime back onto the seat point
  EXPECT_NEAR((y.player->GetLocation() - y.seat->SeatPoint->GetWorldLocation()).Length(), 0.0f, 1.0f)
      << "kept on the seat point while it sits";
  y.seat->SeatAction();
  EXPECT_EQ(y.seat->Occupied, 0);
  EXPECT_EQ(y.Phases().back(), 6);
  EXPECT_FALSE(y.seat->Rider);
  EXPECT_FALSE(y.player->FollowedActor);
  EXPECT_TRUE(y.player->InputGateA);
  EXPECT_TRUE(y.RiderHasInput());
  EXPECT_EQ(y.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Walking);
  EXPECT_FALSE(y.seat->StateComponent->Activated) << "released for the next use";
  y.seat->OnLeaveSeat();  // no rider: only the byte
  EXPECT_EQ(y.seat->Occupied, 0);
}

TEST(Seat, APassengerIsCarriedOntoTheSeatAndTheRideEndsWithTheRiderReleased) {
  SeatYard y;
  y.Seat();
  auto* passenger = y.game.test.SpawnAt<GameCharacter>(Vector3(-300, 400, 100));
  // The ride takes the input away from the seat at once and raises its first step before any frame
  // runs.
  y.seat->OnPassengerArrives(passenger);
  EXPECT_EQ(y.seat->Passenger.Get(), passenger);
  EXPECT_FALSE(y.SeatHasInput());
  EXPECT_FALSE(y.seat->StateComponent->FlagState) << "not usable during the ride";
  EXPECT_EQ(y.Phases("OnPassengerStep"), (std::vector<int32_t>{1}));
  y.game.test.Tick(0.1f, 11);  // rate 1.0 to the exit point
  // Steps 2 and 3 come together once the passenger has arrived, since the rider's part of the ride
  // starts there.
  EXPECT_EQ(y.Phases("OnPassengerStep"), (std::vector<int32_t>{1, 2, 3}));
  y.game.test.Tick(0.1f, 9);  // the rider's share of PassengerTime 1.5
  // Step 4 comes well before another 1.5 s have passed, because the rider gets only part of
  // PassengerTime. It ends the ride: both riders are cleared, the input returns and the seat is
  // usable again.
  EXPECT_EQ(y.Phases("OnPassengerStep"), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_FALSE(y.seat->Rider);
  EXPECT_FALSE(y.seat->Passenger);
  EXPECT_TRUE(y.RiderHasInput());
  EXPECT_TRUE(y.seat->StateComponent->FlagState);
}

TEST(Seat, ACharacterReachingTheSeatItFollowsRidesAlongAndADyingRiderReleasesTheSeat) {
  {
    SeatYard y;
    y.Seat();
    EXPECT_FALSE(y.seat->Passenger) << "the rider itself is no passenger";
    auto* passenger = y.game.test.SpawnAt<GameCharacter>(y.seat->GetLocation() + Vector3(600, 0, 0));
    // Nothing calls OnPassengerArrives here; following the seat and being within reach is enough
    // for the seat's own frame step to start the ride.
    passenger->SetFollowedActor(y.seat);
    y.game.test.Tick(0.1f);
    EXPECT_FALSE(y.seat->Passenger) << "not within reach yet";
    // Ten units inside the reach, set directly so that the test does not depend on how the
    // character would walk there.
    passenger->SetLocation(y.seat->GetLocation() + Vector3(kSeatReach - 10.0f, 0, 0));
    y.game.test.Tick(0.1f);
    EXPECT_EQ(y.seat->Passenger.Get(), passenger);
    EXPECT_EQ(y.Phases("OnPassengerStep"), (std::vector<int32_t>{1}));
  }
  // A fresh yard, as the seat of the first one is in the middle of a ride.
  SeatYard y;
  y.Seat();
  y.player->RunDeath();  // no frame yet: the death itself lets the seat go
  EXPECT_TRUE(y.seat->StateComponent->FlagState);
  EXPECT_FALSE(y.player->FollowedActor);
  EXPECT_EQ(y.player->GetCharacterMovement()->GetMovementMode(), MovementMode::Walking);
}

TEST(Seat, ADyingOrRemovedRiderIsLetGoThatFrame) {
  for (const bool removed : {false, true}) {
    SeatYard y;
    y.Seat();
    // Sitting sets Occupied to 1, so the 0 expected below is a real change.
    y.seat->SeatAction();  // sitting
    if (removed)
      y.player->Destroy();
    else
      y.player->Health = 0.0f;
    // Health was written directly, without RunDeath, so in the dying case the seat has to notice
    // it during this frame.
    y.game.test.Tick(0.1f);
    // Read this way so that a rider merely on its way out does not pass for a cleared field.
    EXPECT_FALSE(y.seat->Rider.GetEvenIfDestroying()) << removed;
    EXPECT_EQ(y.seat->Occupied, 0) << removed;
    EXPECT_FALSE(y.SeatHasInput()) << removed;
    // The player pointer must not be read once the character has been removed, so only the dying
    // one is checked.
    if (!removed) {
      EXPECT_FALSE(y.player->FollowedActor);
    }
  }
}

}  // namespace
