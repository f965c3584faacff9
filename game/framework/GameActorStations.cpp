/*
 * Runs five kinds of placed actor: a spinner with a second turning part, a station that takes in
 * the player or a dropped object, a trigger that places and drives that station, a two-mode
 * switch, and a board drawn on with a cursor. The trigger finds its station at the start of play
 * and calls it directly; the mode switch reaches its linked actors, and the board the player's
 * character, by function name. Overlaps, input bindings and activations mostly set flags and
 * timers, which the Tick methods then act on frame by frame. The descriptions at the end register
 * members, functions and events by name.
 */
#include "game/framework/GameActorStations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/base/NamedBindingListReflection.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HoldableActor.h"
#include "game/state/TunedComponentC.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/ActorControlHooks.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/platform/Random.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Null when the actor has no world or the world has no local player; callers treat both as "no
// player" and skip that part of their work.
PlayerControl* FirstLocalControl(const Actor* actor) {
  World* world = actor->GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

// A mutable material in the slot: the slot's own, or one made from it and put in the slot.
MaterialVariant* MutableSlotMaterial(SkeletalMeshComponent* mesh, int32_t slot, ObjectBase* owner) {
  // A slot that already holds a mutable material is returned as it is, so repeated calls keep
  // writing to the same one. Otherwise the slot is changed for good, and the caller still has to
  // check the result for null.
  if (auto* material = CastObject<MutableMaterial>(mesh->GetMaterial(slot))) return material;
  MaterialVariant* made = MaterialVariant::CreateMutable(CastObject<MaterialVariant>(mesh->GetMaterial(slot)), owner);
  mesh->SetMaterial(slot, made);
  return made;
}

// The share t is not limited here, so the caller must keep it within 0 to 1. From 0 to 100 with t
// 0.25 gives 25.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// The fades' values, each on the board's materials of its kind.
void ApplyComponentFade(ObjectBase* object, float value) {
  // Called back with a plain object, so the cast comes first. The parameter name is read on each
  // call, which means a running fade writes to whichever name was stored last. Materials that are
  // gone are skipped.
  auto* board = CastObject<DrawingBoardActor>(object);
  if (!board) return;
  for (const WeakObjectPtr<MaterialVariant>& each : board->FadeMaterials)
    if (MaterialVariant* material = each.Get()) material->SetNamedScalar(board->FadeParameterName, value);
}

// The single-material counterpart of the fade above. It does nothing once the object is no board
// or the target material is gone.
void ApplyMaterialFade(ObjectBase* object, float value) {
  auto* board = CastObject<DrawingBoardActor>(object);
  if (MaterialVariant* material = board ? board->FadeMaterialTarget.Get() : nullptr)
    material->SetNamedScalar(board->FadeParameterName, value);
}

}  // namespace

// --- SpinnerPartActor

SpinnerPartActor::SpinnerPartActor() {
  TargetSpinRate = 400.0f;
  OnTime = 5.0f;
  OffTime = 2.0f;
  // The part hangs from the root that the base class has already made, so its yaw in Spin is
  // relative to that root.
  SpinningPart = CreateDefaultSubobject<PlainRoot>(NameValue("SpinningPart"));
  SpinningPart->AttachInConstructor(GetRootComponent());
}

// The active flag is the only switch for the part's own turning; Spin reads it on each step.
void SpinnerPartActor::SetPartMoving(bool moving) { SpinningPart->SetActive(moving); }

// The base spins first, whether or not the part is active. The part then adds the same degrees to
// its own relative yaw, wrapped so that it stays within half a turn: 170 plus 20 becomes -170
// instead of growing without end.
void SpinnerPartActor::Spin(float degrees) {
  SpinnerActor::Spin(degrees);
  if (!SpinningPart->IsActive()) return;
  Rotation rotation = SpinningPart->GetRelativeRotation();
  rotation.yaw = Rotation::NormalizeAxis(rotation.yaw + degrees);
  SpinningPart->SetRelativeRotation(rotation);
}

// --- EntryStationActor

EntryStationActor::EntryStationActor() {
  primaryTick.canEverTick = true;
  // The root has to be assigned before the trigger and the image part are attached, since both
  // attach to GetRootComponent().
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("EntryRoot")));
  EntryTrigger = CreateDefaultSubobject<BoxVolume>(NameValue("EntryTrigger"));
  EntryTrigger->AttachInConstructor(GetRootComponent());
  EntryTrigger->SetBoxExtent(Vector3(kTriggerExtent, kTriggerExtent, kTriggerExtent));
  ImagePart = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("ImagePart"));
  ImagePart->AttachInConstructor(GetRootComponent());
}

void EntryStationActor::OnStartPlay() {
  Super::OnStartPlay();
  // A link that is already set wins over the tag. With several tagged actors the first one
  // collected is taken, and with none the link stays empty, which the placing methods and Tick
  // allow for.
  if (!LinkedActor && !LinkedActorTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, LinkedActorTag, tagged);
    if (!tagged.empty()) LinkedActor = tagged.front();
  }
  // The check keeps a second start of play from binding twice, which would handle each overlap
  // twice.
  if (!entryBinding_.IsValid()) entryBinding_ = AddWeakMember(EntryTrigger->onBeginOverlap, this, &EntryStationActor::OnEntryOverlap);
}

void EntryStationActor::OnEndPlay(EndPlayReason reason) {
  // A leave still waiting is dropped here, so FinishLeave does not destroy the kept object or show
  // its message after play has ended for the station.
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(LeaveTimer);
  Super::OnEndPlay(reason);
}

// Two things are accepted: the first local player's pawn, unless it is of ExcludedClass, and a
// holdable object. Without a local player EnteredCharacter is null and cannot equal other, which
// is known to be set, so only the holdable path is left.
void EntryStationActor::OnEntryOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!EntryEnabled || !other) return;
  PlayerControl* control = FirstLocalControl(this);
  EnteredCharacter = control ? control->GetPawn() : nullptr;
  ObjectBase* entered = other;
  if (other == EnteredCharacter.Get() && !(ExcludedClass && other->IsA(ExcludedClass))) {
    BeginEntry(other);
    // Handlers get the address of the entered pointer as their parameter block. They run before
    // the controlled mode is left, so they still see ControlledMode as it was on entry.
    BroadcastNamedBindings(EntryHandlers, &entered);
    if (ControlledMode) LeaveControlledMode();
    return;
  }
  auto* holdable = CastObject<HoldableActor>(other);
  // An object still in the player's hand is passed over; it counts only when it overlaps after
  // being let go, and while it is Usable.
  if (holdable && !holdable->IsHeldByPlayer() && holdable->Usable) {
    AcceptHoldable(holdable);
    BroadcastNamedBindings(EntryHandlers, &entered);
  }
}

void EntryStationActor::BeginEntry(Actor* character) {
  // Stored before the event so its handlers can read it. Tick overwrites the value with the local
  // player's pawn on the next frame.
  EnteredCharacter = character;
  EnteredEvent.Raise(this, character);
}

void EntryStationActor::AcceptHoldable(HoldableActor* holdable) {
  // The station keeps only a weak pointer, but it decides the object's end: FinishLeave destroys
  // whatever is stored here.
  KeptObject = holdable;
  AcceptedEvent.Raise(this, holdable);
}

// Entering again while a leave is waiting cancels that leave, so the kept object and the image
// survive. The elapsed time restarts from zero as well.
void EntryStationActor::EnterControlledMode() {
  ControlledMode = true;
  SmoothingTime = 0.0f;
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(LeaveTimer);
}

void EntryStationActor::LeaveControlledMode() {
  // Without this check a repeated call would start the leave timer again and put off the clearing.
  // The flag drops at once, while the clearing itself follows kLeaveSeconds later in FinishLeave.
  if (!ControlledMode) return;
  ControlledMode = false;
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(LeaveTimer, TimerCallable::Weak(this, &EntryStationActor::FinishLeave), kLeaveSeconds);
}

void EntryStationActor::FinishLeave() {
  Actor* taken = KeptObject.Get();
  // The pointer is emptied before the object is destroyed, so code that runs during the
  // destruction no longer finds it in the station.
  KeptObject = nullptr;
  // The material is made on the first leave and reused afterwards. The image and the message are
  // handled even when no object was kept.
  if (!StationMaterial) StationMaterial = MutableSlotMaterial(ImagePart, 0, this);
  if (MaterialVariant* material = StationMaterial.Get()) material->ClearNamedTexture(NameValue(kImageParameter));
  if (taken) taken->Destroy();
  ShowScreenMessage(0xffffffffu, WideText(u"Entry station cleared"));
}

// A null rotation means "keep the present one", which is how PlaceLinked differs from
// PlaceLinkedAt. The location is stored even when there is no linked actor.
void EntryStationActor::PlaceLinkedPart(const Vector3& location, const Rotation* rotation) {
  StoredLocation = location;
  Actor* linked = LinkedActor.Get();
  if (!linked) return;
  if (PlacedComponent* part = linked->GetRootComponent()) {
    // The root's relative rotation is first brought into its normal range, and written back only
    // when that changes it, so an already normal rotation causes no extra placement.
    const Rotation current = part->GetRelativeRotation();
    const Rotation normalised = current.Normalized();
    if (!(normalised == current)) part->PlaceAt(part->GetRelativeLocation(), normalised);
  }
  linked->SetLocation(location);
  if (rotation) linked->SetRotation(*rotation);
}

void EntryStationActor::PlaceLinked(const Vector3& location) { PlaceLinkedPart(location, nullptr); }

void EntryStationActor::PlaceLinkedAt(const Vector3& location, const Rotation& rotation) {
  PlaceLinkedPart(location, &rotation);
}

// Follows the local pawn on each frame, then drives the linked actor while the controlled mode is
// on.
void EntryStationActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  PlayerControl* control = FirstLocalControl(this);
  EnteredCharacter = control ? control->GetPawn() : nullptr;
  // Hiding the station lasts only during the controlled mode; outside it the next frame shows the
  // station again.
  if (!ControlledMode && IsHidden()) SetHidden(false);
  Actor* linked = LinkedActor.Get();
  // Without a linked actor the time below does not run either. A missing root part or view only
  // skips the turning, and the time still counts.
  if (!linked || !ControlledMode) return;
  PlacedComponent* part = linked->GetRootComponent();
  const ViewingObject* viewing = control ? control->GetViewingObject() : nullptr;
  if (part && viewing) {
    // The linked part turns with the view, relative to the station's own turn, within the pitch.
    Rotation view = viewing->GetViewRotation();
    // Normalising must come before the clamp: a pitch of 350 means -10, and clamped as 350 it
    // would jump to the upper limit.
    view.pitch = std::clamp(Rotation::NormalizeAxis(view.pitch), kPitchMin, kPitchMax);
    const Rotation own = GetRotation();
    Rotation relative((view.pitch - own.pitch) * kViewTurnFactor, (view.yaw - own.yaw) * kViewTurnFactor, 0.0f);
    part->SetRelativeRotation(relative.Normalized());
  }
  // The controlled mode ends by itself after SmoothingValue seconds (a negative value: never).
  if (SmoothingValue < 0.0f) return;
  // With a SmoothingValue of 2 and steps of 0.5 the mode ends on the fourth step; with 0 it ends
  // on the first. EnterControlledMode sets the sum back to zero.
  SmoothingTime += deltaSeconds;
  if (SmoothingTime < SmoothingValue) return;
  SmoothingTime = 0.0f;
  LeaveControlledMode();
}

// --- StationTriggerActor

StationTriggerActor::StationTriggerActor() {
  // The state component is the root: the trigger is where it can be used.
  AssignRootComponent(StateComponent);
}

void StationTriggerActor::OnStartPlay() {
  Super::OnStartPlay();
  // Tagged actors that are not entry stations are passed over, so the tag may be shared with other
  // actors. The first station found is kept.
  if (!EntryStation && !EntryStationTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, EntryStationTag, tagged);
    for (Actor* each : tagged)
      if (auto* station = CastObject<EntryStationActor>(each)) {
        EntryStation = station;
        break;
      }
  }
  if (!beginBinding_.IsValid()) beginBinding_ = AddWeakMember(StateComponent->onBeginOverlap, this, &StationTriggerActor::OnTriggerOverlap);
  if (!endBinding_.IsValid()) endBinding_ = AddWeakMember(StateComponent->onEndOverlap, this, &StationTriggerActor::OnTriggerOverlapEnd);
}

void StationTriggerActor::OnTriggerOverlap(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Only characters are listed, each once, because one character can begin an overlap more than
  // once. A second entry would push it twice in PushCharacters.
  if (!CastObject<Character>(other)) return;
  for (const WeakObjectPtr<Actor>& each : AffectedCharacters)
    if (each.Get() == other) return;
  AffectedCharacters.Add(other);
}

void StationTriggerActor::OnTriggerOverlapEnd(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Walks from the end because RemoveAt moves the later entries down. Entries whose actor is gone
  // are cleared out on the same pass.
  for (int32_t i = AffectedCharacters.Num() - 1; i >= 0; --i)
    if (!AffectedCharacters[i].Get() || AffectedCharacters[i].Get() == other) AffectedCharacters.RemoveAt(i);
}

void StationTriggerActor::Trigger() {
  if (DestroyOnTrigger) Destroy(false, true);
  // The handlers read this block by layout: the actor first, then its first component, or null
  // when it has none. The order and types must stay in step with what the handlers take.
  struct {
    ObjectBase* Actor;
    ObjectBase* Component;
  } fired{this, GetComponents().empty() ? nullptr : GetComponents().front()};
  BroadcastNamedBindings(TriggerHandlers, &fired);
  // The station is read after the handlers have run, so a change they make to it counts. It is
  // placed before the controlled mode starts, because from then on its Tick turns the linked part
  // relative to the station's rotation.
  if (EntryStationActor* station = EntryStation.Get()) {
    if (PlacesStation) PlaceStation();
    if (EntersControlledMode) station->EnterControlledMode();
  }
  if (PushesOnTrigger) PushCharacters();
  if (ClearsMarking) SetActorComponentFlag(this, false);
}

void StationTriggerActor::PlaceStation() {
  EntryStationActor* station = EntryStation.Get();
  if (!station) return;
  station->SetLocation(GetLocation());
  station->SetRotation(StationRotation);
  // A scale of all zeros stands for "not set" and leaves the station's size alone. One part other
  // than zero is enough for the whole vector to be applied, zeros included.
  if (StationScale.x != 0.0f || StationScale.y != 0.0f || StationScale.z != 0.0f) station->SetScale(StationScale);
  // The linked location and rotation are used as they stand, not as offsets from the trigger or
  // the station.
  station->PlaceLinkedAt(LinkedLocation, LinkedRotation);
}

void StationTriggerActor::PushCharacters() {
  PushedEvent.Raise(this);
  // The loop works on a copy, because moving or notifying a character can end its overlap and
  // remove it from AffectedCharacters meanwhile. The copy is taken after the event, so changes
  // made by its handlers are included.
  const DynamicArray<WeakObjectPtr<Actor>> affected = AffectedCharacters;
  for (const WeakObjectPtr<Actor>& each : affected) {
    auto* character = CastObject<Character>(each.Get());
    if (!character) continue;
    CharacterMovementComponent* motion = character->GetCharacterMovement();
    if (!motion) continue;
    // Pushed back the way it faces, from a point ahead of it, off the ground.
    motion->SetMovementMode(MovementMode::Falling);
    character->ReceiveFloatEvent(kPushNotice);
    // The push starts ahead of the character and points along minus its facing: facing +x at the
    // origin with a distance of 50, it starts at x = 50 and points to -x.
    const Vector3 forward = character->GetForwardVector();
    motion->AddRadialPush(kPushStrength, character->GetLocation() + forward * kPushDistance, -forward, kPushRadius);
  }
}

// --- ModeSwitchActor

ModeSwitchActor::ModeSwitchActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("SwitchRoot")));
  PartA = CreateDefaultSubobject<PlainRoot>(NameValue("PartA"));
  PartA->AttachInConstructor(GetRootComponent());
  PartB = CreateDefaultSubobject<PlainRoot>(NameValue("PartB"));
  PartB->AttachInConstructor(GetRootComponent());
  StateComponent = CreateDefaultSubobject<ActorStateComponent>(NameValue("StateComponent"));
  StateComponent->AttachInConstructor(GetRootComponent());
}

// Only records the request; Tick moves the parts. Giving the same mode again also clears Done, so
// arrival is checked and the linked actors are told once more.
void ModeSwitchActor::SwitchMode(uint8_t mode) {
  Mode = mode;
  Done = false;
}

void ModeSwitchActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  if (Done) return;
  // While the countdown is positive the parts stand still. With 0.05 left and steps of 0.02, the
  // third step raises the event and the parts start moving on the fourth. Once Done is set the
  // countdown stands still too.
  if (FinishCountdown > 0.0f) {
    FinishCountdown -= deltaSeconds;
    if (FinishCountdown <= 0.0f) FinishedEvent.Raise(this);
    return;
  }
  // Mode 2 takes the second set of targets; any other value takes the first.
  const bool second = Mode == 2;
  // The cap keeps a long frame from overshooting. With a rate of 5, a 0.1 second frame covers half
  // of the way left, and a frame of 0.2 seconds or more covers all of it.
  const float t = std::min(1.0f, deltaSeconds * kBlendRate);
  const auto move = [t](PlacedComponent* part, const Vector3& target, const Rotation& targetRotation) {
    const Rotation current = part->GetRelativeRotation();
    // Normalising the difference makes the part turn the short way: from 170 to -170 the raw
    // difference is -340, which becomes 20.
    const Rotation step((targetRotation - current).Normalized() * t);
    part->PlaceAt(Lerp(part->GetRelativeLocation(), target, t), current + step);
  };
  const Vector3 targetA = (second ? TargetA2 : TargetA1) + OffsetA;
  move(PartA, targetA, second ? TurnA2 : TurnA1);
  move(PartB, (second ? TargetB2 : TargetB1) + OffsetB, second ? TurnB2 : TurnB1);
  // Each step covers a share of what is left, so a part nears its target without landing on it
  // exactly; hence a small distance counts as arrived. Only part A's location is tested, and part
  // B and both turns stop where they are at that moment.
  if ((PartA->GetRelativeLocation() - targetA).LengthSquared() >= kArrivedDistanceSquared) return;
  // Set before the linked actors are called, so that a SwitchMode call coming back from one of
  // them, which clears Done, is not overwritten.
  Done = true;
  StateComponent->SetComponentFlagBits(true);
  static const NameValue setMode("SetMode");
  // Goes over a copy, since a called actor may change the list. Actors that are gone or have no
  // function of that name are skipped.
  for (const WeakObjectPtr<Actor>& each : DynamicArray<WeakObjectPtr<Actor>>(LinkedActors)) {
    Actor* linked = each.Get();
    const FunctionDescriptor* function = linked ? FindFunctionByName(linked, setMode) : nullptr;
    if (!function) continue;
    // A fresh copy for each call: the callee gets the address of its parameter, and writing to it
    // must not change Mode or what the next actor receives.
    uint8_t mode = Mode;
    ProcessEvent(linked, function, &mode);
  }
}

// --- DrawingBoardActor

DrawingBoardActor::DrawingBoardActor() {
  primaryTick.canEverTick = true;
  // The parts form a chain of mesh, board and cursor, so scaling the mesh in Reset scales the
  // board and the cursor with it.
  BoardMesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("BoardMesh"));
  BoardMesh->AttachInConstructor(GetRootComponent());
  PaintComponent = CreateDefaultSubobject<TunedComponentC>(NameValue("PaintComponent"));
  Board = CreateDefaultSubobject<BoxVolume>(NameValue("Board"));
  Board->AttachInConstructor(BoardMesh);
  Board->SetBoxExtent(kBoardExtent);
  Board->SetCollisionProfileName(NameValue("BlockAll"));
  Cursor = CreateDefaultSubobject<PlainRoot>(NameValue("Cursor"));
  Cursor->AttachInConstructor(Board);
  BoardInput = CreateDefaultSubobject<InputComponent>(NameValue("BoardInput"));
}

NameValue DrawingBoardActor::ResetParameterName() { return NameValue("BoardProgress"); }

void DrawingBoardActor::Reset() {
  if (BoardMesh && BoardMesh->GetMaterialCount() > 0)
    if (MaterialVariant* material = MutableSlotMaterial(BoardMesh, 0, this))
      material->SetNamedScalar(ResetParameterName(), 0.0f);
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  ControlRunHelperAction(control);
  ControlRefreshValueEvent(control);
  CentreCursor();
  // The mesh takes the inverse of ScaleValue, so 2 gives a scale of 0.5. Zero or a negative value
  // leaves the scale alone and keeps the division away from zero.
  if (BoardMesh && ScaleValue > 0.0f) BoardMesh->SetRelativeScale(Vector3(1.0f, 1.0f, 1.0f) * (1.0f / ScaleValue));
  // Modes 1 and 3 paint on the component's canvas, as Tick does; mode 2 places marks and has no
  // canvas to clear.
  if ((Mode == 1 || Mode == 3) && PaintComponent) PaintComponent->ClearCanvas();
}

void DrawingBoardActor::CentreCursor() {
  if (Cursor) {
    PlaceCursorAt(BoardCentre());
    return;
  }
  const ViewportSize size = GetViewportSize();
  // Without a cursor part the middle of the screen is passed on instead: 960 and 540 for a 1920 by
  // 1080 view.
  const float x = static_cast<float>(size.width) * 0.5f, y = static_cast<float>(size.height) * 0.5f;
  uint32_t low = 0, high = 0;
  // The helper takes both floats in one 64-bit value, x in the low half and y in the high half.
  // memcpy moves the bits unchanged, where a cast would convert the numbers. PlaceCursorAt packs
  // its position the same way.
  std::memcpy(&low, &x, 4);
  std::memcpy(&high, &y, 4);
  ControlPassToHelper(GetLocalPlayerControl(this), (static_cast<uint64_t>(high) << 32) | low);
}

Vector3 DrawingBoardActor::BoardCentre() const {
  return Board ? Board->GetWorldBounds().GetCenter() : GetLocation();
}

Vector2 DrawingBoardActor::CursorBoardCoordinates() const {
  if (!Board || !Cursor) return Vector2{};
  // Measured from the cursor to the centre, so a cursor 10 units to the right of the centre gives
  // x = -10. MoveCursor subtracts its steps, so positive input raises these coordinates.
  const Vector3 d = BoardCentre() - Cursor->GetWorldLocation();
  return Vector2{Vector3::Dot(d, Board->GetRightVector()), Vector3::Dot(d, Board->GetUpVector())};
}

void DrawingBoardActor::TellCharacter(LocalPlayerControl* control, uint8_t mode) {
  // The character is reached by name: the characters' layer stands above this one.
  Pawn* character = GetLocalControlPawn(control);
  static const NameValue setBoardCursor("SetBoardCursor");
  const FunctionDescriptor* function = character ? FindFunctionByName(character, setBoardCursor) : nullptr;
  if (!function || !Cursor) return;
  const Vector2 coordinates = CursorBoardCoordinates();
  // This block must match the parameters of SetBoardCursor in order and type. The mode is 1 when
  // use begins, 2 while the cursor moves without drawing or returns, and 3 while drawing.
  struct {
    Vector3 cursor, centre;
    float x, y;
    uint8_t mode;
  } params{Cursor->GetWorldLocation(), BoardCentre(), coordinates.x, coordinates.y, mode};
  ProcessEvent(character, function, &params);
}

// Reached straight from FinishActivation, or from Tick once the start delay has run out. The steps
// that need a player are skipped without one, but the board becomes active either way.
void DrawingBoardActor::BeginUse() {
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  TellCharacter(control, 1);
  ControlSetHelperValue(control, false);
  CentreCursor();
  PlayerControl* player = FirstLocalControl(this);
  ActorControlHookA(this, player);
  ControlSetMode(control, 1);
  if (player) {
    if (BoardInput) {
      // An axis is added only when it is not found yet, and the actions below only when none are
      // bound, so using the board again does not double its input.
      float value = 0.0f;
      for (const char* axis : {kAxisA, kAxisB, kAxisC, kAxisD})
        if (!BoardInput->FindAxisValue(NameValue(axis), value)) BoardInput->AddDelegateEntry(NameValue(axis));
      // The draw input is the use input of the board's state component: press on the first
      // action, release on the second.
      if (BoardInput->ActionBindings().empty()) {
        BoardInput->BindActionForObject(NameValue(ActorStateComponent::kInputPressAction), InputEvent::Pressed, this,
                                        [this] { PressDraw(); });
        BoardInput->BindActionForObject(NameValue(ActorStateComponent::kInputReleaseAction), InputEvent::Released,
                                        this, [this] { ReleaseDraw(); });
      }
      // Taking the component off first keeps it from standing on the input stack twice and puts it
      // back on top.
      player->PopInputComponent(BoardInput);
      player->PushInputComponent(BoardInput);
    }
  }
  Active = 1;
  RecreateContextBackdrop(this, true);
  if (Cursor) Cursor->SetFlagModeA(false, 2);
}

// A second activation is ignored both while the board is in use and while its delay is running, so
// it cannot restart the delay. A UseStartDelay of zero or less begins at once; otherwise Tick
// counts the delay down.
void DrawingBoardActor::FinishActivation() {
  if (Active || StartDelay > 0.0f) return;
  if (UseStartDelay > 0.0f) {
    StartDelay = UseStartDelay;
    return;
  }
  BeginUse();
}

void DrawingBoardActor::PressDraw() {
  // Drawing is refused while the cursor is being brought back. MarkLimit applies in the painting
  // modes too, so it must be above zero for a stroke to start there.
  if (!Active || ReturnTimer > 0.0f) return;
  Drawing = Marks.Num() < MarkLimit ? 1 : 0;
  if (Drawing) ControlSetHelperFlag(GetLocalPlayerControl(this));
}

void DrawingBoardActor::ReleaseDraw() {
  // StrokeEnded is not touched here; the end of the next Tick sets it from Drawing.
  Drawing = 0;
  ControlRefreshValueEvent(GetLocalPlayerControl(this));
}

void DrawingBoardActor::PlaceCursorAt(Vector3 location) {
  if (!Cursor) return;
  Cursor->SetWorldLocation(location);
  PlayerControl* player = FirstLocalControl(this);
  Vector2 screen;
  // The cursor has already moved by this point. Without a player, or when the point does not
  // project to the screen, only the message to the helper is left out.
  if (!player || !player->ProjectWorldToScreen(Cursor->GetWorldLocation(), screen)) return;
  uint32_t low = 0, high = 0;
  std::memcpy(&low, &screen.x, 4);
  std::memcpy(&high, &screen.y, 4);
  ControlPassToHelper(GetLocalPlayerControl(this), (static_cast<uint64_t>(high) << 32) | low);
}

void DrawingBoardActor::MoveCursor(LocalPlayerControl* control) {
  (void)control;
  if (!BoardInput || !Board || !Cursor) return;
  // Two axes add up for the sideways movement, while the vertical one is the difference of the
  // other two, so opposite inputs cancel out.
  const float h = BoardInput->GetAxisValue(NameValue(kAxisA)) + BoardInput->GetAxisValue(NameValue(kAxisB));
  const float v = BoardInput->GetAxisValue(NameValue(kAxisD)) - BoardInput->GetAxisValue(NameValue(kAxisC));
  if (h == 0.0f && v == 0.0f) return;
  // No frame time enters here: CursorSpeed is the distance per frame at full input, before the
  // layout factor and the session option scale it.
  float mh = CursorSpeed * h, mv = CursorSpeed * v;
  DynamicArray<LayoutCodeRecord> codes;
  bool alternative = false;
  if (GetHubLayoutCodes(0, codes, alternative) && alternative) {
    mh *= kAlternativeInputFactor;
    mv *= kAlternativeInputFactor;
  }
  const float option = SessionNormalisedFloatOption1(true);
  mh *= option;
  mv *= option;
  const Vector3 first = Board->GetRightVector(), second = Board->GetUpVector(), centre = BoardCentre();
  if (RadiusMode != 0) {
    Vector3 p = Cursor->GetWorldLocation() - first * mh - second * mv;
    const Vector3 d = p - centre;
    // The cursor is kept within CursorRadius of the centre: with a radius of 50, a step that ends
    // 80 away is pulled back to 50 in the same direction. The fallback direction avoids dividing
    // by a length near zero.
    const float length = d.Length();
    if (length > CursorRadius) p = centre + (length > 1e-6f ? d / length : kFallbackDirection) * CursorRadius;
    PlaceCursorAt(p);
    return;
  }
  const Box box = Board->GetWorldBounds();
  // The two directions are tested one after the other, so a cursor held at one edge can still
  // slide along it. The final PlaceCursorAt call sends the screen position once for both steps.
  const Vector3 p1 = Cursor->GetWorldLocation() - first * mh;
  if (box.IsInside(p1)) Cursor->SetWorldLocation(p1);
  const Vector3 p2 = Cursor->GetWorldLocation() - second * mv;
  if (box.IsInside(p2)) Cursor->SetWorldLocation(p2);
  PlaceCursorAt(Cursor->GetWorldLocation());
}

void DrawingBoardActor::PlaceMarks(LocalPlayerControl* control) {
  // Reaching the limit ends the stroke in the same way as letting go of the draw input.
  if (Drawing && Marks.Num() >= MarkLimit) {
    Drawing = 0;
    ControlRefreshValueEvent(control);
  }
  if (!Drawing || MarkKinds.IsEmpty() || !Board || !Cursor) return;
  const Vector3 p = Cursor->GetWorldLocation();
  const Vector3 facingDirection = Board->GetForwardVector() * kMarkNormalScale;
  const Rotation facing = DirectionToRotation(facingDirection);
  // A new size is drawn on each frame, evenly between the two limits: from 10 to 20 with a
  // fraction of 0.5 gives 15. It also sets the spacing below.
  const float s = MinimumMarkSize + PlatformRandFraction() * (MaximumMarkSize - MinimumMarkSize);
  DecalComponent* last = LastMark.Get();
  const int32_t count = MarkKinds.Num();
  // The minimum guards against a fraction of exactly 1: with three kinds, 0.5 gives index 1, while
  // 1 would give 3 and is held at 2.
  const auto pick = [&] { return std::min(static_cast<int32_t>(count * PlatformRandFraction()), count - 1); };
  // Too near the last mark, even for a new stroke: nothing this frame.
  if (last && Vector3::Distance(last->GetWorldLocation(), p) <= s / 2) return;
  // StrokeEnded still holds the state of the frame before, so it is set on the first frame of a
  // stroke. That frame places a single mark at the cursor, and filling in starts on a later frame.
  if (StrokeEnded || !last) {
    DecalComponent* mark = PlaceMark(this, MarkKinds[pick()].Get(), Vector3(kStartMarkDepth, s, s), p, facing, 0.0f);
    if (!mark) return;
    LastMark = mark;
    Marks.Add(mark);
    return;
  }
  const Vector3 from = last->GetWorldLocation();
  const float distance = Vector3::Distance(from, p);
  // The count grows with the distance in half mark sizes. With a spacing factor of 2, a distance
  // of 30 and a size of 10: 30 / 5 * 2 + 0.5 is 12.5, rounded to the even 12, halved to 6 marks 5
  // apart. If it comes out as 0, the loop and its division by n are not reached.
  const int32_t n = static_cast<int32_t>(std::nearbyint(distance / (s / 2) * kSpacingFactor + 0.5f)) / 2;
  const Vector3 u = distance > 1e-6f ? (p - from) / distance : kFallbackDirection;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t index = pick();
    // The remainder keeps the index valid with a single kind, since 1 % 1 is 0 and that kind is
    // used after all.
    if (index == 0) index = 1 % count;  // a continuing stroke keeps the first kind for its starts
    // The marks are spread evenly and the last one lies on the cursor: four marks over 40 units
    // stand at 10, 20, 30 and 40 from the previous mark.
    DecalComponent* mark = PlaceMark(this, MarkKinds[index].Get(), Vector3(kStrokeMarkDepth, s, s),
                                     from + u * (distance * static_cast<float>(i) / static_cast<float>(n)),
                                     RotationOpA(facingDirection), 0.0f);
    if (mark) Marks.Add(mark);
  }
  // The next frame measures its gap from here, so the stroke goes on without a break.
  if (!Marks.IsEmpty()) LastMark = Marks[Marks.Num() - 1];
}

void DrawingBoardActor::Tick(float deltaSeconds) {
  GameActorBase::Tick(deltaSeconds);
  // The delay stands still while the game is paused. When it runs out, use begins and the active
  // part below already runs in the same frame.
  if (StartDelay > 0.0f && !IsGamePaused(this)) {
    StartDelay -= deltaSeconds;
    if (StartDelay <= 0.0f) BeginUse();
  }
  if (Active) {
    LocalPlayerControl* control = GetLocalPlayerControl(this);
    // The remaining-marks fraction is left unshown: the status display takes a value of its own
    // only while its bars are off, and this board would hand it one only while they are on.
    if (ReturnTimer <= 0.0f) MoveCursor(control);
    // Comes after MoveCursor, so marks and paint land at this frame's cursor position.
    if (Mode == 2) PlaceMarks(control);
    if ((Mode == 1 || Mode == 3) && Drawing && PaintComponent && Board && Cursor) {
      const Vector3 normal = Board->GetForwardVector(), at = Cursor->GetWorldLocation();
      // The trace starts one unit off the board along its normal and runs kPaintDepth along it in
      // the painting direction. The last argument tells the component that a new stroke begins.
      PaintComponent->PaintAtTrace(at + normal, at + normal * (kPaintDirection * kPaintDepth), StrokeEnded != 0);
    }
    if (ReturnTimer > 0.0f) {
      const Vector3 centre = BoardCentre();
      // ReturnTimer serves as both the time left and the share of the offset: at 1 the cursor is
      // at ReturnPoint, at 0.25 a quarter of that way from the centre. Input does not move the
      // cursor meanwhile.
      PlaceCursorAt(centre + (ReturnPoint - centre) * ReturnTimer);
      ReturnTimer -= deltaSeconds;
      TellCharacter(control, 2);
    } else {
      TellCharacter(control, Drawing ? 3 : 2);
    }
  }
  // Has to stay last: the marks and the paint above need the value of the frame before to
  // recognise the start of a stroke. It is also kept up to date while the board is not in use.
  StrokeEnded = Drawing == 0 ? 1 : 0;
}

void DrawingBoardActor::FadeComponentMaterials(NameValue name, PlacedComponent* component, float from, float to,
                                               float seconds) {
  // Adds to the list without emptying it, so materials from earlier calls fade along with the new
  // ones. A component that is not a skeletal mesh adds nothing, but the fade still starts on those
  // already listed.
  if (auto* mesh = CastObject<SkeletalMeshComponent>(component)) {
    for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot) {
      MaterialVariant* material = MutableSlotMaterial(mesh, slot, this);
      if (!material) continue;
      bool listed = false;
      // The same material may come from an earlier call or from two slots; it is listed once so
      // that it is not written twice per step.
      for (const WeakObjectPtr<MaterialVariant>& each : FadeMaterials) listed = listed || each.Get() == material;
      if (!listed) FadeMaterials.Add(material);
    }
  }
  FadeParameterName = name;
  AddUserValueEntry(this, &ApplyComponentFade, NameValue(kComponentFadeEntry), from, to, seconds, 2);
}

void DrawingBoardActor::FadeMaterial(NameValue name, MaterialVariant* material, float from, float to, float seconds) {
  // Needs both a material and a name. The board has one target, so a later call redirects a fade
  // still running, and the parameter name is shared with the component fade.
  if (!material || name.IsNone()) return;
  FadeMaterialTarget = material;
  FadeParameterName = name;
  AddUserValueEntry(this, &ApplyMaterialFade, NameValue(kMaterialFadeEntry), from, to, seconds, 2);
}

// --- Reflection

GW_DESCRIBE_CLASS(SpinnerPartActor, d) { d.Function("SetPartMoving", &SpinnerPartActor::SetPartMoving, {"Moving"}); }

// Writing ControlledMode by name skips what EnterControlledMode does: the elapsed time is not
// reset and a waiting leave is not stopped.
GW_DESCRIBE_CLASS(EntryStationActor, d) {
  d.Member("EntryEnabled", &EntryStationActor::EntryEnabled)
      .Member("EntryHandlers", &EntryStationActor::EntryHandlers)
      .Member("LinkedActorTag", &EntryStationActor::LinkedActorTag)
      .Member("ControlledMode", &EntryStationActor::ControlledMode)
      .Member("SmoothingValue", &EntryStationActor::SmoothingValue)
      .Function("EnterControlledMode", &EntryStationActor::EnterControlledMode)
      .Function("LeaveControlledMode", &EntryStationActor::LeaveControlledMode)
      .Function("PlaceLinked", &EntryStationActor::PlaceLinked, {"Location"})
      .Function("PlaceLinkedAt", &EntryStationActor::PlaceLinkedAt, {"Location", "Rotation"});
  d.Event(EntryStationActor::EnteredEvent).Event(EntryStationActor::AcceptedEvent);
}

// The members are read when the trigger fires or PlaceStation is called, so a change made by name
// takes effect from the next call on.
GW_DESCRIBE_CLASS(StationTriggerActor, d) {
  d.Member("EntryStationTag", &StationTriggerActor::EntryStationTag)
      .Member("LinkedLocation", &StationTriggerActor::LinkedLocation)
      .Member("LinkedRotation", &StationTriggerActor::LinkedRotation)
      .Member("StationRotation", &StationTriggerActor::StationRotation)
      .Member("StationScale", &StationTriggerActor::StationScale)
      .Member("ClearsMarking", &StationTriggerActor::ClearsMarking)
      .Member("EntersControlledMode", &StationTriggerActor::EntersControlledMode)
      .Member("PushesOnTrigger", &StationTriggerActor::PushesOnTrigger)
      .Member("PlacesStation", &StationTriggerActor::PlacesStation)
      .Member("TriggerHandlers", &StationTriggerActor::TriggerHandlers)
      .Function("PlaceStation", &StationTriggerActor::PlaceStation)
      .Function("PushCharacters", &StationTriggerActor::PushCharacters);
  d.Event(StationTriggerActor::PushedEvent);
}

// Writing Mode by name after the parts have arrived moves nothing, since Done stays set.
// SwitchMode changes both.
GW_DESCRIBE_CLASS(ModeSwitchActor, d) {
  d.Member("Mode", &ModeSwitchActor::Mode)
      .Member("Done", &ModeSwitchActor::Done)
      .Member("FinishCountdown", &ModeSwitchActor::FinishCountdown)
      .Member("TargetA1", &ModeSwitchActor::TargetA1)
      .Member("TargetA2", &ModeSwitchActor::TargetA2)
      .Member("TargetB1", &ModeSwitchActor::TargetB1)
      .Member("TargetB2", &ModeSwitchActor::TargetB2)
      .Member("TurnA1", &ModeSwitchActor::TurnA1)
      .Member("TurnA2", &ModeSwitchActor::TurnA2)
      .Member("TurnB1", &ModeSwitchActor::TurnB1)
      .Member("TurnB2", &ModeSwitchActor::TurnB2)
      .Member("OffsetA", &ModeSwitchActor::OffsetA)
      .Member("OffsetB", &ModeSwitchActor::OffsetB)
      .Function("SwitchMode", &ModeSwitchActor::SwitchMode, {"Mode"});
  d.Event(ModeSwitchActor::FinishedEvent);
}

// Two members start something when written. A StartDelay above zero makes Tick begin use without
// an activation, and a positive ReturnTimer on an active board brings the cursor back from
// ReturnPoint, which should be written first.
GW_DESCRIBE_CLASS(DrawingBoardActor, d) {
  d.Member("FadeParameterName", &DrawingBoardActor::FadeParameterName)
      .Member("Mode", &DrawingBoardActor::Mode)
      .Member("ScaleValue", &DrawingBoardActor::ScaleValue)
      .Member("MarkKinds", &DrawingBoardActor::MarkKinds)
      .Member("MinimumMarkSize", &DrawingBoardActor::MinimumMarkSize)
      .Member("MaximumMarkSize", &DrawingBoardActor::MaximumMarkSize)
      .Member("CursorSpeed", &DrawingBoardActor::CursorSpeed)
      .Member("MarkLimit", &DrawingBoardActor::MarkLimit)
      .Member("RadiusMode", &DrawingBoardActor::RadiusMode)
      .Member("StartDelay", &DrawingBoardActor::StartDelay)
      .Member("UseStartDelay", &DrawingBoardActor::UseStartDelay)
      .Member("CursorRadius", &DrawingBoardActor::CursorRadius)
      .Member("ReturnTimer", &DrawingBoardActor::ReturnTimer)
      .Member("ReturnPoint", &DrawingBoardActor::ReturnPoint)
      .Function("Reset", &DrawingBoardActor::Reset)
      .Function("BeginUse", &DrawingBoardActor::BeginUse)
      .Function("PressDraw", &DrawingBoardActor::PressDraw)
      .Function("ReleaseDraw", &DrawingBoardActor::ReleaseDraw)
      .Function("PlaceCursorAt", &DrawingBoardActor::PlaceCursorAt, {"Location"})
      .Function("CentreCursor", &DrawingBoardActor::CentreCursor)
      .Function("FadeComponentMaterials", &DrawingBoardActor::FadeComponentMaterials,
                {"Name", "Component", "From", "To", "Seconds"})
      .Function("FadeMaterial", &DrawingBoardActor::FadeMaterial, {"Name", "Material", "From", "To", "Seconds"});
}
