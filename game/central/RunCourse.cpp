#include "game/central/RunCourse.h"

#include <vector>

#include "core/WideText.h"
#include "game/central/CentralAccess.h"
#include "runtime/log/Log.h"
#include "game/central/RunResults.h"
#include "game/base/HeldItemInfo.h"
#include "game/central/LocalPlayerControl.h"
#include "game/base/NamedBindingList.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/central/RunRules.h"
#include "game/central/RunStations.h"
#include "game/central/RunTick.h"
#include "game/central/SmallScriptObject.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/central/WorldHub.h"
#include "game/framework/ModePortal.h"
#include "game/library/RulesToggledActor.h"
#include "game/library/DualCounterItem.h"
#include "game/library/LabelledGameActor.h"
#include "game/library/OutsideBaseActorA.h"
#include "game/library/SpawnPools.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelCellGrid.h"
#include "game/state/SaveKindTables.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The qualified name the control's character event is bound by (our choice).
constexpr char16_t kControlCharacterHandler[] = u"RunRules::OnControlCharacterEvent";

bool Has(const WideText& text, const char16_t* word) { return FindWideTextNoCase(text.CStr(), word) != nullptr; }

uint64_t FrameOf(RunRules* rules) {
  World* world = rules->GetWorld();
  return world ? world->GetFrameNumber() : 0;
}

// Without a world there are no frames: every change counts as a frame of its own.
void MarkRunChanged(RunRules* rules) {
  if (rules->GetWorld()) rules->RunChangeFrame = FrameOf(rules);
}

bool LayoutPending(RunRules* rules) { return rules->Grid && rules->Grid->LayoutBusy; }

int32_t SavedBestLevel(RunRules* rules, uint8_t row) {
  GameStateManager* manager = GetGameStateManager(rules);
  GameSaveData* data = manager ? manager->GetSaveData() : nullptr;
  SaveKindEntry* entry = data ? FindKindEntry(*data->GetKindTables(), row) : nullptr;
  return entry ? entry->BestLevel : 0;
}

// The run's level text of the save data goes at every level start and at the run's end.
void EmptySavedRunText(RunRules* rules) {
  GameStateManager* manager = GetGameStateManager(rules);
  if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr) data->GetKindTables()->Text = WideText();
}

void PlaceActor(ObjectBase* object, const Vector3& place) {
  if (auto* actor = CastObject<Actor>(object)) actor->SetLocation(place);
}

// The script object of the level that holds the actor, when it is a level piece's.
ObjectBase* LevelScriptOfActor(ObjectBase* object) {
  auto* actor = CastObject<Actor>(object);
  const Level* level = actor ? actor->GetLevel() : nullptr;
  return level ? CastObject<SubLevelScriptObject>(level->GetScriptActor()) : nullptr;
}

// The restart data of a portal: a mode portal's exit place, rotation and view place; another
// actor's own place.
void RecordRestartPlaces(RunRules* rules, ObjectBase* portal) {
  if (auto* mode = CastObject<ModePortal>(portal)) {
    rules->RestartPlace = mode->GetExitPlace();
    rules->RestartRotation = mode->PortalRotation;
    rules->RestartViewPlace = mode->ViewPlace;
    return;
  }
  auto* actor = CastObject<Actor>(portal);
  rules->RestartPlace = actor ? actor->GetLocation() : Vector3{};
  rules->RestartRotation = actor ? actor->GetRotation() : Rotation{};
  rules->RestartViewPlace = rules->RestartPlace;
}

// A portal used while the item holder is out: its toggle count goes down (when the player's
// character is disabled), and in a run it is toggled off; either way its flag is cleared.
void ReleaseHolderForPortal(RunRules* rules) {
  ObjectBase* holderObject = rules->GetItemHolder();
  HeldItemInfo* holder = AsHeldItem(holderObject);
  if (!holder) return;
  if (IsPlayerCharacterDisabled(rules)) {
    holder->DecrementAndRaiseToggleEvent(false);
    SetActorComponentFlag(holderObject, false);
  }
  if (rules->RunActive) {
    holder->RaiseToggleEvent(false);
    SetActorComponentFlag(holderObject, false);
  }
}

uint8_t RowOfPortalName(const WideText& text) {
  if (Has(text, kRowOneWord)) return 1;
  if (Has(text, kRowThreeWord)) return 3;
  if (Has(text, kRowTwoWord)) return 2;
  if (Has(text, kRowFourWord)) return 4;
  return 0;
}

void EmptyViewLists(RunRules* rules) {
  for (DynamicArray<WeakObjectPtr<ObjectBase>>& list : rules->ViewLists) list.Empty();
}

// A row as a run finds it: the allowance at its start, no counts, no rewards, unflagged.
void ResetRow(RulesTableRow& row) {
  row.Allowance = row.AllowanceStart;
  row.EventCountB = row.EventCountA = 0;
  row.LevelIndex = row.FlaggedLevelIndex = 0;
  row.KeywordEventCount = 0;
  row.Flagged = 0;
  EmptyRewardRecords(row.RowRewards, 0);
  EmptyRewardRecords(row.AllowanceRewards, 0);
}

// The game character of the world's local player control, or null.
GameCharacter* ControlCharacter(RunRules* rules) {
  LocalPlayerControl* control = GetLocalPlayerControl(rules);
  return control ? control->GetCharacter() : nullptr;
}

void RequestSave(RunRules* rules) {
  if (GameStateManager* manager = GetGameStateManager(rules)) manager->RequestSave(true);
}

}  // namespace

void StartRunPlay(RunRules* rules) {
  if (!rules) return;
  rules->InHub = 1;
  if (!rules->SpawnPools) rules->SpawnPools = CreateSpawnPools(rules, rules->SpawnPoolsClass);
  if (!rules->EffectList) rules->EffectList = CreateTimedEffectList(rules);
  for (uint8_t index = 1; index <= 4; ++index) {
    if (RulesTableRow* row = rules->FindRow(index)) ResetRow(*row);
  }
  rules->SelectRow(1);
  for (uint8_t index = 1; index <= 4; ++index)
    if (RulesTableRow* row = rules->FindRow(index)) row->LevelIndex = SavedBestLevel(rules, index);
  if (LocalPlayerControl* control = GetLocalPlayerControl(rules))
    AddUniqueDynamicBinding(control->ControlledCharacterHandlers, rules, HandlerNameOf(kControlCharacterHandler));
  FindStations(rules);
  RegisterAllPortals(rules);
  GroupGates(rules);
  OpenAllModeGates(rules);
}

void OnControlCharacterEvent(RunRules* rules, ObjectBase* character) {
  // An untargeted character (one the player only watches) is not the one the rules wait for.
  if (!rules || !character || CastObject<UntargetedPlayerCharacter>(character)) return;
  if (LocalPlayerControl* control = GetLocalPlayerControl(rules)) control->ControlledCharacterHandlers.RemoveObject(rules);
}

void RunRules::OnStartPlay() {
  RulesBase::OnStartPlay();
  // Off the front-end maps a notice left up by the level before goes away when play begins.
  if (GetWorld() && !IsCurrentMapOneOfTwo(this))
    if (WorldHub* hub = GetWorldHub(this))
      if (SmallScriptObject* small = hub->GetSmallScriptObject()) small->CloseNotice();
  StartRunPlay(this);
}

bool CanChangeRun(RunRules* rules) {
  if (!rules || LayoutPending(rules)) return false;
  return !rules->GetWorld() || rules->RunChangeFrame != FrameOf(rules);
}

bool OnPortalUsed(RunRules* rules, ObjectBase* portal, NameValue portalName) {
  if (!CanChangeRun(rules) || !portal) return false;
  MarkRunChanged(rules);
  if (auto* used = CastObject<ModePortal>(rules->UsedPortal)) used->Reset();
  rules->UsedPortal = portal;
  ReleaseHolderForPortal(rules);
  const WideText text(portalName.ToString());
  const bool returnWord = Has(text, kReturnPortalWord);
  const bool nextLevelWord = Has(text, kNextLevelPortalWord);
  rules->RestartValue = 0;
  rules->RestartUsesCounter = 0;
  rules->RestartRowIndex = 0;
  RecordRestartPlaces(rules, portal);
  rules->RestartPortal = portal;
  if (returnWord) {
    // The return keyword comes first: the return station moves to the portal, nothing else.
    PlaceReturnPortalAt(rules, rules->RestartPlace, Rotation{});
    return true;
  }
  if (!nextLevelWord) {
    const uint8_t row = RowOfPortalName(text);
    // A portal of no mode has no row to start: the mode choice is ignored (our choice).
    if (row == 0 || !rules->FindRow(row)) return true;
    if (auto* mode = CastObject<ModePortal>(portal)) LeaveStationControlledMode(mode->LinkedStation.Get());
    SetPortalFlags(rules, portal, true);
    rules->RestartUsesCounter = Has(text, kPracticePortalWord) ? 1 : 0;
    rules->RestartRowIndex = row;
    rules->FindRow(row)->LevelIndex = SavedBestLevel(rules, row);
    RestartAtCounter(rules, 0);
    return true;
  }
  // The next-level request of this portal's frame is the portal use itself.
  rules->RunChangeFrame = ~uint64_t(0);
  const bool changed = RequestNextLevel(rules, LevelScriptOfActor(portal));
  MarkRunChanged(rules);
  if (auto* toggled = CastObject<RulesToggledActor>(rules->PortalExtra)) toggled->SetVisibleAndNotify(true);
  else if (auto* extra = CastObject<Actor>(rules->PortalExtra)) extra->SetHidden(false);
  return changed;
}

void RestartAtCounter(RunRules* rules, int32_t value) {
  if (!rules) return;
  rules->RestartValue = value;
  if (RulesTableRow* row = rules->FindRow(rules->RestartRowIndex)) {
    if (rules->RestartUsesCounter) {
      row->LevelIndex = value;
      row->Flagged = 0;
    } else {
      row->Allowance = value;
      row->Flagged = 1;
    }
  }
  rules->SelectRow(rules->RestartRowIndex);
  if (rules->Grid) rules->Grid->ResetSpawnedPools(true, false);
  rules->LayOutLevel();
  if (auto* trigger = CastObject<Actor>(rules->StartTrigger)) trigger->PlaceAt(rules->RestartPlace, rules->RestartRotation);
  PlaceActor(rules->ReturnPortal.Get(), rules->RestartViewPlace);
}

void SwitchLevel(RunRules* rules, uint8_t rowIndex, bool flagged, const Vector3& place, const Rotation& rotation,
                 const Vector3& viewPlace) {
  if (!rules) return;
  if (RulesTableRow* row = rules->FindRow(rowIndex)) row->Flagged = flagged;
  rules->SelectRow(rowIndex);
  if (rules->Grid) rules->Grid->ResetSpawnedPools(true, false);
  rules->LayOutLevel();
  if (auto* trigger = CastObject<Actor>(rules->StartTrigger)) trigger->PlaceAt(place, rotation);
  PlaceActor(rules->ReturnPortal.Get(), viewPlace);
}

void RunRules::SwitchLevelUnflagged(uint8_t rowIndex, Vector3 place, Rotation rotation, Vector3 viewPlace) {
  SwitchLevel(this, rowIndex, false, place, rotation, viewPlace);
}

void RunRules::SwitchLevelFlagged(uint8_t rowIndex, Vector3 place, Rotation rotation, Vector3 viewPlace) {
  SwitchLevel(this, rowIndex, true, place, rotation, viewPlace);
}

bool RequestNextLevel(RunRules* rules, ObjectBase* trigger) {
  if (!CanChangeRun(rules) || IsStationInControlledMode(rules->StartTrigger.Get())) return false;
  MarkRunChanged(rules);
  rules->NextLevelTrigger = trigger;
  rules->AdjustCounter(1);
  rules->LayOutLevel();
  if (!rules->CurrentRowFlag())
    if (TimedEffectList* list = GetEffectList(rules)) list->ExpireAll(true);
  return true;
}

namespace {
// The text the run's start passes for each sized volume it starts in (ours; 5 characters).
constexpr char16_t kStartPlaceText[] = u"Start";

// Each OutsideBaseActorA the character stands in at the run's start counts as a place entered,
// with the script object of the volume's level piece.
void EnterStartingVolumes(RunRules* rules, ObjectBase* character) {
  auto* actor = CastObject<Actor>(character);
  auto* shape = actor ? CastObject<ShapeComponent>(actor->GetRootComponent()) : nullptr;
  if (!shape) return;
  std::vector<Actor*> volumes;
  shape->GetOverlappingActors(volumes, OutsideBaseActorA::StaticClass());
  for (Actor* volume : volumes) {
    ObjectBase* level = GetOwnerIfEngineClass(volume);
    auto* levelObject = CastObject<Level>(level);
    OnPlaceEntered(rules, WideText(kStartPlaceText),
                   levelObject ? AsSubLevelScriptObject(levelObject->GetScriptActor()) : nullptr);
    if (!rules->CurrentRowFlag()) StartTickTimer(rules);
  }
}
}  // namespace

void OnStartTriggered(RunRules* rules, ObjectBase* character) {
  if (!rules || !CastObject<GameCharacter>(character)) return;
  RulesTableRow* row = rules->CurrentRow();
  rules->PreviousHeldItem = nullptr;
  LeaveControlledModes(rules);
  EmptySavedRunText(rules);
  EmptyViewLists(rules);
  rules->TimeBudget = row ? row->TimeBudget : 0.0f;
  rules->CounterAdjusted = 0;
  if (rules->Grid) rules->Grid->ResetSpawnedPools(false, true);
  const bool flagged = row && row->Flagged;
  if (!flagged) {
    if (TimedEffectList* list = GetEffectList(rules)) {
      list->Restart();
      list->StartTimer();
    }
    ++rules->LevelsPlayedB;
    ++rules->LevelsPlayedA;
    CollectCounterTargets(rules);
  }
  rules->SwitchedTotal += rules->SwitchedCount;
  rules->LevelEventCountA = 0;
  rules->PiecesTotal += rules->RowLimitValue();
  rules->SpawnsTotal += rules->PlacedSpawns;
  if (row) row->AllowanceRewards.Empty();
  const bool wasActive = rules->RunActive;
  rules->LevelEventCountB = 1;
  rules->ScoreMultiplier = 1.0f;
  rules->ShowResults = 1;
  rules->InHub = 0;
  rules->RunActive = 1;
  bool needsStationMove = false;
  if (flagged && row->Allowance <= 0) {
    if (!wasActive) {
      // The first level of a flagged run fills its allowance.
      row->Allowance = row->AllowanceStart;
      row->FlaggedLevelIndex = 0;
    } else {
      needsStationMove = true;
    }
  }
  if (flagged) ClearCounterDisplay(rules, false);
  EnterStartingVolumes(rules, character);
  if (GameCharacter* player = ControlCharacter(rules)) player->Health = player->MaxHealth;
  GW_LOG(LogRun, Display, "run started: row %d, counter %d%s", static_cast<int>(rules->RowIndex),
         rules->CurrentRowCounter(), flagged ? ", flagged" : "");
  RequestSave(rules);
  // A flagged run without allowance left can only go back: the return portal waits at the player.
  if (needsStationMove)
    if (auto* at = CastObject<Actor>(character)) PlaceReturnPortalAt(rules, at->GetLocation(), Rotation{});
}

void CollectCounterTargets(RunRules* rules) {
  if (!rules) return;
  DynamicArray<WeakObjectPtr<ObjectBase>>& targets = rules->ViewLists[1];
  targets.Empty();
  if (!CastObject<DualCounterItem>(rules->LevelCounterDisplay)) return;
  std::vector<Actor*> parts;
  CollectWorldActorsOfClass(rules, LabelledGameActor::StaticClass(), parts);
  for (Actor* part : parts) targets.Add(part);
}

void UpdateLevelCounterDisplay(RunRules* rules) {
  if (auto* dual = rules ? CastObject<DualCounterItem>(rules->LevelCounterDisplay) : nullptr)
    dual->AddToSecondCounter(dual->GetSecondCounterMax());
}

namespace {
// The view of the player's screen overlay: its owning control's viewing object.
ViewingObject* ViewOfPlayer(RunRules* rules) {
  PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(rules);
  PlayerControl* control = overlay ? overlay->GetOwningControl() : nullptr;
  return control ? control->GetViewingObject() : nullptr;
}
}  // namespace

bool OnPlayerCharacterDied(RunRules* rules, ObjectBase* character) {
  if (!rules || !character) return false;
  TimerService* timers = GetWorldTimerService(rules);
  // One death per run: a second one while the respawn waits, or in the same frame, changes
  // nothing. A pending layout does not hold a death back: ending the run releases it.
  if (timers && timers->TimerExists(rules->RespawnTimer)) return false;
  if (rules->GetWorld()) {
    if (rules->DeathFrame == FrameOf(rules)) return false;
    rules->DeathFrame = FrameOf(rules);
  }
  StopTickTimer(rules);
  GW_LOG(LogRun, Display, "the player's character died%s", rules->RunActive ? ": the run ends" : "");
  rules->RespawnClass = character->GetClass();
  rules->ShowResults = rules->RunActive;
  if (const RulesTableRow* row = rules->CurrentRow()) rules->ScoreMultiplier = row->EndMultiplier;
  if (rules->RunActive && timers) {
    timers->StartTimer(rules->RespawnTimer, TimerCallable(rules, [rules] { RespawnAfterDeath(rules); }), kRespawnDelaySeconds,
                       false);
  } else {
    if (ViewingObject* view = ViewOfPlayer(rules)) {
      const ViewColour colour{kHubDeathColour[0], kHubDeathColour[1], kHubDeathColour[2], kHubDeathColour[3]};
      view->StartFade(1.0f, 0.0f, kHubDeathFadeSeconds, colour);
    }
    RespawnAfterDeath(rules);
  }
  return true;
}

void RespawnAfterDeath(RunRules* rules) {
  if (!rules) return;
  if (TimerService* timers = GetWorldTimerService(rules)) timers->StopTimer(rules->RespawnTimer);
  ObjectBase* character = nullptr;
  World* world = rules->GetWorld();
  if (world && rules->RespawnClass && ClassDerivesFrom(rules->RespawnClass, Actor::StaticClass()))
    character = world->CreateActorAt(rules->RespawnClass, Vector3{5000.0f, 5000.0f, 5000.0f}, Rotation{});
  // The player takes the new character, which waits at the return portal's view place.
  if (auto* pawn = CastObject<Pawn>(character)) {
    if (LocalPlayerControl* control = GetLocalPlayerControl(rules)) control->Possess(pawn);
    if (auto* station = CastObject<RunStation>(rules->ReturnPortal)) pawn->SetLocation(station->GetViewPlace());
    GW_LOG(LogRun, Display, "the player respawned as %s at the return portal", pawn->GetName().ToNarrowString().c_str());
  }
  EndRun(rules, character);
}

bool EndRun(RunRules* rules, ObjectBase* character) {
  if (!rules || !CastObject<GameCharacter>(character)) return false;
  rules->PreviousHeldItem = nullptr;
  StopTickTimer(rules);
  EmptySavedRunText(rules);
  EmptyViewLists(rules);
  if (rules->CounterAdjusted) rules->RestoreCounter();
  const bool active = rules->RunActive;
  if (active) {
    LeaveControlledModes(rules);
    OpenAllModeGates(rules);
    if (rules->Grid) rules->Grid->ResetSpawnedPools(true, false);
  }
  TimedEffectList* list = GetEffectList(rules);
  if (list) list->ExpireAll(false);
  RulesTableRow* row = rules->CurrentRow();
  const bool results = rules->ShowResults && active;
  if (results && row) AppendRewardRecords(rules->ArchivedRewards, row->RowRewards);
  if (results) ShowRunResults(rules);
  if (list) list->Clear();
  rules->SwitchedTotal = rules->LevelsPlayedA = rules->PiecesTotal = rules->LevelsPlayedB = 0;
  rules->SpawnsTotal = rules->RewardTotal = rules->TickCount = rules->ExtraEventCount = 0;
  rules->LevelEventCountB = 0;
  EmptyRewardRecords(rules->RunRewards, 0);
  if (active && row) ResetRow(*row);
  rules->LevelEventCountA = 0;
  if (active) {
    SetPortalFlags(rules, nullptr, true);
    rules->RowIndex = 0;
  }
  rules->InHub = 1;
  rules->RunActive = 0;
  RequestSave(rules);
  rules->ExtraCounted = 0;
  return results;
}
