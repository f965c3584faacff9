/*
 * Seats a rider through a chain of timed moves, passes axis input on to that rider, places a
 * passenger beside the seat and restores the rider's normal state at the end. ActivateWithDelay
 * starts the chain that goes on in OnArrivalStart and OnRiderSeated; Mount places the rider at
 * once instead. OnPassengerArrives starts a second chain through OnPassengerPlaced to
 * OnRideFinished. The steps share Rider, Passenger and Occupied, and report progress as numbered
 * stages in OnSeated and OnPassengerStep. Tick lets go of a rider who has died or disappeared.
 */
#include "game/library/GameActorPartsC.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/InputBindingHelpers.h"
#include "game/state/GlobalAcceptFilter.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

namespace {

// Names of the methods that take over when a move ends. They must match the names registered in
// the describe block below, so renaming a step means changing both.
constexpr char kArrivalStart[] = "OnArrivalStart";
constexpr char kRiderSeated[] = "OnRiderSeated";
constexpr char kPassengerPlaced[] = "OnPassengerPlaced";
constexpr char kRideFinished[] = "OnRideFinished";

// The rider's movement stopped and switched to the mode; nothing for a non-character.
void SetRiderMovement(Actor* rider, MovementMode mode) {
  auto* character = CastObject<Character>(rider);
  CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr;
  if (!movement) return;
  // Stopped before the mode changes, so that old velocity is not carried into the new mode.
  movement->StopMovementImmediately();
  movement->SetMovementMode(mode);
}

// Switches the actor's shape components only; other components are left alone, and a null actor is
// ignored.
void SetCollisionOf(Actor* actor, bool enabled) {
  if (!actor) return;
  for (ActorComponent* component : actor->GetComponents())
    if (auto* shape = CastObject<ShapeComponent>(component)) shape->SetCollisionEnabled(enabled);
}

}  // namespace

GameActorPartsC::GameActorPartsC() {
  primaryTick.canEverTick = true;
  SeatBase = CreateDefaultSubobject<SphereComponent>(NameValue("SeatBase"));
  // The seat's parts hang on StateComponent, which must therefore exist before this constructor
  // body runs.
  SeatBase->AttachInConstructor(StateComponent);
  SeatPoint = CreateDefaultSubobject<PlainRoot>(NameValue("SeatPoint"));
  SeatPoint->AttachInConstructor(StateComponent);
  ExitPoint = CreateDefaultSubobject<PlainRoot>(NameValue("ExitPoint"));
  ExitPoint->AttachInConstructor(StateComponent);
  StateComponent->ComponentLabelText = DisplayText(WideText(kLabel));
  StateComponent->FlagState = false;
  StateComponent->ComponentName = SeatName();
  StateComponent->ComponentFlagB = false;
  tags.Add(SeatName());
}

::PlayerControl* GameActorPartsC::Control() const {
  World* world = GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

void GameActorPartsC::TakeInput() {
  if (::PlayerControl* control = Control()) control->EnableInputFor(this);
}

void GameActorPartsC::GiveInputBack() {
  if (::PlayerControl* control = Control()) control->DisableInputFor(this);
}

// The rider's own input on or off the player's stack (a possessed pawn's input component).
void GameActorPartsC::SetRiderInput(bool enabled) {
  auto* pawn = CastObject<Pawn>(Rider.Get());
  ::PlayerControl* control = Control();
  InputComponent* input = pawn ? pawn->GetPawnInputComponent() : nullptr;
  if (!control || !input) return;
  // Popped even when enabling, so the component is not on the stack twice and ends up on top.
  control->PopInputComponent(input);
  if (enabled) control->PushInputComponent(input);
}

void GameActorPartsC::SetMainPlayerState(int32_t value) {
  // Goes to the local player's controlled character, which need not be the rider.
  if (::PlayerControl* control = Control()) SetGameCharacterState(control->GetControlledCharacter(), value);
}

void GameActorPartsC::RefreshFlagLater() {
  World* world = GetWorld();
  if (!world) return;
  // The handle is not kept, so nothing here can cancel the timer; the weak binding covers a seat
  // destroyed before it fires.
  TimerHandle handle;
  world->GetTimerService().StartTimer(
      handle, TimerCallable::Weak(this, &GameActorPartsC::RefreshFlagNow), kReuseDelay, false, -1.0f);
}

void GameActorPartsC::RefreshFlagNow() {
  if (StateComponent) StateComponent->RefreshComponentFlag();
}

// Events that use this carry null when the rider is not the main player character, so a null there
// does not mean an empty seat.
ObjectBase* GameActorPartsC::RiderIfMain() const {
  Actor* rider = Rider.Get();
  return IsPlayerCharacterMainObject(rider) ? rider : nullptr;
}

void GameActorPartsC::OnStartPlay() {
  Super::OnStartPlay();
  SetTickEnabled(false);  // until a use
  // Bound once to the seat's own input component; the input goes back at once, so only a seated
  // player drives the seat.
  ::PlayerControl* control = Control();
  // Without a local player control at this moment the seat gets no input bindings, as they are
  // made only here.
  if (!control) return;
  if (InputComponent* input = control->EnableInputFor(this)) {
    BindAxisByFunctionName(input, NameValue("MoveForward"), this, NameValue("ForwardAxis"));
    BindAxisByFunctionName(input, NameValue("MoveRight"), this, NameValue("RightAxis"));
    BindAxisByFunctionName(input, NameValue("Turn"), this, NameValue("TurnAxis"));
    BindActionByFunctionName(input, NameValue("Jump"), InputEvent::Pressed, this, NameValue("SeatAction"));
  }
  control->DisableInputFor(this);
}

void GameActorPartsC::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<GameActorPartsC> self(this);
  Super::ActivateWithDelay(instigator);
  // The base call may destroy the seat, hence the weak pointer. A seat that already has a rider
  // ignores further uses until Rider is cleared.
  if (!self || Rider) return;
  Actor* c = CastObject<Actor>(instigator);
  if (!c) return;
  SetTickEnabled(true);
  Rider = c;
  StopGameCharacterAction(c);
  AxisTotal = 0.0f;
  SetMainPlayerState(1);
  SetGameCharacterFollowed(c, this);
  SetGameCharacterInputState(c, false);
  SetRiderMovement(c, MovementMode::Custom);
  // Reads Rider, so it has to come after the assignment above.
  SetRiderInput(false);
  // First leg of the chain: to the seat point in MoveTime, after which OnArrivalStart starts the
  // second leg to the exit point.
  MoveActorWithArrivalCall(this, NameValue(kArrivalStart), c, SeatPoint->GetWorldTransform(), MoveTime, kMoveCurve);
  OnSeated.Raise(this, 1, RiderIfMain());
}

void GameActorPartsC::Mount(ObjectBase* rider, bool hideRider, bool keepInput) {
  Actor* actor = CastObject<Actor>(rider);
  // Another kind of actor is still moved and followed below, but leaves Rider null, so the later
  // steps do not treat it as the rider.
  Rider = IsPlayerCharacterBaseObject(actor) ? actor : nullptr;
  if (Rider) SetTickEnabled(true);
  AxisTotal = 0.0f;
  SetMainPlayerState(1);
  if (!actor) return;
  SetGameCharacterFollowed(actor, this);
  if (hideRider) SetGameCharacterInputState(actor, false);
  SetRiderMovement(actor, MovementMode::Custom);
  SetRiderInput(false);
  InputToSeat = keepInput ? 0 : 1;
  if (hideRider) actor->SetHidden(true);
  if (!keepInput) TakeInput();
  OnSeated.Raise(this, 1, actor);
  // A move time of 0 and no arrival name: the chain of timed steps is skipped, and stage 3 follows
  // stage 1 directly.
  MoveActorWithArrivalCall(this, NameValue(), actor, ExitPoint->GetWorldTransform(), 0.0f, kMoveCurve);
  OnSeated.Raise(this, 3, actor);
}

// The first flag goes straight to SetHidden, so true hides the rider. Passing false for takeInput
// only clears InputToSeat; input the seat already holds is not given back.
void GameActorPartsC::SetRiderShown(bool hidden, bool takeInput) {
  InputToSeat = takeInput ? 1 : 0;
  if (Actor* rider = Rider.Get()) rider->SetHidden(hidden);
  if (takeInput) TakeInput();
}

void GameActorPartsC::OnArrivalStart() {
  OnSeated.Raise(this, 2, RiderIfMain());
  if (Actor* rider = Rider.Get())
    MoveActorWithArrivalCall(this, NameValue(kRiderSeated), rider, ExitPoint->GetWorldTransform(), SeatTime,
                             kMoveCurve);
  // Stage 3 is raised as the second leg begins, not when it ends; stage 4 marks the arrival.
  OnSeated.Raise(this, 3, RiderIfMain());
  ShowScreenMessage(0xFFFFFFFFu, WideText(u"Seat: rider arriving"));
}

void GameActorPartsC::OnRiderSeated() {
  Actor* rider = Rider.Get();
  // A rider removed during the move ends the chain here, and Tick does the clearing up.
  if (!rider) return;
  SetGameCharacterFlagBitTo(rider, 1, false);
  OnSeated.Raise(this, 4, RiderIfMain());
  // Occupied is not set by this step, so the first seat action after it leads to OnEnterSeat
  // rather than OnLeaveSeat.
  if (InputToSeat) TakeInput();
  SetGameCharacterFollowed(rider, this);
  TellNpcControllersOfCharacter(this, rider, rider->GetLocation());
}

void GameActorPartsC::OnPassengerArrives(ObjectBase* passenger) {
  GiveInputBack();
  SetGameCharacterRiding(Rider.Get(), false);
  SetActorComponentFlag(this, false);
  Passenger = CastObject<Actor>(passenger);
  // Stage 1 is raised with the object as given, even if it is not an actor; in that case the
  // sequence stops just below.
  OnPassengerStep.Raise(this, 1, RiderIfMain(), passenger);
  Actor* carried = Passenger.Get();
  if (!carried) return;
  // Turned off before the move, so the passenger's shapes do not collide on the way to the seat.
  SetCollisionOf(carried, false);
  // Our choice for the passenger's first placement: the exit point's location, its own rotation.
  const Transform target(carried->GetRotation(), ExitPoint->GetWorldLocation());
  MoveActorWithArrivalCall(this, NameValue(kPassengerPlaced), carried, target, 1.0f, kMoveCurve);
}

void GameActorPartsC::OnPassengerPlaced() {
  OnPassengerStep.Raise(this, 2, RiderIfMain(), Passenger.Get());
  OnPassengerStep.Raise(this, 3, RiderIfMain(), Passenger.Get());
  const Transform& seat = SeatPoint->GetWorldTransform();
  const Quaternion turned = GetRotation().ToQuaternion() * seat.rotation;
  // The rider is placed along the turned forward axis and the passenger along the right axis, each
  // by its own offset from the seat point.
  const Vector3 forward = turned.RotateVector(Vector3(1.0f, 0.0f, 0.0f));
  const Vector3 right = turned.RotateVector(Vector3(0.0f, 1.0f, 0.0f));
  // Only the rider's move names a next step, so the ride finishes when the rider arrives, whatever
  // the passenger's move is doing.
  if (Actor* rider = Rider.Get())
    MoveActorWithArrivalCall(this, NameValue(kRideFinished), rider,
                             Transform(turned, seat.translation + forward * RiderOffset),
                             PassengerTime * kRiderTimeFactor, kMoveCurve);
  if (Actor* carried = Passenger.Get())
    MoveActorWithArrivalCall(this, NameValue(), carried, Transform(turned, seat.translation + right * PassengerOffset),
                             PassengerTime, kMoveCurve);
}

void GameActorPartsC::OnRideFinished() {
  SetCollisionOf(Passenger.Get(), false);
  OnPassengerStep.Raise(this, 4, RiderIfMain(), Passenger.Get());
  // Must run before Rider is cleared, because it restores the rider through that reference.
  ReleaseRider();
  Passenger = nullptr;
  Rider = nullptr;
  SetTickEnabled(false);
}

// Frees the seat and gives the input back even when the rider is gone; the rest needs a living
// reference. Rider itself stays set, and OnRideFinished clears it afterwards.
void GameActorPartsC::ReleaseRider() {
  // The state component is let go with the rider, so the seat can be used again.
  if (StateComponent) StateComponent->Release();
  SetActorComponentFlag(this, true);
  GiveInputBack();
  Actor* rider = Rider.Get();
  if (!rider) return;
  SetGameCharacterFlagBitTo(rider, 1, true);
  SetRiderMovement(rider, MovementMode::Walking);
  SetGameCharacterInputState(rider, true);
  SetRiderInput(true);
  SetMainPlayerState(0);
  SetGameCharacterFollowed(rider, nullptr);
}

void GameActorPartsC::OnLeaveSeat() {
  Actor* rider = Rider.Get();
  if (rider && Occupied) {
    SetGameCharacterRiding(rider, false);
    SetGameCharacterFlagBitTo(rider, 1, true);
    OnSeated.Raise(this, 6, RiderIfMain());
    SetRiderMovement(rider, MovementMode::Walking);
    SetGameCharacterInputState(rider, true);
    GiveInputBack();
    SetRiderInput(true);
    SetMainPlayerState(0);
    SetGameCharacterFollowed(rider, nullptr);
    // Cleared only now, since RiderIfMain and SetRiderInput above read it.
    Rider = nullptr;
    SetTickEnabled(false);
    if (StateComponent) StateComponent->Release();
    RefreshFlagLater();
  }
  // Also cleared when there was no rider to let go.
  Occupied = 0;
}

void GameActorPartsC::OnEnterSeat() {
  Actor* rider = Rider.Get();
  Occupied = 1;
  SetGameCharacterRiding(rider, true);
  GiveInputBack();
  SetGameCharacterFlagBitTo(rider, 1, true);
  // Our choice: entering moves the rider back from the exit point onto the seat point.
  if (rider) MoveActorWithArrivalCall(this, NameValue(), rider, SeatPoint->GetWorldTransform(), SeatTime, kMoveCurve);
  OnSeated.Raise(this, 5, RiderIfMain());
}

bool GameActorPartsC::AxisInput(int32_t axis, float value) {
  Actor* rider = Rider.Get();
  const float scale = rider ? GetGameCharacterSpeedScaled(rider) : 1.0f;
  const float v = value * scale;
  // The running total must stay strictly inside the limit on both sides. With a limit of 10 and a
  // total of 8, a scaled input of 1.5 passes and one of 2 is refused, leaving the total as it was.
  const bool accepted = -AxisLimit < v + AxisTotal && v + AxisTotal < AxisLimit;
  if (!rider || !accepted) return false;
  // The character receives the unscaled value while the total counts the scaled one: an input of
  // 0.5 at scale 2 applies 0.5 and adds 1. The test for 0 avoids a division by zero.
  ApplyGameCharacterAxis(rider, axis, scale != 0.0f ? v / scale : value);
  AxisTotal += v;
  return true;
}

// One button both ways: an occupied seat is left, a waiting rider enters, and an empty seat
// ignores it.
void GameActorPartsC::SeatAction() {
  if (Occupied)
    OnLeaveSeat();
  else if (Rider)
    OnEnterSeat();
}

void GameActorPartsC::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  // Ticks run only while the seat has had a rider since its last release.
  Actor* rider = Rider.Get();
  const bool living = rider && !IsGameCharacterDead(rider);
  // Our reading of the update: a living rider the global filter leaves alone stays on the seat
  // point while it sits; a dead, removed or filtered rider is let go this frame.
  if (living && !IsAcceptedByGlobalFilter(rider)) {
    // Held in place only while occupied, so the timed moves before that are not overridden.
    if (Occupied) rider->SetLocation(SeatPoint->GetWorldLocation());
    return;
  }
  // Stages 3 and 4 are raised on this path even if the rider had already passed them; stage 6
  // follows only for an occupied seat.
  OnSeated.Raise(this, 3, RiderIfMain());
  OnSeated.Raise(this, 4, RiderIfMain());
  SetGameCharacterFlagBitTo(rider, 1, true);
  if (Occupied) {
    SetGameCharacterRiding(rider, false);
    OnSeated.Raise(this, 6, RiderIfMain());
    SetGameCharacterFollowed(rider, nullptr);
    RefreshFlagLater();
    Occupied = 0;
  } else {
    SetGameCharacterFollowed(rider, nullptr);
    SetGameCharacterState(rider, 0);
    SetActorComponentFlag(this, true);
  }
  GiveInputBack();
  SetMainPlayerState(0);
  Rider = nullptr;
  // With ticking off, the release above runs once for each lost rider and not on every frame.
  SetTickEnabled(false);
  if (StateComponent) StateComponent->Release();
}

GW_DESCRIBE_CLASS(GameActorPartsC, d) {
  d.Member("MoveTime", &GameActorPartsC::MoveTime)
      .Member("SeatTime", &GameActorPartsC::SeatTime)
      .Member("PassengerTime", &GameActorPartsC::PassengerTime)
      .Member("InputToSeat", &GameActorPartsC::InputToSeat);
  // The input bindings made in OnStartPlay look functions up by these names, so ForwardAxis,
  // RightAxis, TurnAxis and SeatAction must stay registered as spelled there.
  d.Function("Mount", &GameActorPartsC::Mount, {"Rider", "HideRider", "KeepInput"})
      .Function("SetRiderShown", &GameActorPartsC::SetRiderShown, {"Hidden", "TakeInput"})
      .Function("OnArrivalStart", &GameActorPartsC::OnArrivalStart, {})
      .Function("OnRiderSeated", &GameActorPartsC::OnRiderSeated, {})
      .Function("OnPassengerArrives", &GameActorPartsC::OnPassengerArrives, {"Passenger"})
      .Function("OnPassengerPlaced", &GameActorPartsC::OnPassengerPlaced, {})
      .Function("OnRideFinished", &GameActorPartsC::OnRideFinished, {})
      .Function("ReleaseRider", &GameActorPartsC::ReleaseRider, {})
      .Function("OnLeaveSeat", &GameActorPartsC::OnLeaveSeat, {})
      .Function("OnEnterSeat", &GameActorPartsC::OnEnterSeat, {})
      .Function("ForwardAxis", &GameActorPartsC::ForwardAxis, {"Value"})
      .Function("RightAxis", &GameActorPartsC::RightAxis, {"Value"})
      .Function("TurnAxis", &GameActorPartsC::TurnAxis, {"Value"})
      .Function("SeatAction", &GameActorPartsC::SeatAction, {});
  d.Event(GameActorPartsC::OnSeated).Event(GameActorPartsC::OnPassengerStep);
}
