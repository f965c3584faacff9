/*
 * Connects the stations, portals and gates found in the world to the rules object and opens the
 * gates later. FindStations has to run before RegisterAllPortals, because an unlinked portal
 * copies the station pointer that the rules hold at that moment. Likewise GroupGates must fill
 * GatesByMode before OpenModeGates can remove anything. The rules' lists are the shared state, and
 * entries whose object is gone are skipped or dropped when met.
 */
#include "game/central/RunStations.h"

#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/RunRules.h"
#include "game/framework/GameActorH.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The qualified handler names the stations' events are bound by (our choice).
constexpr char16_t kEndRunHandler[] = u"RunRules::EndRun";
constexpr char16_t kStartTriggeredHandler[] = u"RunRules::OnStartTriggered";
constexpr char16_t kPortalUsedHandler[] = u"RunRules::OnPortalUsed";

std::vector<Actor*> ActorsOf(RunRules* rules, const ClassRecord* cls) {
  std::vector<Actor*> actors;
  CollectWorldActorsOfClass(rules, cls, actors);
  return actors;
}

// Listeners receive the address of a single byte, so the local has to live until the broadcast
// returns.
void BroadcastMode(NamedBindingList& list, uint8_t mode) {
  uint8_t parameters = mode;
  BroadcastNamedBindings(list, &parameters);
}

// Destroys and removes, from last to first, the mode's gates of the stage that pass; a gate gone
// meanwhile is only removed.
template <class Test>
void RemoveGates(RunRules* rules, uint8_t mode, uint8_t stage, Test passes) {
  DynamicArray<WeakObjectPtr<ObjectBase>>* gates = rules->GatesByMode.Find(mode);
  if (!gates) return;
  // Going downward keeps the indexes still to visit valid. Removing index 2 of 4 moves the last
  // entry to index 2, which is already done.
  for (int32_t i = gates->Num() - 1; i >= 0; --i) {
    if (!(*gates)[i]) {
      gates->RemoveAt(i);
      continue;
    }
    auto* gate = CastObject<GameActorH>((*gates)[i]);
    // A gate that fails a test stays in the list, so a later call can still open it.
    if (!gate || gate->StageByte != stage || !passes(*gate)) continue;
    gate->Destroy();
    gates->RemoveAt(i);
  }
}

}  // namespace

// A station carrying both tags is registered as the return portal. When several carry the same
// tag, each one is bound, but the rules keep the last one found.
void FindStations(RunRules* rules) {
  if (!rules) return;
  for (Actor* station : ActorsOf(rules, RunStation::StaticClass())) {
    if (station->HasTag(NameValue(kReturnPortalTag))) {
      RegisterReturnPortal(rules, station);
    } else if (station->HasTag(NameValue(kStartTriggerTag))) {
      RegisterStartTrigger(rules, station);
    }
  }
}

void RegisterReturnPortal(RunRules* rules, ObjectBase* station) {
  auto* run = CastObject<RunStation>(station);
  if (!rules || !run) return;
  rules->ReturnPortal = run;
  // Registration starts the return portal outside its controlled mode; PlaceReturnPortalAt later
  // moves it and switches the mode on.
  run->LeaveControlledMode();
  run->UseRadius = kStationUseRadius;
  AddUniqueDynamicBinding(run->StationEvent, rules, HandlerNameOf(kEndRunHandler));
}

void RegisterStartTrigger(RunRules* rules, ObjectBase* station) {
  auto* run = CastObject<RunStation>(station);
  if (!rules || !run) return;
  rules->StartTrigger = run;
  run->UseRadius = kStationUseRadius;
  AddUniqueDynamicBinding(run->StationEvent, rules, HandlerNameOf(kStartTriggeredHandler));
}

void RegisterAllPortals(RunRules* rules) {
  if (!rules) return;
  for (Actor* portal : ActorsOf(rules, ModePortal::StaticClass())) RegisterPortal(rules, portal);
}

// A portal links up once: a second call returns before the linking, so a station registered
// afterwards does not reach it.
bool RegisterPortal(RunRules* rules, ObjectBase* object) {
  auto* portal = CastObject<ModePortal>(object);
  if (!rules || !portal || rules->Portals.Contains(portal)) return false;
  // An existing link wins over the tags, and KindFlag then stays as it was.
  if (!portal->LinkedStation) {
    if (portal->HasTag(NameValue(kStartTriggerTag))) {
      portal->LinkedStation = rules->StartTrigger;
      portal->KindFlag = 1;
    } else if (portal->HasTag(NameValue(kReturnPortalTag))) {
      portal->LinkedStation = rules->ReturnPortal;
      portal->KindFlag = 0;
    }
  }
  // One handler: the binding replaces what the event held.
  portal->UsedEvent.Entries().Empty();
  AddUniqueDynamicBinding(portal->UsedEvent, rules, HandlerNameOf(kPortalUsedHandler));
  portal->UsedFlag = 0;
  rules->Portals.Add(portal);
  return true;
}

void LeaveControlledModes(RunRules* rules) {
  if (!rules) return;
  LeaveStationControlledMode(rules->StartTrigger.Get());
  LeaveStationControlledMode(rules->ReturnPortal.Get());
}

void PlaceReturnPortalAt(RunRules* rules, const Vector3& location, const Rotation& rotation) {
  auto* station = rules ? CastObject<RunStation>(rules->ReturnPortal) : nullptr;
  if (!station) return;
  station->PlaceAt(location, rotation);
  station->EnterControlledMode();
}

void SetPortalFlags(RunRules* rules, const ObjectBase* except, bool on) {
  if (!rules) return;
  // A null except matches no portal, so every living portal gets the flag.
  for (const WeakObjectPtr<ObjectBase>& held : rules->Portals)
    if (ObjectBase* portal = held.Get(); portal && portal != except) SetActorComponentFlag(portal, on);
}

void GroupGates(RunRules* rules) {
  if (!rules) return;
  // Starting from an empty map keeps a second call from listing the same gates twice.
  rules->GatesByMode = {};
  for (Actor* actor : ActorsOf(rules, GameActorH::StaticClass())) {
    // The unchecked cast relies on ActorsOf having collected actors of this class.
    auto* gate = static_cast<GameActorH*>(actor);
    rules->GatesByMode.FindOrAdd(gate->ModeByte).Add(gate);
  }
}

// Opens up to three stages: seen, unlocked and completed. For a mode that is unlocked but not
// completed, gates of stage 0 and 1 go and those of stage 2 stay. Each event is broadcast before
// the gates of its stage are destroyed, so listeners run while those gates still exist. Mode 0 is
// ignored.
void OpenModeGates(RunRules* rules, uint8_t mode) {
  if (!rules || mode == 0) return;
  rules->MarkRowSeen(mode);
  BroadcastMode(rules->ModeSeenEvent, mode);
  RemoveGates(rules, mode, 0, [](const GameActorH&) { return true; });
  // A mode above 4 skips this stage, yet it can still reach the completed one, which does not
  // depend on the unlock.
  if (mode <= 4 && rules->IsModeUnlocked(mode)) {
    BroadcastMode(rules->ModeUnlockedEvent, mode);
    RemoveGates(rules, mode, 1, [](const GameActorH&) { return true; });
  }
  GameSaveData* save = GetCurrentSaveData();
  if (save && save->KindTables.ByteList.Contains(mode)) {
    BroadcastMode(rules->ModeCompletedEvent, mode);
    // Completion removes the stage 2 gates with a negative Counter; those at 0 or above remain
    // standing and listed.
    RemoveGates(rules, mode, 2, [](const GameActorH& gate) { return gate.Counter < 0; });
  }
}

// Calling this again repeats the broadcasts that apply, while gates already removed are no longer
// in the lists.
void OpenAllModeGates(RunRules* rules) {
  for (uint8_t mode : {1, 3, 2, 4}) OpenModeGates(rules, mode);
}
