/*
 * Runs a shot from its charge on a character through its flight to its end. Spawning attaches it
 * and sets the first gauge; while it charges, Tick turns the seconds into a gauge, and
 * SetShotGauge derives the body size, the effect scale and the stage from that. Launch or Start
 * detaches it and sets Moving, after which Tick flies it and each character found on the way goes
 * through HitActor once, with HitActors as the shared memory. The holder must be set before the
 * gauge, because a gauge set without the holder's animation logic finishes the shot.
 */
#include "game/characters/ChargedShotActor.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/WanderingActor.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/ActorSpawnParameters.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(ChargedShotActor, d) {
  d.Member("Speed", &ChargedShotActor::Speed)
      .Member("Range", &ChargedShotActor::Range)
      .Member("ChargeTime", &ChargedShotActor::ChargeTime)
      .Member("EffectGrowth", &ChargedShotActor::EffectGrowth)
      .Member("ScaleEffect", &ChargedShotActor::ScaleEffect)
      .Event(ChargedShotActor::ShotStageChanged)
      .Event(ChargedShotActor::ShotHit);
  // Scripts see some functions under other names, such as SetGaugeValue for SetShotGauge, so the
  // strings have to stay when the C++ names change.
  d.Function("IsMoving", &ChargedShotActor::IsMoving)
      .Function("GetStage", &ChargedShotActor::GetStage)
      .Function("GetCharacter", &ChargedShotActor::GetCharacter)
      .Function("Launch", &ChargedShotActor::Launch, {"Direction"})
      .Function("Start", &ChargedShotActor::Start)
      .Function("SetGaugeValue", &ChargedShotActor::SetShotGauge, {"Value"})
      .Function("SpawnAttachedGaugeActor", &SpawnChargedShotActor, {"Character", "Class", "A", "B", "C", "Socket"})
      .Function("SpawnAttachedGaugeActorWithValue", &SpawnChargedShotActorWithValue,
                {"Character", "Gauge", "Class", "Speed", "ChargeTime", "Range", "Socket"});
}

namespace {
// Ours: the profile of the body: it overlaps characters and movers, blocks nothing.
void SetUpBody(BoxVolume* body) {
  body->SetCollisionMode(CollisionMode::QueryOnly);
  body->SetResponseToAllChannels(CollisionResponse::Ignore);
  body->SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
  body->SetResponseToChannel(CollisionChannel_Dynamic, CollisionResponse::Overlap);
}

float SmallestComponent(const Vector3& v) { return std::min({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// A unit vector; the vector itself at length exactly 1, zero when tiny.
Vector3 UnitOrZero(const Vector3& v) {
  const float lengthSquared = v.LengthSquared();
  if (lengthSquared == 1.0f) return v;
  if (lengthSquared < 1e-8f) return Vector3::Zero();
  return v / std::sqrt(lengthSquared);
}
}  // namespace

ChargedShotActor::ChargedShotActor() {
  // The gauge's capsule stays the root but takes no part in collision; the box is the body.
  Capsule->SetCollisionEnabled(false);
  Body = CreateDefaultSubobject<BoxVolume>(NameValue("ShotBody"));
  Body->AttachInConstructor(Capsule);
  // A box extent is half a side, hence the halving; SizeA runs along the shot and SizeB covers
  // both cross directions.
  Body->SetBoxExtent(Vector3(SizeA * 0.5f, SizeB * 0.5f, SizeB * 0.5f));
  SetUpBody(Body);
  Effect = CreateDefaultSubobject<EffectComponent>(NameValue("ShotEffect"));
  Effect->AttachInConstructor(Body);
  primaryTick.canEverTick = true;
}

// Each test is strict, so a gauge equal to a threshold falls through to the next stage: exactly
// 0.5 is no longer stage 2.
uint8_t ChargedShotActor::ShotStageOf(float gauge) {
  if (gauge < kStageT1) return 1;
  if (gauge < 0.5f) return 2;
  if (gauge < kStageT3) return 3;
  if (gauge < 1.0f) return 4;
  return 5;
}

GameCharacter* ChargedShotActor::GetCharacter() const { return Character.Get(); }

// A gone entry resolves to null and would match a null actor, so the callers rule null out first.
bool ChargedShotActor::WasHit(const Actor* actor) const {
  for (const WeakObjectPtr<Actor>& entry : HitActors)
    if (entry.Get() == actor) return true;
  return false;
}

void ChargedShotActor::SetShotGauge(float value) {
  GameCharacter* character = Character.Get();
  CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr;
  // The gauge drives the holder's animation, so the shot cannot go on without it. This also ends a
  // charging shot whose holder has gone.
  if (!logic) {
    Finish();
    return;
  }
  Gauge = std::min(value, 1.0f);
  Value = Gauge;
  // Launch freezes the body at its size of that moment; later gauge changes still reach the effect
  // and the stage.
  if (!ShotReleased) {
    const float size = Gauge * kBodyGrowth + kBodyBase;
    SizeA = SizeB = size;
    Body->SetBoxExtent(Vector3(SizeA * 0.5f, SizeB * 0.5f, SizeB * 0.5f));
  }
  // Linear from kEffectBase at gauge 0 to EffectGrowth at gauge 1.
  if (ScaleEffect) Effect->SetRelativeScale(Vector3((EffectGrowth - kEffectBase) * Gauge + kEffectBase));
  logic->GaugeValue = Gauge;
  const uint8_t stage = ShotStageOf(Gauge);
  // Tick calls this every charging frame, so the animation mode and the listeners are touched just
  // when the stage changes.
  if (stage != Stage) {
    Stage = stage;
    AnnouncedStage = stage;
    StageAnnounced = 1;
    logic->SetAnimationLogicMode(stage);
    ShotStageChanged.Raise(this, static_cast<int32_t>(stage));
  }
  character->ShotStage = Stage;
}

void ChargedShotActor::Launch(const Vector3& direction) {
  Direction = direction;
  // This flag, which Start does not set, also spares the shot the clear-path test at the end of
  // Fly.
  ShotReleased = 1;
  Released = true;
  Moving = 1;
  ChargedSeconds = 2.0f;
  // A released shot flies straight on in the world: left on the hand it would swing and fall
  // with its holder.
  DetachFromActor();
}

void ChargedShotActor::Start() {
  // A second call would shorten Range by the gauge again and start the timer anew.
  if (Moving) return;
  GameCharacter* character = Character.Get();
  World* world = GetWorld();
  // A weaker charge flies less far: a Range of 1000 at gauge 0.5 becomes 500, and at speed 250 the
  // timer below ends the flight after 2 seconds.
  Range *= Gauge;
  Direction = character ? character->GetForwardVector() : GetForwardVector();
  // Flying free: the shot leaves the hand it was charged in.
  DetachFromActor();
  if (world) {
    // A flight of no length (or no speed) ends on the next timer step.
    const float seconds = Speed > 0.0f ? std::max(Range / Speed, 0.0f) : 0.0f;
    world->GetTimerService().StartTimer(FlightTimer, TimerCallable::Weak(this, &ChargedShotActor::Finish),
                                        std::max(seconds, 1e-4f), false);
  }
  Moving = 1;
  // Mode 6 lies just past the stages 1 to 5 that SetShotGauge passes to the same call.
  if (CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr)
    logic->SetAnimationLogicMode(6);
  // The stage is raised again though it has not changed, so listeners also hear of the start of
  // the flight.
  ShotStageChanged.Raise(this, static_cast<int32_t>(Stage));
}

void ChargedShotActor::Finish() {
  // The timer, a lost holder and a blocked path can all lead here, so a repeated call has to do
  // nothing.
  if (IsPendingKill()) return;
  if (Effect) {
    // Ours: the effect's end is the named parameter it reads to play out; bit 1 of its flags is
    // its self-release, so it goes by itself once it has.
    Effect->SetVectorParameter(kEffectEndName(), Vector3(1.0f, 1.0f, 1.0f));
    // Detached before Destroy, so the effect no longer hangs on the body while it plays out.
    Effect->DetachFromParent();
    Effect->autoRelease = true;
  }
  Destroy();
}

// Casts five short lines side by side across the body's width, and one free line is enough for a
// clear path. Without a physics scene the path counts as clear.
bool ChargedShotActor::HasClearPath() const {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return true;
  const GameCharacter* character = Character.Get();
  const Vector3 up = character ? character->GetUpVector() : Vector3::Up();
  // The sideways axis. If the shot flies straight along up, the cross product is zero and all five
  // lines start at the centre.
  const Vector3 p = UnitOrZero(Vector3::Cross(Direction, up));
  const float scale = SmallestComponent(Body->GetWorldScale());
  const float w = scale * SizeB;
  const Vector3 origin = GetLocation();
  // Half the body's length, the distance from its centre to its front face.
  const Vector3 ahead = Direction * (SizeA * scale * 0.5f);
  TraceQueryParams params = TraceQueryParams::Construct(NameValue("ShotClearWay"), this);
  params.ExcludeActor(character);
  for (int32_t i = 0; i < 5; ++i) {
    // The first line starts half a width to one side: with w at 10 it lies 5 from the centre, and
    // each further one moves across by w times kClearWayStep.
    const Vector3 start = origin - p * (w * 0.5f) + p * (w * static_cast<float>(i) * kClearWayStep);
    HitResult hit;
    if (!scene->LineTraceSingle(hit, start, start + ahead, CollisionChannel_Visibility, params)) return true;
  }
  return false;
}

void ChargedShotActor::Tick(float dt) {
  Actor::Tick(dt);
  if (IsPendingKill()) return;
  if (!Moving) {
    if (ShotReleased) return;
    // The gauge uses the time before this frame is added: with a ChargeTime of 2, 0.5 seconds
    // stored and a frame of 0.1, the gauge is 0.25 while 0.6 is kept for the next frame.
    const float s = ChargedSeconds;
    ChargedSeconds = std::min(s + dt, ChargeTime);
    // A charge time of 0 or less charges at once.
    SetShotGauge(ChargeTime > 0.0f ? s / ChargeTime : 1.0f);
    return;
  }
  Fly(dt);
}

void ChargedShotActor::Fly(float dt) {
  // Kept from before the move, because the sweep below needs both ends of the way actually
  // covered.
  const Vector3 from = GetLocation();
  // The swept move stops short of anything that blocks the root.
  SetLocation(from + Direction * (Speed * dt), true);
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return;
  const float scale = SmallestComponent(Body->GetWorldScale());
  const CollisionShape shape = CollisionShape::MakeBox(Vector3(scale * SizeA, scale * SizeB, scale * SizeB));
  TraceQueryParams params = TraceQueryParams::Construct(NameValue("ShotSweep"), this);
  for (const WeakObjectPtr<Actor>& entry : HitActors)
    if (Actor* actor = entry.Get()) params.ExcludeActor(actor);
  // The body's shape swept over this frame's way up to where the move ended: every character in it.
  std::vector<HitResult> hits;
  scene->SweepMultiByObjectType(hits, from, GetLocation(), GetRotation().ToQuaternion(),
                                ObjectQueryParams{CollisionChannel_Character}, shape, params);
  GameCharacter* holder = Character.Get();
  for (const HitResult& hit : hits) {
    Actor* actor = hit.actor.GetAs<Actor>();
    // Excluding known actors from the sweep is not enough: one sweep can return the same character
    // more than once, and HitActor adds to the list while this loop runs.
    if (!actor || actor == holder || actor == this || WasHit(actor)) continue;
    // Ours: another shot is never hit.
    if (CastObject<ChargedShotActor>(actor)) continue;
    HitActor(actor, hit);
    // Handlers run by the hit may have destroyed the shot, and then the remaining hits are
    // dropped.
    if (IsPendingKill()) return;
  }
  // A shot sent off by Start ends once all five lines ahead are blocked.
  if (!ShotReleased && !HasClearPath()) Finish();
}

void ChargedShotActor::HitActor(Actor* actor, const HitResult& hit) {
  const Vector3 location = hit.location;
  const Vector3 direction = UnitOrZero(actor->GetLocation() - GetLocation());
  // Recorded before any handler or damage runs, so nothing that follows can bring a second hit on
  // the same actor. An untargeted player character is recorded too but takes nothing.
  HitActors.emplace_back(actor);
  if (CastObject<UntargetedPlayerCharacter>(actor)) return;
  // The hit shape's registered hit handlers hear of the body's hit at once.
  if (PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
    scene->QueueHitEvents(*Body, hit);
    scene->DispatchPendingEvents();
    if (IsPendingKill()) return;
  }
  auto* character = CastObject<GameCharacter>(actor);
  // A hit more than kBlockedHeight below the character's location is kept from the ShotHit
  // listeners; the damage further down is still dealt.
  const bool blocked = character && location.z < character->GetLocation().z - kBlockedHeight;
  if (character && character->Health > 0.0f && !blocked)
    ShotHit.Raise(this, location, actor, Gauge, static_cast<int32_t>(Stage));
  DamageEvent event;
  auto* wanderer = CastObject<WanderingActor>(actor);
  const CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr;
  // A wanderer in its caught state, or a character whose animation logic is in mode 5, takes the
  // hit as radial damage centred on the shot.
  const bool radial = (wanderer && wanderer->IsHelperStateName(WanderingActor::CaughtState())) ||
                      (logic && logic->Mode == 5);
  event.kind = radial ? DamageEventKind::Radial : DamageEventKind::Point;
  // The direction has unit length, so a point hit is placed one unit beyond the contact, towards
  // the actor.
  event.hitLocation = radial ? GetLocation() : location + direction;
  // The event's value carries whether the gauge was past half.
  event.value = Gauge > 0.5f ? 1.0f : 0.0f;
  // Read before the damage so that the holder is rewarded just for the hit that brings health from
  // above 0 to 0 or less, not for hitting a character already dead.
  const float before = character ? character->Health : 0.0f;
  actor->TakeDamage(kHitDamage, event, nullptr, this);
  if (character && before > 0.0f && character->Health <= 0.0f)
    if (GameCharacter* holder = Character.Get()) holder->AdjustMovementStat(kKillStatReward, false);
}

void ChargedShotActor::OnStartPlay() {
  AttachedGaugeActor::OnStartPlay();
  // The shot and its holder open the list, which keeps both out of the flight's sweep.
  HitActors.emplace_back(this);
  HitActors.emplace_back(Character.Get());
  AnnouncedStage = 0;
  StageAnnounced = 0;
  SetTickEnabled(true);
}

namespace {
ChargedShotActor* SpawnShot(GameCharacter* character, ClassRecord* cls, NameValue socket) {
  World* world = character ? character->GetWorld() : nullptr;
  if (!world) return nullptr;
  // A missing or unrelated class falls back to the plain shot, so the cast after spawning can
  // succeed.
  if (!cls || !ClassRecordChainTest(cls, ChargedShotActor::StaticClass())) cls = ChargedShotActor::StaticClass();
  ActorSpawnParameters params;
  params.owner = character;
  auto* shot = CastObject<ChargedShotActor>(world->CreateActorWithTransform(cls, character->GetTransform(), params));
  if (!shot) return nullptr;
  // Has to be set before the callers set the gauge, which looks the holder up.
  shot->Character = character;
  // Start of play ran before the holder was known: it joins the list now.
  if (!shot->WasHit(character)) shot->HitActors.emplace_back(character);
  if (PlacedComponent* mesh = character->GetMesh())
    shot->AttachToComponent(mesh, AttachmentRules::SnapToTarget(), socket);
  else
    shot->AttachToActor(character, AttachmentRules::KeepWorld());
  return shot;
}
}  // namespace

// The three numbers are factors on the class defaults, so 1 leaves a default as it is.
ChargedShotActor* SpawnChargedShotActor(GameCharacter* character, ClassRecord* cls, float a, float b, int32_t c,
                                        NameValue socket) {
  ChargedShotActor* shot = SpawnShot(character, cls, socket);
  if (!shot) return nullptr;
  shot->ChargeTime = a * ChargedShotActor::kDefaultChargeTime;
  shot->Speed = b * ChargedShotActor::kDefaultSpeed;
  // The integer carries the bits of a float and is not converted: 1065353216 means 1.0, while a
  // plain 1 would give a range of almost nothing.
  shot->Range = std::bit_cast<float>(c) * ChargedShotActor::kDefaultRange;
  // If the holder has no animation logic this finishes the shot at once, so the returned pointer
  // may name an actor already being destroyed.
  shot->SetShotGauge(0.0f);
  return shot;
}

// Unlike the function above, this one takes speed, charge time and range as absolute values, and
// the first gauge may already lie in a later stage.
ChargedShotActor* SpawnChargedShotActorWithValue(GameCharacter* character, float gauge, ClassRecord* cls, float speed,
                                                 float chargeTime, float range, NameValue socket) {
  ChargedShotActor* shot = SpawnShot(character, cls, socket);
  if (!shot) return nullptr;
  shot->Speed = speed;
  shot->ChargeTime = chargeTime;
  shot->Range = range;
  shot->SetShotGauge(gauge);
  return shot;
}
