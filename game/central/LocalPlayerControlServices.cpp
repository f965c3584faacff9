// The control's services to characters and widgets: respawn and release, the status panel and the
// answers to a pending action, the watched keys, the tint switch and the action-record queries.
#include <mutex>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/central/RulesBase.h"
#include "game/central/RulesBaseServices.h"
#include "game/central/RunRules.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectTable.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Adds the actors of a class known by name to `out` (the world query replaces its list, so it
// fills one of its own); none when no such class is part of the program.
void CollectActorsOfNamedClass(const ObjectBase* context, const char16_t* className, std::vector<Actor*>& out) {
  ClassRecord* cls = FindClassByName(std::u16string_view(className));
  if (!cls) return;
  std::vector<Actor*> ofClass;
  CollectWorldActorsOfClass(context, cls, ofClass);
  out.insert(out.end(), ofClass.begin(), ofClass.end());
}
}  // namespace

// --- Respawn and release

Actor* LocalPlayerControl::FindRespawnPoint(const Vector3& point, float radius) const {
  // A candidate of the swept class counts when the sweep down onto it meets nothing in between.
  std::vector<Actor*> swept;
  // The first pass has priority over the second: an unblocked actor of the swept class wins even
  // when a tagged point or an actor of a fallback class lies closer. The fallbacks are collected
  // only when this pass finds nothing.
  CollectActorsOfNamedClass(this, kSweptRespawnClass, swept);
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const TraceQueryParams params = TraceQueryParams::Construct(NameValue(), GetControlledCharacter());
  const CollisionShape capsule = CollisionShape::MakeCapsule(kRespawnSweepRadius, kRespawnSweepHalfHeight);
  Actor* best = nullptr;
  // Starting from radius makes it the limit as well as the first distance to beat. With a radius
  // of 1000, candidates at 1000 and 1200 are dropped, while one at 800 is taken and lowers the
  // limit to 800. Of two at the same distance the first found stays.
  float bestDistance = radius;
  for (Actor* candidate : swept) {
    const Vector3 at = candidate->GetLocation();
    const float distance = Vector3::Distance(point, at);
    // The distance is tested before the sweep, so a candidate that can't win costs no physics
    // query.
    if (distance >= bestDistance) continue;
    std::vector<HitResult> hits;
    // Without a physics scene hits stays empty and the candidate counts as unblocked.
    if (scene)
      scene->SweepMulti(hits, at + Vector3(0.0f, 0.0f, kRespawnSweepDrop), at, Quaternion(), CollisionChannel_Visibility,
                        capsule, params);
    // Only the last hit is looked at, which relies on SweepMulti putting a blocking hit at the
    // end. The sweep ends at the candidate's own location, so a hit on the candidate itself must
    // not rule it out.
    const bool blocked = !hits.empty() && hits.back().blockingHit && CastObject<Actor>(hits.back().actor.Get()) != candidate;
    if (!blocked) {
      best = candidate;
      bestDistance = distance;
    }
  }
  if (best) return best;
  std::vector<Actor*> candidates;
  // These candidates are ranked by distance alone, without a sweep. An actor that is both tagged
  // and of a fallback class is listed twice, which changes nothing, because only a strictly
  // smaller distance replaces the best.
  CollectWorldActorsWithTag(this, NameValue(kRespawnPointTag), candidates);
  CollectActorsOfNamedClass(this, kFallbackRespawnClassA, candidates);
  CollectActorsOfNamedClass(this, kFallbackRespawnClassB, candidates);
  bestDistance = radius;
  for (Actor* candidate : candidates) {
    const float distance = Vector3::Distance(point, candidate->GetLocation());
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  // Null when nothing lies closer than radius; the caller must be ready for that.
  return best;
}

// Makes up to three attempts: at the start spot, then at a second spot chosen by the kind of
// rules, then at the start spot again with the last argument true. Gives null when the world has
// no RulesBase, or when the spawned actor is no UntargetedPlayerCharacter.
UntargetedPlayerCharacter* LocalPlayerControl::RespawnCharacter() {
  World* world = GetWorld();
  auto* rules = world ? CastObject<RulesBase>(world->GetRulesObject()) : nullptr;
  if (!rules) return nullptr;
  const bool runRules = ClassChainTest(rules, RunRules::StaticClass());
  Actor* start = GetStartSpot();
  Actor* spawned = SpawnCharacterAtStart(rules, this, start, false);
  Actor* spot = nullptr;
  if (!spawned) {
    // Under RunRules the second attempt stays at the start and passes true, so collisions there no
    // longer stop it. Under other rules it moves to a respawn point within kRespawnRadius and
    // still passes false. Without a start spot there is no place to search from, and the last
    // resort follows.
    spot = runRules ? start : start ? FindRespawnPoint(start->GetLocation(), kRespawnRadius) : nullptr;
    if (spot) spawned = SpawnCharacterAtStart(rules, this, spot, runRules);
    if (!spawned) {
      // The last resort: the start spot, whatever collides there; that character's run is over.
      spawned = SpawnCharacterAtStart(rules, this, start, true);
      if (auto* finished = CastObject<UntargetedPlayerCharacter>(spawned)) HandleNpcController(finished);
      // This path returns before Possess, so the control doesn't take over a character made by the
      // last resort.
      return CastObject<UntargetedPlayerCharacter>(spawned);
    }
  }
  // The character it replaces: the new one turns to face where that one stood.
  const Pawn* old = GetControlledCharacter();
  const PlacedComponent* oldRoot = old ? old->GetRootComponent() : nullptr;
  const bool hadOld = oldRoot != nullptr;
  // The old location has to be read before Possess, after which the controlled character is the
  // new one.
  const Vector3 oldLocation = hadOld ? oldRoot->GetWorldLocation() : Vector3::Zero();
  auto* pawn = CastObject<Pawn>(spawned);
  if (pawn) Possess(pawn);
  // A null spot here means that the first attempt succeeded. A character placed by the second
  // attempt isn't turned towards the old location.
  if (pawn && hadOld && !spot) {
    const Vector3 toOld = oldLocation - pawn->GetLocation();
    // Two characters at the same place give no direction to turn to, so the rotation is then left
    // alone.
    if (!toOld.IsNearlyZero()) SetControlRotation(Rotation::FromDirection(toOld));
  }
  return CastObject<UntargetedPlayerCharacter>(spawned);
}

// Does nothing unless the rules spawn player characters, play has begun and the control has no
// pawn yet, so a repeated call doesn't replace a character already taken.
void LocalPlayerControl::TakeCharacterAtStart() {
  World* world = GetWorld();
  auto* rules = world ? CastObject<RulesBase>(world->GetRulesObject()) : nullptr;
  if (!rules || !rules->SpawnsPlayerCharacter || GetPawn() || !HasBegunPlay()) return;
  if (!GetStartSpot()) {
    std::vector<Actor*> starts;
    // A start spot that is already set is kept; otherwise the first tagged actor in the order of
    // the world query is taken. With neither, no character is spawned.
    CollectWorldActorsWithTag(this, NameValue(kPlayerStartTag), starts);
    if (!starts.empty()) SetStartSpot(starts.front());
  }
  if (GetStartSpot()) RespawnCharacter();
}

// The event is raised on the character before the base class lets go of the pawn, so its handlers
// run ahead of that release. A pawn that is no GameCharacter skips the event but is released all
// the same.
void LocalPlayerControl::OnRelease(Pawn* pawn) {
  if (auto* character = CastObject<GameCharacter>(pawn)) ReleasedByControl.Raise(character);
  PlayerControl::OnRelease(pawn);
  AttachFirstSubObject(nullptr);
}

// --- Status panel and pending actions

void LocalPlayerControl::ShowStatusPanel(bool visible, ObjectBase* object, float value, int32_t number) {
  // The panel is filled only when the manager gives a screen back, so without a manager or a
  // screen the object, value and number are dropped.
  if (!CachedScreenManager) return;
  if (GameWidgetBase* screen = CachedScreenManager->SetStatusScreenVisible(visible))
    FillStatusPanel.Raise(screen, object, value, number);
}

namespace {
// Both answers take this path and differ only in the state passed. The character is told first and
// the panel hidden after; without a character the panel is still hidden.
void AnswerAndHidePanel(LocalPlayerControl& control, uint8_t state) {
  if (auto* character = control.GetCharacter()) LocalPlayerControl::AnswerPendingAction.Raise(character, state);
  // Hiding gives no screen back; a screen that stays up is filled with nothing.
  control.ShowStatusPanel(false, nullptr, LocalPlayerControl::kHiddenPanelValue, LocalPlayerControl::kHiddenPanelNumber);
}
}  // namespace

void LocalPlayerControl::AnswerPendingActionA() { AnswerAndHidePanel(*this, 3); }
void LocalPlayerControl::AnswerPendingActionB() { AnswerAndHidePanel(*this, 4); }

// Unlike the two answers, a step leaves the status panel as it is.
void LocalPlayerControl::RunPendingActionStep() {
  if (auto* character = GetCharacter()) PendingActionStep.Raise(character);
}

// --- Keys, tints and records

const DynamicArray<KeyRecord>& LocalPlayerControl::WatchedKeys() {
  // Made once, on first use (a function-local static is made thread-safely), kept to the end.
  static const DynamicArray<KeyRecord> keys = [] {
    // Our choice: six keys of the keyboard and mouse, then the gamepad's eight buttons in pairs.
    static const char* const names[14] = {"LeftMouseButton",      "RightMouseButton",   "SpaceBar",
                                          "Enter",                "Escape",             "Tab",
                                          "GamepadFaceBottom",    "GamepadFaceRight",   "GamepadFaceLeft",
                                          "GamepadFaceTop",       "GamepadLeftShoulder", "GamepadRightShoulder",
                                          "GamepadSpecialLeft",   "GamepadSpecialRight"};
    DynamicArray<KeyRecord> made;
    // A name that InputKeys doesn't know is left out, so the list can hold fewer than 14 keys and
    // must not be indexed by position in names.
    for (const char* name : names)
      if (const KeyRecord* key = InputKeys::Find(NameValue(name))) made.Add(*key);
    return made;
  }();
  return keys;
}

// Asks for keys held at this moment, not for fresh presses, so it stays true for as long as one of
// them is down.
bool LocalPlayerControl::IsAnyWatchedKeyDown() const {
  for (const KeyRecord& key : WatchedKeys())
    if (TestKeyStateHeld(key.name)) return true;
  return false;
}

// Reaches each MutableMaterial in the object table, not just those of this control's character.
// The cast needs no check because the table is asked for that class only.
void LocalPlayerControl::SetAllTintScalars(bool on) {
  static const NameValue name(kTintScalarName);
  for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(MutableMaterial::StaticClass()))
    static_cast<MutableMaterial*>(object)->SetNamedScalar(name, on ? ProgramContext::K : 0.0f);
}

// Gives copies in the order of the chosen list, B when second is true and A otherwise. A null
// control or an empty tag list gives an empty result rather than all records.
DynamicArray<ActionRecord> LocalPlayerControl::FindActionRecordsByTag(const LocalPlayerControl* control,
                                                                     const DynamicArray<NameValue>& tags, bool second) {
  DynamicArray<ActionRecord> found;
  if (!control || tags.Num() == 0) return found;
  for (const ActionRecord& record : second ? control->ActionRecordListB : control->ActionRecordListA)
    for (const NameValue& tag : tags)
      if (record.HasTag(tag)) {
        // One matching tag is enough, and the break keeps a record from being added again: a
        // record carrying two of the wanted tags appears once.
        found.Add(record);
        break;
      }
  return found;
}

void LocalPlayerControl::BroadcastActionRecord(const ActionRecord& record) {
  // The broadcast takes a pointer that isn't const, so handlers get a local copy and can't
  // overwrite fields of the caller's record. The copy ends with this call, so handlers must not
  // keep the pointer.
  ActionRecord copy = record;
  BroadcastNamedBindings(ActionRecordHandlers, &copy);
}

// An actor record moves the actor's root component, the other kind moves the component itself if
// it is a placed one. False means that nothing was moved, because the target is unusable or has no
// placed component.
bool LocalPlayerControl::ApplyTransformRecord(const ActionRecord& record) {
  PlacedComponent* placed = nullptr;
  if (record.IsActor) {
    if (IsObjectUsable(record.RecordActor.Get())) placed = record.RecordActor->GetRootComponent();
  } else if (IsObjectUsable(record.RecordComponent.Get())) {
    placed = CastObject<PlacedComponent>(record.RecordComponent.Get());
  }
  if (!placed) return false;
  // The placement is applied relative to the attach parent, not as a world transform, and only its
  // rotation and translation are passed on.
  placed->SetRelativeTransform(Transform(record.Placement.rotation, record.Placement.translation));
  return true;
}

// The render target is set on the first call that finds none and is kept afterwards. The result is
// null when the control has no capture part.
SceneCapturePart* LocalPlayerControl::GetSceneCapture() {
  if (SceneCapture && !SceneCapture->Target) SceneCapture->Target = GetScaledRenderTarget();
  return SceneCapture;
}
