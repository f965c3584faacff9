// The script library's utilities: duration texts, names, the process float, tweens on the
// player's entry list, tagged actors and points on the ground.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/InterfacePairActor.h"
#include "game/library/SmallPropActors.h"
#include "game/library/LargeComponentC.h"
#include "game/library/OutsideBaseActorA.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/save/PlatformUserModule.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/Level.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/World.h"

namespace {

// Our choices for the fixed texts and values.
constexpr const char16_t* kHourLabel = u"h ";      // 2 characters
constexpr const char16_t* kMinuteLabel = u" min";  // 4 characters
constexpr const char16_t* kSecondLabel = u" s";    // 2 characters
constexpr const char16_t* kNoDurationText = u"-";  // 1 character
constexpr const char16_t* kShortNameMarker = u"::";
constexpr const char16_t* kNullObjectName = u"None";
// SpawnSizedVolumeActor: the offset taken from a size number, the three size names with their
// extents, and the height scale.
constexpr float kSizeNumberOffset = 1.0f;
// Names and extents are matched by position, so the two arrays must keep the same order and
// length.
constexpr const char16_t* kSizeNames[3] = {u"Small", u"Medium", u"Large"};
constexpr float kSizeExtents[3] = {1.0f, 2.0f, 4.0f};
constexpr float kSizedVolumeHeight = 1.0f;
// ProjectPointOntoGround traces this far straight down on the visibility channel.
constexpr float kGroundTraceDistance = 10000.0f;

WideText Decimal(int32_t value) { return WideText::FromUtf8(std::to_string(value)); }

}  // namespace

// These statics are shared by the whole process, not kept per world or per context.
float GameScriptLibrary::ProcessFloatValue = 0.0f;
float GameScriptLibrary::ObjectFloatValue = 0.0f;
// Held weakly, so remembering the object here does not keep it alive.
WeakObjectPtr<ObjectBase> GameScriptLibrary::ObjectFloatTarget;

void GameScriptLibrary::SetObjectEntryFor(ObjectBase* context, float& value, float from, float to, int32_t easing,
                                          uint8_t flag, ObjectBase* owner) {
  // The entry receives the address of the caller's float, so that float must live as long as the
  // entry; the owner, or the context when none is given, is what the entry is tied to. The easing
  // is cut to one byte, so 256 would arrive as 0.
  AddContextFloatEntry(context, owner ? owner : context, &value, from, to, kObjectEntryForDuration,
                       static_cast<uint8_t>(easing), flag);
}

bool GameScriptLibrary::TestOwnerObjectOf(ObjectBase* object) {
  auto* level = CastObject<Level>(GetOwnerIfEngineClass(object));
  // True only for the persistent level: an object in another level, or one for which no level is
  // found, gives false.
  return level && level->IsPersistentLevel();
}

void GameScriptLibrary::SetObjectFloat(ObjectBase* object, float value) {
  // A null object leaves the earlier target and value in place; it does not clear them.
  if (!object) return;
  // Target and value are written as a pair, and the object itself is not changed here.
  ObjectFloatTarget = object;
  ObjectFloatValue = value;
}

PlatformUserIdHolder GameScriptLibrary::GetPlatformIdentityForUser(int32_t user) {
  // The service's module, found by its name once and loaded when needed.
  static const NameValue moduleName(kPlatformUserModuleName);
  // The cast gives null both for a missing module and for one of another type, so one test below
  // covers both.
  auto* module = dynamic_cast<PlatformUserModule*>(ModuleRegistry::Instance().FindOrLoad(moduleName));
  PlatformService* service = module ? module->GetService() : nullptr;
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  // The user number goes to the identity service as it is. LocalPlayerPlatformId instead starts
  // from a local player's index and translates it.
  return identity ? identity->GetUniqueUserId(user) : PlatformUserIdHolder();
}

namespace {
// Shared by the platform calls below. Callers must expect null when the module is missing, is of
// another type or offers no service.
PlatformService* PlatformServiceByModule() {
  static const NameValue moduleName(kPlatformUserModuleName);
  auto* module = dynamic_cast<PlatformUserModule*>(ModuleRegistry::Instance().FindOrLoad(moduleName));
  return module ? module->GetService() : nullptr;
}

// The id of the world's local player of that index: its platform user's id.
PlatformUserIdHolder LocalPlayerPlatformId(World* world, int32_t index, const PlatformIdentity& identity) {
  LocalPlayer* player = world ? world->GetLocalPlayer(index) : nullptr;
  // A local player's index and its platform user index can differ, so the player is looked up
  // first and its own platform index is used.
  return player ? identity.GetUniqueUserId(player->platformUserIndex) : PlatformUserIdHolder();
}
}  // namespace

void GameScriptLibrary::RecordPlatformEvent(ObjectBase* context, const WideText& name, const PlatformEventValue& value) {
  if (!context) return;
  PlatformService* service = PlatformServiceByModule();
  PlatformEventRecorderHolder recorder = service ? service->GetEventRecorder(0) : PlatformEventRecorderHolder();
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  // Both are needed: the identity gives the player's id, the recorder takes the event. Testing
  // here also makes the dereferences below valid.
  if (!recorder || !identity) return;
  // The event is always recorded for local player 0, whatever object the context is.
  const PlatformUserIdHolder id = LocalPlayerPlatformId(context->GetWorld(), 0, *identity);
  if (!id) return;
  // The value travels as the event's single attribute, under a fixed attribute name.
  const PlatformEventAttributes attributes{{NameValue(kPlatformEventAttributeName), value}};
  recorder->RecordEvent(*id, name.View(), attributes);
}

void GameScriptLibrary::PlatformUserCallForPlayer(ObjectBase* context, int32_t localPlayerIndex) {
  World* world = context ? context->GetWorld() : nullptr;
  // The index is checked against the current player count before the service module is looked up,
  // so a bad index does not cause the module to load.
  if (!world || localPlayerIndex < 0 || localPlayerIndex >= world->GetLocalPlayerCount()) return;
  PlatformService* service = PlatformServiceByModule();
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  if (!identity) return;
  LocalPlayer* player = world->GetLocalPlayer(localPlayerIndex);
  // The requests holder is kept for the whole statement so that it lives through the call. This
  // request names the player by controller index, while the other platform calls use a platform
  // user id.
  if (PlatformUserRequestsHolder requests = identity->GetUserRequests(); requests && player)
    requests->RequestForController(player->GetControllerIndex(), 0, 0, {});
}

void GameScriptLibrary::PlatformUserCallWithObject(ObjectBase* context, PlatformRequestObjectHolder object) {
  World* world = context ? context->GetWorld() : nullptr;
  // Without an object or a world the module is not even looked up, and the null service carries
  // through the steps below.
  PlatformService* service = object && world ? PlatformServiceByModule() : nullptr;
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  if (identity) {
    const PlatformUserIdHolder id = LocalPlayerPlatformId(world, 0, *identity);
    PlatformUserRequestsHolder requests = identity->GetUserRequests();
    if (id && requests) requests->RequestWithObject(*id, object, {});
  }
  // Drops this function's own hold on the object on every path, whether or not a request was made.
  object.Reset();
}

WideText GameScriptLibrary::FormatDurationText(int32_t seconds) {
  // Splits the total into hours, minutes below 60 and seconds below 60: 3720 gives 1, 2 and 0,
  // which reads "1h 2 min". Hours have no upper limit and do not roll over into days.
  const int32_t hours = seconds / 3600;
  const int32_t minutes = (seconds / 60) % 60;
  const int32_t rest = seconds % 60;
  WideText text;
  // Parts that are zero are left out, so 45 gives just "45 s".
  if (hours > 0) {
    text.Append(Decimal(hours).View());
    text.Append(kHourLabel);
  }
  if (minutes > 0) {
    text.Append(Decimal(minutes).View());
    text.Append(kMinuteLabel);
  }
  if (rest > 0) {
    text.Append(Decimal(rest).View());
    text.Append(kSecondLabel);
  }
  // Reached for 0 and also for negative input, whose parts all fail the tests above; both read
  // "-".
  if (text.IsEmpty()) text = kNoDurationText;
  return text;
}

void GameScriptLibrary::AppendHexByte(uint8_t value, WideText& text) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  // The high four bits come first: 0x3F gives "3F", and 5 gives "05", so the result has two digits
  // for any value.
  const char16_t pair[2] = {kDigits[value >> 4], kDigits[value & 0xF]};
  // The pair has no terminating zero, so its length must be passed explicitly.
  text.Append(std::u16string_view(pair, 2));
}

NameValue GameScriptLibrary::GetObjectShortName(ObjectBase* object, bool whole) {
  if (!object) return NameValue(kNullObjectName);
  const std::u16string name = object->GetName().ToString();
  if (whole) return object->GetName();
  // Searches from the end, so only what follows the last marker is kept: "A::B::C" gives "C". A
  // name without the marker is returned whole.
  const size_t at = name.rfind(kShortNameMarker);
  if (at == std::u16string::npos) return object->GetName();
  // The 2 is the length of the marker and must change along with it.
  return NameValue(std::u16string_view(name).substr(at + 2));
}

void GameScriptLibrary::SetProcessFloat(float value) { ProcessFloatValue = value; }

void GameScriptLibrary::SetArrayElementEntry(ObjectBase* context, DynamicArray<float>& values, int32_t index, float to,
                                             float duration, int32_t easing, uint8_t flag, ObjectBase* owner) {
  // Must come before the element's address is taken below; an index outside the array starts no
  // entry.
  if (!values.IsValidIndex(index)) return;
  // The array lives in the owner (the context when none is given); the entry ends with it.
  AddContextFloatEntry(context, owner ? owner : context, &values[index], values[index], to, duration,
                       static_cast<uint8_t>(easing), flag);
}

void GameScriptLibrary::MoveActorToLocation(ObjectBase* context, ObjectBase* actor, Vector3 location, float duration,
                                            int32_t easing) {
  AddContextPlacementEntry(context, actor, location, duration, static_cast<uint8_t>(easing));
}

void GameScriptLibrary::TurnActorToRotation(ObjectBase* context, ObjectBase* actor, Rotation target, float duration,
                                            int32_t easing, bool startFromView, bool yawOnly, int32_t runsWhilePaused,
                                            int32_t turnsController) {
  // The switches become single bytes for the entry. Only the low byte of the two integer ones is
  // kept, so 1 stays 1 but 256 turns into 0.
  AddContextRotationEntry(context, actor, target.pitch, target.yaw, target.roll, duration, static_cast<uint8_t>(easing),
                          startFromView ? 1 : 0, yawOnly ? 1 : 0, static_cast<uint8_t>(runsWhilePaused & 0xFF),
                          static_cast<uint8_t>(turnsController & 0xFF));
}

ObjectBase* GameScriptLibrary::SpawnSizedVolumeActor(ObjectBase* context, WideText sizeName, float sizeNumber) {
  World* world = context ? context->GetWorld() : nullptr;
  if (!world) return nullptr;
  const Transform* at = GetSubLevelTransform(GetLevelScriptObjectOf(context));
  // The actor starts at the transform of the level that holds the context, or at the default
  // transform when none is found.
  auto* actor = world->CreateActor<OutsideBaseActorA>(at ? *at : Transform());
  if (!actor) return nullptr;
  // -1 means that no size was chosen. It has to be negative because 0 is a valid extent.
  float extent = -1.0f;
  // A positive number takes precedence, and the name is then ignored. 3.7 less the offset of 1 is
  // 2.7, cut to an extent of 2; 0.5 ends at 0.
  if (sizeNumber > 0.0f) {
    // A number below the offset would give a negative (mirrored) box: it is held at 0.
    extent = std::max(0.0f, std::trunc(sizeNumber - kSizeNumberOffset));
  } else {
    // With no positive number the name decides: "Medium" gives 2. An unknown name leaves -1.
    const NameValue name(sizeName);
    for (int i = 0; i < 3; ++i)
      if (name == NameValue(kSizeNames[i])) extent = kSizeExtents[i];
  }
  // Without a chosen size the box keeps the scale it was created with. Otherwise width and depth
  // take the extent, while the height scale is fixed.
  if (extent >= 0.0f) {
    if (BoxVolume* box = actor->GetVolumeBox()) box->SetWorldScale(Vector3(extent, extent, kSizedVolumeHeight));
  }
  return actor;
}

DynamicArray<ObjectBase*> GameScriptLibrary::CollectChildrenOfClass(ObjectBase* container, ClassRecord* cls,
                                                                  NameValue tag) {
  DynamicArray<ObjectBase*> found;
  const auto* parent = CastObject<Actor>(container);
  if (!parent) return found;
  std::vector<Actor*> children;
  parent->CollectAttachedActors(children);
  // A child must pass the class test and, when a tag is given, carry that tag; an empty tag
  // accepts children with any tags or none.
  for (Actor* child : children)
    if (ClassChainTest(child, cls) && (tag.IsNone() || child->HasTag(tag))) found.Add(child);
  return found;
}

bool GameScriptLibrary::HasLargeComponentC(ObjectBase* actor) {
  const auto* owner = CastObject<Actor>(actor);
  return owner && owner->FirstComponentOfClass<LargeComponentC>() != nullptr;
}

ObjectBase* GameScriptLibrary::GetLevelScriptObjectOf(ObjectBase* object) {
  auto* level = CastObject<Level>(GetOwnerIfEngineClass(object));
  // Gives null when the object is in no level, or when that level's script actor is not a sublevel
  // script object.
  return level ? AsSubLevelScriptObject(level->GetScriptActor()) : nullptr;
}

DynamicArray<ObjectBase*> GameScriptLibrary::CollectActorsWithTag(ObjectBase* context, NameValue tag) {
  DynamicArray<ObjectBase*> found;
  World* world = context ? context->GetWorld() : nullptr;
  if (!world) return found;
  // Visits the actors of the whole world, so the cost grows with their number. Unlike in
  // CollectChildrenOfClass, an empty tag is no wildcard here: it goes to HasTag like any other.
  world->ForEachActor([&](Actor* actor) {
    if (actor->HasTag(tag)) found.Add(actor);
  });
  return found;
}

bool GameScriptLibrary::ProjectPointOntoGround(ObjectBase* context, Vector3& point) {
  World* world = context ? context->GetWorld() : nullptr;
  const PhysicsScene* scene = world ? PhysicsScene::Find(world) : nullptr;
  if (!scene) return false;
  HitResult hit;
  // The trace starts at the point itself, so a surface above it is not found. On a miss the point
  // keeps its old value.
  if (!scene->LineTraceSingle(hit, point, point - Vector3::Up() * kGroundTraceDistance, CollisionChannel_Visibility))
    return false;
  point = hit.location;
  return true;
}

bool GameScriptLibrary::PlayerHoldsObjectOfClass(ObjectBase* context, ClassRecord* cls) {
  const ObjectBase* character = GetLocalControlPawn(GetLocalPlayerControl(context));
  // Only a game character is asked for its holder; any other pawn counts as holding nothing.
  if (!IsGameCharacterObject(character)) return false;
  const HeldObjectComponent* holder = GetUserHolder(character);
  return holder && holder->HeldObjectIsA(cls);
}

void GameScriptLibrary::AddUniqueText(ObjectBase* object, WideText text) {
  auto* actor = CastObject<InterfacePairActor>(object);
  if (!actor) return;
  // Compares without regard to letter case: once "Door" is held, "door" is not added, and the
  // first spelling stays. The scan covers the whole list, and the order of adding is kept.
  for (const WideText& held : actor->Texts)
    if (CompareWideTextNoCase(held.CStr(), text.CStr()) == 0) return;
  actor->Texts.Add(std::move(text));
}

void GameScriptLibrary::SetFlagAndNotify(ObjectBase* object) {
  auto* actor = CastObject<GameActorRootChildA>(object);
  if (!actor) return;
  // The byte is set before the event is raised, so a listener that reads the actor sees it as 1.
  // The event is raised on each call, even when the byte was already 1.
  actor->StateByte = 1;
  GameActorRootChildA::OnFlagSet.Raise(actor);
}
