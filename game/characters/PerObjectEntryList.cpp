/*
 * Advances timed transitions once a frame and writes the eased result to a float, an actor's
 * rotation, an actor's placement or a bound callback. The add functions build a complete entry,
 * mark older entries on the same target as ended, then append it and set the changed byte.
 * TickComponent passes the frame time to Update, which first drops lost or ended entries and then
 * eases the others and writes their targets. Marking and removal are separate steps: ended only
 * flags an entry, and its slot goes on a later pass of Update. Targets are held by weak reference,
 * while a driven float is a raw pointer that relies on the owner check made before each write.
 */
#include "game/characters/PerObjectEntryList.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The moved actor takes its start or end transform outside these bounds of the eased value, and
// a blend only strictly between them (our choice).
constexpr float kPlacementBlendLow = 1e-4f;
constexpr float kPlacementBlendHigh = 1.0f - 1e-4f;
// A blended quaternion shorter than this falls back to the identity.
constexpr float kNearlyZeroQuaternion = 1e-8f;
// ShrinkStorage: the unused slots above which, and the share of the capacity below which, the
// storage shrinks (the list's capacity rule).
constexpr int32_t kShrinkSlack = 46;
constexpr int32_t kShrinkSlackLarge = 64;

// The normalised linear blend of two rotations the shorter way.
Quaternion BlendRotation(Quaternion a, const Quaternion& b, float alpha) {
  // q and -q are the same rotation, so a negative dot product means the straight blend would take
  // the long way round. With a = (0,0,0,1) and b = (0,0,0,-1), the midpoint would be zero without
  // this flip.
  if (Quaternion::Dot(a, b) < 0.0f) a = Quaternion{-a.x, -a.y, -a.z, -a.w};
  const Quaternion mixed{a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha, a.z + (b.z - a.z) * alpha,
                         a.w + (b.w - a.w) * alpha};
  // The dot product is the squared length, so the limit of 1e-8 means a length of 1e-4. Two unit
  // inputs stay well above that after the flip; this catches degenerate ones, such as zero
  // quaternions, before the normalising divides by almost nothing.
  if (Quaternion::Dot(mixed, mixed) < kNearlyZeroQuaternion) return Quaternion::Identity();
  return mixed.Normalized();
}

// The actor's rotation with the pitch and roll of its root part.
Rotation KeepOwnPitchAndRoll(const Actor& actor, Rotation r) {
  // An actor without a root part has no pitch and roll to keep, so r comes back unchanged.
  if (PlacedComponent* root = actor.GetRootComponent()) {
    const Rotation own = root->GetWorldTransform().rotation.ToRotation();
    r.pitch = own.pitch;
    r.roll = own.roll;
  }
  return r;
}

// Does nothing for an actor that is no pawn or a pawn without a controller, so callers need not
// check first.
void TurnController(Actor& actor, const Rotation& r) {
  auto* pawn = CastObject<Pawn>(&actor);
  if (Controller* controller = pawn ? pawn->GetController() : nullptr) controller->SetControlRotation(r);
}

// Whether a reference that was set resolves no more (a never-set reference is not gone).
bool Gone(const WeakObjectRef& ref) { return !ref.IsEmpty() && ref.Get() == nullptr; }

// The owner is gone (or was never given), or another object the entry writes to is.
bool EntryLost(const PerObjectEntry& entry) {
  // An entry added with a null owner counts as lost and is removed before it writes anything. The
  // finished callback is left out on purpose of the test's result: if its object goes, the
  // transition still runs to its end and ExecuteIfBound skips the call.
  return entry.ownerObject.Get() == nullptr || Gone(entry.placedObject) || Gone(entry.turnedActor) ||
         entry.valueCallback.IsGone();
}

}  // namespace

PerObjectEntryList::PerObjectEntryList() {
  componentTick.canEverTick = true;
  // The update itself holds the entries without the runs-while-paused byte.
  componentTick.tickEvenWhenPaused = true;
  // After the frame's movement, so a placement lands where the movement would have put it.
  componentTick.group = TickGroup::PostPhysics;
}

void PerObjectEntryList::MarkAllEntries() {
  // With the byte cleared Update returns at once, so the marked entries stay in storage until an
  // add sets it again. Their finished callbacks do not run.
  changed = 0;
  for (int32_t i = entries.Num() - 1; i >= 0; --i) entries[i].ended = 1;
}

// The comparison also matches an object that is being destroyed, so an owner can end its entries
// during its own teardown. The changed byte stays as it is, which lets the next update remove
// them.
void PerObjectEntryList::MarkEntriesOfObject(const ObjectBase* object) {
  if (!object) return;
  for (int32_t i = entries.Num() - 1; i >= 0; --i)
    if (entries[i].ownerObject.GetEvenIfDestroying() == object) entries[i].ended = 1;
}

int32_t PerObjectEntryList::CountLiveEntries() const {
  int32_t live = 0;
  // Only the ended byte is tested, so an entry whose owner is gone still counts until Update
  // removes it.
  for (const PerObjectEntry& entry : entries) live += entry.ended ? 0 : 1;
  return live;
}

float PerObjectEntryList::Ease(uint8_t curveKind, float from, float to, float t, float current) {
  const float span = to - from;
  switch (curveKind) {
    case kCurveLinear:
      return from + span * t;
    case kCurveEaseOut:
      // From 0 to 10 at t = 0.5 this gives 0 - 10 * 0.5 * (-1.5) = 7.5, where ease-in gives 2.5.
      return from - span * t * (t - 2.0f);
    case kCurveEaseInOut: {
      // Doubling t splits the curve into two halves that meet at the middle. From 0 to 10, t =
      // 0.25 gives f = 0.5 and 1.25, and t = 0.75 gives f = 1.5 and 8.75; at f = 1 both formulas
      // give 5, so there is no jump.
      const float f = 2.0f * t;
      if (f < 1.0f) return from + span * 0.5f * f * f;
      return from - span * 0.5f * ((f - 1.0f) * (f - 3.0f) - 1.0f);
    }
    case kCurveEaseIn:
      return from + span * t * t;
    default:
      return current;
  }
}

void PerObjectEntryList::RemoveEntries(int32_t first, int32_t count, bool shrink) {
  if (first < 0 || count <= 0 || first >= entries.Num()) return;
  // A range reaching past the end is cut to what exists: with 5 entries, first 3 and count 10
  // removes 2.
  count = std::min(count, entries.Num() - first);
  // The bound functions, and whatever they capture, are released here before the slots are
  // removed.
  for (int32_t i = first; i < first + count; ++i) {
    entries[i].valueCallback = {};
    entries[i].finishedCallback = {};
  }
  entries.RemoveAt(first, count);
  if (shrink) ShrinkStorage();
}

// A non-empty list shrinks only with more than 64 unused slots: capacity 100 with 30 entries drops
// to 30, while capacity 60 with 10 entries stays. Shrinking replaces the storage, so references
// and pointers to entries do not survive this call.
void PerObjectEntryList::ShrinkStorage() {
  const int32_t capacity = entries.Capacity();
  const int32_t count = entries.Num();
  const bool wasteful = capacity - count > kShrinkSlack || 3 * count < 2 * capacity;
  const bool large = capacity - count > kShrinkSlackLarge || count == 0;
  if (!wasteful || !large || capacity == count) return;
  if (count == 0) {
    entries.Empty();
    return;
  }
  // The allocator rounds nothing up, so the new capacity is the count itself.
  DynamicArray<PerObjectEntry> kept;
  kept.Reserve(count);
  for (PerObjectEntry& entry : entries) kept.Add(std::move(entry));
  entries.Swap(kept);
}

void PerObjectEntryList::Update(float deltaSeconds) {
  if (!changed) return;
  const bool paused = IsGamePaused(this);
  // From the back, so a removal never moves an entry still to visit. Callbacks may add entries
  // (the storage may move): nothing is kept by reference across a call out.
  for (int32_t i = entries.Num() - 1; i >= 0; --i) {
    // A callback run for a later index may have removed entries, leaving i past the end.
    if (i >= entries.Num()) continue;
    // This comes before the pause test, so lost and ended entries are removed even while the game
    // is paused.
    if (EntryLost(entries[i]) || entries[i].ended) {
      RemoveEntries(i, 1, true);
      continue;
    }
    // A held entry gains no elapsed time and resumes where it stopped.
    if (paused && !entries[i].runsWhilePaused) continue;
    float value = 0.0f;
    bool reached = false;
    Actor* turned = nullptr;
    Actor* placed = nullptr;
    {
      PerObjectEntry& entry = entries[i];
      // A duration that is not a positive finite number ends on this update.
      const bool timed = entry.duration > 0.0f && std::isfinite(entry.duration);
      // The clamp makes the last step land exactly on the end: with duration 2, elapsed 1.9 and a
      // delta of 0.25, elapsed becomes 2 and t is 1.
      entry.elapsed = timed ? std::min(entry.elapsed + deltaSeconds, entry.duration) : entry.duration;
      const float t = timed ? entry.elapsed / entry.duration : 1.0f;
      reached = t >= 1.0f;
      // The last update takes the target itself, free of rounding from the curve. An unknown curve
      // kind therefore holds its start value and jumps to the target at the end.
      value = reached ? entry.targetValue : Ease(entry.curveKind, entry.startValue, entry.targetValue, t,
                                                 entry.currentValue);
      entry.currentValue = value;
      if (entry.drivenFloat) *entry.drivenFloat = value;
      turned = entry.turnedActor.GetAs<Actor>();
      placed = entry.placedObject.GetAs<Actor>();
    }
    if (turned) {
      const PerObjectEntry& entry = entries[i];
      Rotation r = Rotation::Lerp(entry.startRotation, entry.endRotation, value);
      if (!entry.locationOnly) {
        // The controller receives the full blended rotation; only the actor's own rotation is
        // limited to yaw afterwards.
        if (entry.turnsController) TurnController(*turned, r);
        if (entry.yawOnly) r = KeepOwnPitchAndRoll(*turned, r);
        turned->SetRotation(r);
      }
    }
    if (placed) {
      const PerObjectEntry& entry = entries[i];
      Transform placement;
      // Placement entries run from 0 to 1, so the value is the blend weight. Near either end the
      // stored transform is used as it is, which makes the actor arrive exactly on its target.
      if (value <= kPlacementBlendLow) {
        placement = entry.startPlacement;
      } else if (value >= kPlacementBlendHigh) {
        placement = entry.targetPlacement;
      } else {
        placement.translation = Vector3::Lerp(entry.startPlacement.translation, entry.targetPlacement.translation, value);
        placement.scale = Vector3::Lerp(entry.startPlacement.scale, entry.targetPlacement.scale, value);
        placement.rotation = BlendRotation(entry.startPlacement.rotation, entry.targetPlacement.rotation, value);
      }
      const bool locationOnly = entry.locationOnly != 0;
      if (!locationOnly) {
        Rotation r = placement.rotation.ToRotation();
        if (entry.yawOnly) r = KeepOwnPitchAndRoll(*placed, r);
        TurnController(*placed, r);
      }
      if (locationOnly) {
        placed->SetLocation(placement.translation);
      } else {
        placed->SetTransform(placement);
      }
    }
    if (entries[i].valueCallback.IsBound()) {
      // A copy is called because the callback may add entries and move the storage, which would
      // destroy the function while it runs.
      const EntryCallable<float> callback = entries[i].valueCallback;
      callback.ExecuteIfBound(value);
    }
    if (i < entries.Num() && entries[i].drivenFloat) *entries[i].drivenFloat = value;
    // If the value callback superseded this entry, ended is already set and the finished callback
    // is skipped.
    if (reached && i < entries.Num() && !entries[i].ended) {
      const EntryCallable<> finished = entries[i].finishedCallback;
      finished.ExecuteIfBound();
      // The finished callback may have changed the list, so the index is checked again. An entry
      // it appended lies behind the walk and first advances on the next update.
      if (i < entries.Num()) {
        entries[i].ended = 1;
        entries[i].drivenFloat = nullptr;
      }
    }
  }
  // Entries that finished in this pass are still stored, so the byte stays set for one more update
  // to remove them.
  if (entries.Num() == 0) changed = 0;
}

void PerObjectEntryList::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  Update(deltaSeconds);
}

PerObjectEntryList* GetPerObjectEntryList(ObjectBase* context) {
  World* world = context ? context->GetWorld() : nullptr;
  // The context only selects the world; the list belongs to that world's first local player. A
  // null result can go straight to the add functions, which ignore a null list.
  return GetControlEntryList(AsLocalPlayerControl(world ? world->GetFirstLocalPlayerControl() : nullptr));
}

namespace {

// Callers must end the older entries before this call: once appended, the new entry would match
// their search and be ended too.
void Append(PerObjectEntryList& list, PerObjectEntry&& entry) {
  list.entries.Add(std::move(entry));
  list.changed = 1;
}

PerObjectEntry FloatEntry(float start, float target, float duration, uint8_t curveKind, uint8_t runsWhilePaused) {
  PerObjectEntry entry;
  entry.targetValue = target;
  entry.startValue = start;
  entry.duration = duration;
  // Starting here gives an unknown curve kind a value to hold.
  entry.currentValue = start;
  entry.curveKind = curveKind;
  entry.runsWhilePaused = runsWhilePaused;
  return entry;
}

// A placement entry from the placed object's root transform; a player-controlled character
// starts from its view rotation when asked.
PerObjectEntry PlacementEntry(Actor* placed, float duration, uint8_t curveKind, uint8_t runsWhilePaused,
                              bool useViewRotation) {
  // The float is only the blend weight between the two placements. Callers have already rejected a
  // null placed actor, which is dereferenced below.
  PerObjectEntry entry = FloatEntry(0.0f, 1.0f, duration, curveKind, runsWhilePaused);
  entry.placedObject.Set(placed);
  if (PlacedComponent* root = placed->GetRootComponent()) entry.startPlacement = root->GetWorldTransform();
  if (auto* character = CastObject<Character>(placed); character && useViewRotation && character->IsPlayerControlled())
    entry.startPlacement.rotation = character->GetViewRotation().ToQuaternion();
  return entry;
}

// Superseded moves end where they are, without their finished callback. Rotation entries of the
// same actor are not touched.
void SupersedePlacements(PerObjectEntryList& list, const Actor* placed) {
  for (PerObjectEntry& old : list.entries)
    if (!old.placedObject.IsEmpty() && old.placedObject.GetEvenIfDestroying() == placed) old.ended = 1;
}

}  // namespace

void SetObjectEntry(PerObjectEntryList* list, ObjectBase* owner, float* drivenFloat, float start, float target,
                    float duration, uint8_t curveKind, uint8_t runsWhilePaused) {
  if (!list) return;
  PerObjectEntry entry = FloatEntry(start, target, duration, curveKind, runsWhilePaused);
  entry.drivenFloat = drivenFloat;
  entry.ownerObject.Set(owner);
  // The address of the float identifies the target, whatever the owner. A null pointer supersedes
  // nothing.
  if (drivenFloat)
    for (PerObjectEntry& old : list->entries)
      if (old.drivenFloat == drivenFloat) old.ended = 1;
  Append(*list, std::move(entry));
}

void AddValueCallbackEntryBound(PerObjectEntryList* list, ObjectBase* object, EntryCallable<float> callback,
                                NameValue name, float start, float target, float duration, uint8_t curveKind,
                                uint8_t runsWhilePaused) {
  if (!list) return;
  PerObjectEntry entry = FloatEntry(start, target, duration, curveKind, runsWhilePaused);
  entry.callbackName = name;
  entry.valueCallback = std::move(callback);
  entry.ownerObject.Set(object);
  // Both the name and the object must match, so one object can run several differently named
  // transitions side by side.
  if (entry.valueCallback.IsBound())
    for (PerObjectEntry& old : list->entries)
      if (old.valueCallback.IsBound() && old.callbackName == name && old.valueCallback.IsBoundTo(object))
        old.ended = 1;
  Append(*list, std::move(entry));
}

void AddObjectEntryAtPlace(PerObjectEntryList* list, Actor* placed, const Transform& target, const Vector3& offset,
                           float duration, uint8_t curveKind, uint8_t useViewRotation, uint8_t runsWhilePaused,
                           uint8_t yawOnly, uint8_t locationOnly) {
  if (!list || !placed) return;
  PerObjectEntry entry = PlacementEntry(placed, duration, curveKind, runsWhilePaused, useViewRotation != 0);
  entry.yawOnly = yawOnly;
  entry.locationOnly = locationOnly;
  entry.ownerObject.Set(placed);
  entry.targetPlacement.rotation = target.rotation;
  // The offset is in the target's own axes. With the target at (100,0,0) and a quarter turn taking
  // +x to +y, an offset of (10,0,0) gives (100,10,0).
  entry.targetPlacement.translation = target.translation + target.rotation.RotateVector(offset);
  // The scale in target is ignored, so the actor keeps its size.
  entry.targetPlacement.scale = entry.startPlacement.scale;
  SupersedePlacements(*list, placed);
  Append(*list, std::move(entry));
}

void AddPlacementWithCallbackBound(PerObjectEntryList* list, ObjectBase* callbackObject, EntryCallable<> callback,
                                   Actor* placed, const Transform& target, float duration, uint8_t curveKind,
                                   uint8_t runsWhilePaused) {
  if (!list || !placed) return;
  PerObjectEntry entry = PlacementEntry(placed, duration, curveKind, runsWhilePaused, true);
  entry.finishedCallback = std::move(callback);
  // The callback object owns the move, so the move is abandoned if that object goes; without one,
  // the placed actor owns it.
  entry.ownerObject.Set(callbackObject ? callbackObject : placed);
  entry.targetPlacement.rotation = target.rotation;
  entry.targetPlacement.translation = target.translation;
  entry.targetPlacement.scale = entry.startPlacement.scale;
  SupersedePlacements(*list, placed);
  Append(*list, std::move(entry));
}

void AddEntryWithFunction(PerObjectEntryList* list, ObjectBase* object, void (*function)(ObjectBase*, float),
                          NameValue name, float start, float target, float duration, uint8_t curveKind,
                          uint8_t runsWhilePaused) {
  EntryCallable<float> callback;
  // A missing object or function leaves the callback unbound. The function pointer plays no part
  // in superseding: two functions under one name on the same object replace each other.
  if (object && function) {
    callback.object.Set(object);
    callback.call = [function](ObjectBase* target, float value) { function(target, value); };
  }
  AddValueCallbackEntryBound(list, object, std::move(callback), name, start, target, duration, curveKind,
                             runsWhilePaused);
}

void AddRotationEntry(PerObjectEntryList* list, Actor* actor, const Rotation& target, float duration,
                      uint8_t curveKind, uint8_t startFromView, uint8_t yawOnly, uint8_t runsWhilePaused,
                      uint8_t turnsController) {
  if (!list || !actor) return;
  PerObjectEntry entry = FloatEntry(0.0f, 1.0f, duration, curveKind, runsWhilePaused);
  entry.turnedActor.Set(actor);
  entry.ownerObject.Set(actor);
  entry.startRotation = actor->GetRotation();
  if (auto* character = CastObject<Character>(actor); character && startFromView && character->IsPlayerControlled())
    entry.startRotation = character->GetViewRotation();
  entry.endRotation = target;
  entry.yawOnly = yawOnly;
  entry.turnsController = turnsController;
  // Only earlier turns of this actor end; a placement entry for it keeps running.
  for (PerObjectEntry& old : list->entries)
    if (!old.turnedActor.IsEmpty() && old.turnedActor.GetEvenIfDestroying() == actor) old.ended = 1;
  Append(*list, std::move(entry));
}

void AddTransformEntryByName(PerObjectEntryList* list, ObjectBase* callableObject, NameValue functionName,
                             Actor* actor, const Quaternion& rotation, const Vector3& location, float duration,
                             uint8_t curveKind, uint8_t runsWhilePaused) {
  if (!list || !actor) return;
  PerObjectEntry entry = PlacementEntry(actor, duration, curveKind, runsWhilePaused, true);
  // The actor is the owner, so the move completes even if callableObject goes first.
  entry.ownerObject.Set(actor);
  entry.targetPlacement.rotation = rotation;
  entry.targetPlacement.translation = location;
  entry.targetPlacement.scale = entry.startPlacement.scale;
  if (callableObject && !functionName.IsNone()) {
    entry.finishedCallback.object.Set(callableObject);
    entry.finishedCallback.call = [functionName](ObjectBase* object) {
      // The name is looked up when the move ends, and a name the object does not have is skipped.
      if (FindFunctionByName(object, functionName)) CallFunctionByName<void>(object, functionName);
    };
  }
  // Every entry of the actor ends, whichever kind it is.
  for (PerObjectEntry& old : list->entries)
    if (old.ownerObject.GetEvenIfDestroying() == actor || old.placedObject.GetEvenIfDestroying() == actor) old.ended = 1;
  Append(*list, std::move(entry));
}
