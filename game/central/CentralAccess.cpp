/*
 * Gives callers free functions to reach and drive the hub, the local player control, the screen
 * manager, the progress catalogue and the program session without knowing those classes. A context
 * object leads to its world, the world's game-wide owner is the hub, and the hub leads on to its
 * managers and stores; the session comes from the engine object and needs no context. Lookups
 * answer null when a link of that path is missing, and the forwarding functions that test for null
 * then do nothing or answer a fixed fallback. Pointers handed out refer to live objects or members
 * and pass no ownership.
 */
#include "game/central/CentralAccess.h"

#include "core/WideText.h"
#include "game/central/BindingPresets.h"
#include "game/central/BoundCallbackObject.h"
#include "game/central/PlatformServiceUser.h"
#include "game/central/LevelTravel.h"
#include "game/central/CatalogTableRows.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlatformStats.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RunCourse.h"
#include "game/central/VariantRecord.h"
#include "game/central/RunRules.h"
#include "game/central/RunStations.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/ObjectPaths.h"
#include "game/library/RecordBook.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenBase.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/TintedWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TuningSubComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/DataTable.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Level.h"
#include "runtime/world/ViewEffectComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

#include <vector>

// The owner is class-tested, so a world whose game-wide owner is of another class answers null
// just like a context without a world.
WorldHub* GetWorldHub(ObjectBase* context) {
  World* world = FindWorldOfContext(context);
  return world ? CastObject<WorldHub>(world->GetGameWideOwner()) : nullptr;
}

// Answers the owner only when its class is Level or derives from it. Without an object the owner
// is null, and then both outcomes of the test answer null.
ObjectBase* GetOwnerIfEngineClass(ObjectBase* object) {
  ObjectBase* owner = object ? object->GetOwner() : nullptr;
  return ClassChainTest(owner, Level::StaticClass()) ? owner : nullptr;
}
// Needs no context, unlike GetWorldHub. A caller that reads members should first test the result
// as GetHubLayoutCodes does, with IsObjectUsable.
WorldHub* GetRegisteredWorldHub() { return GlobalWorldHubRef(); }
WorldHub* GetGlobalWorldHub() { return GlobalWorldHub(); }

// The session hangs on the engine object and not on a world, so it can be found while no world is
// at hand; null without an engine object or with a session of another class.
ProgramContext* GetProgramSession() {
  EngineObject* engine = GetEngineObject();
  return engine ? CastObject<ProgramContext>(engine->GetSessionObject()) : nullptr;
}

bool IsWorldHub(const ObjectBase* object) { return ClassChainTest(object, WorldHub::StaticClass()); }
// The first local player control of the context's world (through the engine, as any world context).
static PlayerControl* FirstLocalControlOfContext(ObjectBase* context) {
  // With an engine object the engine resolves the context; FindWorldOfContext is the fallback for
  // when there is none, not a second try after the engine found no world.
  EngineObject* engine = GetEngineObject();
  World* world = engine ? engine->GetWorldFromContext(context, 1) : FindWorldOfContext(context);
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}
// A first local control of another class is answered as null here, so callers can use the
// LocalPlayerControl members without a test of their own.
LocalPlayerControl* GetLocalPlayerControl(ObjectBase* context) {
  return CastObject<LocalPlayerControl>(FirstLocalControlOfContext(context));
}
PlayerScreenOverlay* GetPlayerScreenOverlay(ObjectBase* context) {
  // The control itself is not class-tested here, only its overlay.
  return context ? GetOverlayOfControl(FirstLocalControlOfContext(context)) : nullptr;
}
// Differs from GetPlayerScreenOverlay in two ways: the world is the object's own, not one resolved
// through the engine, and the control must be a LocalPlayerControl before its overlay is asked
// for.
PlayerScreenOverlay* GetPlayerScreenOverlayOf(ObjectBase* object) {
  World* world = object ? object->GetWorld() : nullptr;
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  return GetOverlayOfControl(CastObject<LocalPlayerControl>(control));
}
// The two lookups nest without a test between them because GetHubScreenManager accepts the null
// hub that GetWorldHub may answer.
ScreenManager* GetScreenManager(ObjectBase* context) { return GetHubScreenManager(GetWorldHub(context)); }

// The catalogue is taken from the global hub, so it does not depend on which world a caller stands
// in.
ProgressCatalog* GetProgressCatalog() {
  WorldHub* hub = GetGlobalWorldHub();
  return hub ? CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()) : nullptr;
}

// Answers the level name the save holds, which can differ from the level now loaded;
// GetHubCurrentLevelName asks for that one. Empty text means there was no hub, manager or save
// data.
WideText GetHubSavedLevelName(WorldHub* hub) {
  GameStateManager* manager = GetHubGameStateManager(hub);
  const GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save) return WideText();
  // During a run the run modes' records name the level; elsewhere the options do (their second
  // text is the level-name text).
  const World* world = FindWorldOfContext(hub);
  // Rules derived from RunRules count as a run as well. Without a world this is false, so the
  // options' text is used.
  const bool inRun = world && ClassChainTest(world->GetRulesObject(), RunRules::StaticClass());
  return inRun ? save->KindTables.Text : save->Options.SecondOptionText;
}
WideText GetHubCurrentLevelName(WorldHub* hub) {
  return hub ? WideText(GetCurrentLevelName(hub, true)) : WideText();
}

// This and the three getters after it take a null hub and answer null, which lets callers chain
// them onto GetWorldHub directly.
GameStateManager* GetHubGameStateManager(WorldHub* hub) { return hub ? hub->GetGameStateManager() : nullptr; }
ScreenManager* GetHubScreenManager(WorldHub* hub) { return hub ? hub->GetScreenManager() : nullptr; }
CompletionStats* GetHubCompletionStats(WorldHub* hub) { return hub ? hub->Completion.Get() : nullptr; }
KeyedMeterStore* GetHubMeterStore(WorldHub* hub) { return hub ? hub->GetMeterStore() : nullptr; }

// On false the text is left as the caller had it, so false must not be read as "the text is
// empty"; an empty stored text still answers true.
bool GetStoredRecordBookText(WideText& out) {
  ProgramContext* context = GetProgramSession();
  if (!context) return false;
  out = context->LastRecordText;
  return true;
}

// The text is set before the options are stored, so that the store already sees the new text; in
// the other order the old one would be stored.
void StoreRecordBookText(const WideText& text) {
  ProgramContext* context = GetProgramSession();
  if (!context) return;
  context->LastRecordText = text;
  context->StoreUserOptions();
}

void SetHubMeterFraction(WorldHub* hub, NameValue meter, float fraction) {
  if (KeyedMeterStore* store = GetHubMeterStore(hub)) store->SetFraction(meter, fraction);
}

void ShowConfiguredScreen(ScreenManager* manager) {
  if (manager) manager->ShowConfiguredScreen();
}

void NotifyHubFloat(ObjectBase* context, float seconds) {
  if (ScreenManager* manager = GetHubScreenManager(GetWorldHub(context))) manager->SetOrRemoveTimedChild(seconds);
}

// The answer tells only whether a hub was found. With a hub but no catalogue it is true with
// position 0, the same position a first entry would have, so callers cannot take true as "the
// variant exists".
bool FindCatalogueIndexOfVariant(ObjectBase* context, NameValue name, int32_t number, int32_t& position) {
  position = 0;
  WorldHub* hub = GetWorldHub(context);
  if (!hub) return false;
  if (const auto* catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()))
    position = catalog->IndexOfVariant(name, number);
  return true;
}

// The conversion to ObjectBase needs the full class definition; this lets code that only has a
// forward declaration of WorldHub pass the hub on as a plain object.
ObjectBase* HubObject(WorldHub* hub) { return hub; }
WorldHub* AsWorldHub(ObjectBase* object) { return CastObject<WorldHub>(object); }

// Refreshes the characters of the whole world, not just the control's own; that one serves to find
// the world and to decide, through IsUntargetedPlayerCharacter, whether anything is refreshed at
// all.
void RefreshCharactersForOptionLevel(LocalPlayerControl* control) {
  GameCharacter* character = control ? control->GetCharacter() : nullptr;
  World* world = character ? character->GetWorld() : nullptr;
  if (!world || !IsUntargetedPlayerCharacter(character)) return;
  // A character refreshes itself as at its start of play. Collected first: a refresh may spawn.
  std::vector<GameCharacter*> characters;
  // Only pointers are gathered while the world walks its actors; a spawn inside this walk would
  // change the actors being walked.
  world->ForEachActor([&](Actor* actor) {
    if (auto* other = CastObject<GameCharacter>(actor)) characters.push_back(other);
  });
  // The list holds plain pointers gathered earlier, and the refresh of one character may have
  // ended another, so each is tested again just before its turn. Characters spawned by a refresh
  // are not in the list and are not refreshed here.
  for (GameCharacter* other : characters)
    if (IsObjectUsable(other)) other->OnPlayStartHook();
}

int32_t GetPlatformUserIndexOfHub(WorldHub* hub) {
  // The platform user of the hub's first local player, while that user is signed in.
  PlatformService* service = hub ? GetPlatformService() : nullptr;
  // An empty holder stands in when there is no hub or no service, so the last line can test the
  // identity once for all these cases.
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  const int32_t user = hub ? GetPlatformUserOfLocalPlayer(hub, 0) : -1;
  // A known user who is not signed in is answered as -1 too: user 2 gives 2 while signed in and -1
  // otherwise. With user -1 both outcomes are -1.
  return identity && identity->IsSignedIn(user) ? user : -1;
}

// Any function here that takes a context can be given this object, since the hub itself serves as
// one; it is null while no hub is registered.
ObjectBase* GetCurrentWorldContext() { return HubObject(GetRegisteredWorldHub()); }
void BroadcastOptionChanged(LocalPlayerControl* control, int32_t value) {
  if (control) control->BroadcastOptionChanged(value);
}
// The effect component is looked up on the viewing object at each call and not kept, so a replaced
// viewing object is followed. A view without such a component is left alone.
void SwitchViewingComponent(LocalPlayerControl* control, bool on) {
  const ViewingObject* view = control ? control->GetViewingObject() : nullptr;
  auto* effect = view ? CastObject<ViewEffectComponent>(view->FindComponentOfClass(ViewEffectComponent::StaticClass())) : nullptr;
  if (!effect) return;
  if (on) effect->Activate();
  else effect->Deactivate();
}
ObjectBase* GetHubEffectObject(WorldHub* hub) { return hub ? hub->EffectObject.Get() : nullptr; }
void ApplyHubBindingPreset(WorldHub* hub, int32_t index) {
  RecordBook* book = hub ? hub->GetRecordBook() : nullptr;
  if (book) BindingPresets::ApplyRecordBookEntry(*book, index);
}

void CloseNoticeScreen(ScreenManager* manager) {
  if (manager) manager->CloseNoticeScreen();
}
void OpenFixedNamedMenu(ScreenManager* manager) {
  if (manager) manager->OpenFixedNamedMenu();
}
NameValue GetConfiguredLevelName(ScreenManager* manager) { return manager ? manager->FixedName : NameValue(); }
// The service is detached while the manager is still whole, then the manager is destroyed. Callers
// must drop their own pointers to it afterwards.
void ReleaseScreenManager(ScreenManager* manager) {
  if (!manager) return;
  manager->DetachService();
  Destroy(manager);
}

// Only the overlay is tested, so this relies on GetOverlayOfControl to answer null for a null
// control; past the test, Show and Hide are given the control that the overlay was found through.
void SetPlayerScreenOverlayShown(ObjectBase* context, bool shown) {
  LocalPlayerControl* control = GetLocalPlayerControl(context);
  PlayerScreenOverlay* overlay = GetOverlayOfControl(control);
  if (!overlay) return;
  if (shown) {
    overlay->Show(control);
  } else {
    overlay->Hide(control);
  }
}
void SetLocalControlMenuBit(ObjectBase* context, bool set) {
  if (LocalPlayerControl* control = GetLocalPlayerControl(context))
    control->SetModeBit(0, set);
}
// A missing control counts as not refusing, so a context without a local player does not hold back
// a pause.
bool LocalControlRefusesPause(ObjectBase* context) {
  const LocalPlayerControl* control = GetLocalPlayerControl(context);
  return control && control->PauseRefused != 0;
}
// Filling comes first because the groups are built from the catalogue's tables; loading before it
// would work on the members still empty. An object that is no ProgressCatalog is ignored.
void LoadCatalogueGroups(ObjectBase* catalogue) {
  auto* progress = CastObject<ProgressCatalog>(catalogue);
  if (!progress) return;
  // Members the catalogue's class data left empty come from the shipped catalogue tables.
  progress->FillFromDataFiles();
  progress->LoadAllGroups();
}

void OpenHubWorldLevel(WorldHub* hub, NameValue levelName, bool absoluteTravel, const WideText& options) {
  if (hub) OpenLevelByName(hub, levelName, absoluteTravel, options.View());
}
bool CanTravelToLevelNamed(NameValue level) { return CanTravelToLevel(level); }
// Travels with empty option text and false as the last argument; callers that need other values
// for these must use TravelToLevel itself.
void TravelToLevelNamed(ObjectBase* context, NameValue level, bool flag) { TravelToLevel(context, level, flag, WideText(), false); }
// Turns a level name into a track item by way of the catalogue and cuts the saved track there. The
// catalogue comes from the global hub but the save from the context's hub, so both must be present
// or the track stays as it is.
void TruncateSavedTrackAtLevel(ObjectBase* context, NameValue level) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  GameStateManager* state = GetHubGameStateManager(GetWorldHub(context));
  GameSaveData* save = state ? state->GetSaveData() : nullptr;
  if (!catalogue || !save) return;
  VariantRecord record;
  // The level name is used as the variant key, and the record is filled in by the call. The item
  // takes both key and number from this record, so they belong to the same variant.
  catalogue->CopyVariantWithKey(record, level);
  TrackItem item;
  item.Name = record.Key;
  item.Number = record.Number;
  TruncateTrackItems(save->TrackProgress, context, item, true);
}
void RestartRulesAtCounter(RunRules* rules, int32_t value) { RestartAtCounter(rules, value); }
// Without a catalogue the name comes back unchanged, so a caller can use the answer as a level
// name in either case.
NameValue ResolveCatalogueLevelName(ObjectBase* catalogue, NameValue levelName) {
  auto* progress = CastObject<ProgressCatalog>(catalogue);
  return progress ? progress->FindByNameKey(levelName, NameValue()) : levelName;
}

// Without stats nothing counts as recorded: this answers false, and CountCompletionStatsCategory
// answers 0 in the same case.
bool CompletionStatsHasEntryForRecord(CompletionStats* stats, const TwoTextEntry& record) {
  return stats && stats->HasEntryForRecord(record);
}

int32_t CountCompletionStatsCategory(CompletionStats* stats, int32_t category, const TwoTextEntry& record) {
  return stats ? stats->CountMatchingCategoryEntries(category, record) : 0;
}

ObjectBase* AsSubLevelScriptObject(ObjectBase* object) { return CastObject<SubLevelScriptObject>(object); }

// The name is taken by value so that it can be moved into the script; a caller that passes a
// temporary pays for no copy. Transform and name are set together, and neither changes when the
// object is of another class.
void SetSubLevelPlacement(ObjectBase* script, const Transform& transform, WideText instanceName) {
  auto* level = CastObject<SubLevelScriptObject>(script);
  if (!level) return;
  level->LevelTransform = transform;
  level->InstanceName = std::move(instanceName);
}

// A portal offered before the rules have begun play is dropped, not kept for later, so such a
// caller cannot count on this call alone.
void RegisterPortalWithStartedRules(RunRules* rules, ObjectBase* portal) {
  if (rules && rules->HasBegunPlay()) RegisterPortal(rules, portal);
}

void ForgetRulesTrackedActor(RunRules* rules, const ObjectBase* actor) {
  if (!rules) return;
  // Goes from the end so that a removal shifts only items already looked at, and duplicates all
  // go. With parts A, B, B and actor B it removes index 2, then index 1, and leaves A; going
  // forwards, the second B would slide into index 1 and be passed over.
  for (int32_t i = rules->CounterParts.Num() - 1; i >= 0; --i)
    if (rules->CounterParts[i] == actor) rules->CounterParts.RemoveAt(i);
}
void ForgetRulesPortal(RunRules* rules, const ObjectBase* portal) {
  if (!rules) return;
  for (int32_t i = rules->Portals.Num() - 1; i >= 0; --i)
    if (rules->Portals[i] == portal) rules->Portals.RemoveAt(i);
  // The rules also point to portals outside the list. Both pointers are cleared as well, or the
  // rules would still hold a portal that has been forgotten.
  if (rules->UsedPortal == portal) rules->UsedPortal = nullptr;
  if (rules->RestartPortal == portal) rules->RestartPortal = nullptr;
}

// Answers a pointer into the script object, not a copy: it holds only as long as the script lives,
// and a later SetSubLevelPlacement changes what it shows.
const Transform* GetSubLevelTransform(ObjectBase* script) {
  const auto* level = CastObject<SubLevelScriptObject>(script);
  return level ? &level->LevelTransform : nullptr;
}

ObjectBase* ScreenManagerObject(ScreenManager* manager) { return manager; }
ScreenManager* AsScreenManager(ObjectBase* object) { return CastObject<ScreenManager>(object); }
GameWidgetBase* GetScreenManagerCurrentWidget(ScreenManager* manager) {
  return manager ? manager->CurrentWidget.Get() : nullptr;
}
// Only sets which widget counts as current; showing the new one or closing the old one is left to
// the caller.
void SetScreenManagerCurrentWidget(ScreenManager* manager, GameWidgetBase* widget) {
  if (manager) manager->CurrentWidget = widget;
}
MessageMenu* GetScreenManagerMessageScreen(ScreenManager* manager) {
  return manager ? manager->MessageScreen.Get() : nullptr;
}
MessageMenu* ShowScreenManagerMessage(ScreenManager* manager, const WideText& text) {
  return manager ? manager->ShowMessageScreen(text) : nullptr;
}
void SetScreenManagerUiInputMode(ScreenManager* manager, bool pause, bool showOverlay) {
  if (manager) manager->SetUiInputMode(pause, showOverlay);
}
void SetScreenManagerTimedOverlayVisible(ScreenManager* manager, bool show, float time) {
  if (manager) manager->SetTimedOverlayVisible(show, time);
}
void CloseScreenManagerListPopup(ScreenManager* manager) {
  if (manager) manager->CloseListPopup();
}
ObjectBase* GetScreenManagerOwnerFont(ScreenManager* manager) { return manager ? manager->OwnerFont.Get() : nullptr; }
GameWidgetBase* GetScreenManagerRootMenu(ScreenManager* manager) { return manager ? manager->RootMenu.Get() : nullptr; }
GameWidgetBase* GetScreenManagerOpenMenu(ScreenManager* manager) { return manager ? manager->OpenMenu.Get() : nullptr; }
void SetScreenManagerRootMenuActiveScreen(ScreenManager* manager, GameWidgetBase* screen) {
  if (manager) manager->SetRootMenuActiveScreen(screen);
}

// CastObject needs a non-const pointer here, so the const is cast away for the class test alone;
// the widget is not changed.
bool IsNavigableScreen(const GameWidgetBase* widget) {
  return CastObject<ScreenBase>(const_cast<GameWidgetBase*>(widget)) != nullptr;
}
// The current menu wins, and the previous one is answered only when there is no current one. Null
// can mean that both are empty or that the widget is no ScreenBase.
GameWidgetBase* GetScreenCurrentOrPreviousMenu(GameWidgetBase* widget) {
  auto* screen = CastObject<ScreenBase>(widget);
  if (!screen) return nullptr;
  return screen->CurrentMenu.Get() ? screen->CurrentMenu.Get() : screen->PreviousMenu.Get();
}

GameWidgetBase* GetScreenManagerRootMenuActiveScreen(ScreenManager* manager) {
  return manager ? manager->GetRootMenuActiveScreen() : nullptr;
}

ObjectBase* RulesObject(RunRules* rules) { return rules; }
ClassRecord* GetRulesEffectListClass(RunRules* rules) { return rules ? rules->EffectListClass : nullptr; }

ClassRecord* ProgramContextClass() { return ProgramContext::StaticClass(); }
ProgramContext* AsProgramContext(ObjectBase* object) { return CastObject<ProgramContext>(object); }

// Takes a const object but answers a control that can be changed, so a caller must be entitled to
// change the object it passes in.
LocalPlayerControl* AsLocalPlayerControl(const ObjectBase* object) {
  return CastObject<LocalPlayerControl>(const_cast<ObjectBase*>(object));
}
ObjectBase* LocalControlObject(LocalPlayerControl* control) { return control; }
Pawn* GetLocalControlPawn(LocalPlayerControl* control) { return control ? control->GetPawn() : nullptr; }
// Hands out the control's own list so that callers can bind to it directly; the pointer must not
// be kept beyond the life of the control.
NamedBindingList* GetControlCharacterStateHandlers(LocalPlayerControl* control) {
  return control ? &control->CharacterStateHandlers : nullptr;
}
NamedBindingList* GetControlCharacterDiedHandlers(LocalPlayerControl* control) {
  return control ? &control->CharacterDiedHandlers : nullptr;
}
void NotifyControlExhausted(LocalPlayerControl* control) {
  if (control) control->OnExhausted();
}
void NotifyControlReachedByAi(LocalPlayerControl* control) {
  if (control) control->OnReachedByAi();
}
PerObjectEntryList* GetControlEntryList(LocalPlayerControl* control) {
  return control ? control->GetEntryList() : nullptr;
}
// Fades a widget's opacity from start to target through the entry list found for the widget, with
// the setter called as the value moves.
void AddWidgetOpacityEntry(Widget* widget, NameValue name, float start, float target, float duration) {
  if (!widget) return;
  PerObjectEntryList* list = GetPerObjectEntryList(widget);
  // Without a list nothing could run the fade, so the widget jumps to its end state. A fade from 0
  // to 1 over 2 seconds then shows the widget fully at once, and start and duration play no part.
  if (!list) {
    widget->SetRenderOpacity(target);
    return;
  }
  // Menus pause play: the fade runs while paused.
  AddValueCallbackEntry(list, widget, &Widget::SetRenderOpacity, name, start, target, duration,
                        PerObjectEntryList::kCurveLinear, 1);
}
bool ControlHasMetCharacter(LocalPlayerControl* control, const ObjectBase* character) {
  return control && control->HasMetCharacter(character);
}
bool ControlHoldsMovementStat(LocalPlayerControl* control) { return control && control->DebugHoldMovementStat; }
bool ControlIgnoresDamage(LocalPlayerControl* control) { return control && control->DebugNoDamage; }
// The control is passed on without a null test; the static function takes the pointer as an
// argument, so even a null one can be handed to it.
bool IsControlFollowingOwnCharacter(LocalPlayerControl* control) {
  return LocalPlayerControl::IsFollowingOwnCharacter(control);
}
bool ControlActivateSelected(LocalPlayerControl* control, Actor* object) {
  return control && control->ActivateSelected(object);
}
bool ControlAnyItemAccepts(LocalPlayerControl* control, uint8_t key) { return control && control->AnyItemAccepts(key); }
SceneCapturePart* GetControlSceneCapture(LocalPlayerControl* control) {
  return control ? control->GetSceneCapture() : nullptr;
}
ObjectBase* GetControlScaledRenderTarget(LocalPlayerControl* control) {
  if (!control) return nullptr;
  return control->GetScaledRenderTarget();
}
bool IsControlActivePlayer(LocalPlayerControl* control) { return control && control->IsActivePlayerControl(); }
// The fallback of 1.0 leaves a speed multiplied by it unchanged. The raw argument is fixed to true
// here; SessionNormalisedFloatOption1 lets the caller choose it.
float GetSessionSpeedFactor(ProgramContext* context) { return context ? context->NormalisedFloatOption1(true) : 1.0f; }
float GetSessionViewAngleOption(ProgramContext* context) { return context ? context->GetFloatOption5() : 0.5f; }
int32_t GetSessionOption11(ProgramContext* context) { return context ? context->GetOption11() : 0; }
void ReportGlobalCompletionStats() { ReportCompletionStats(); }
float GetSessionAmbientValue(ProgramContext* context) { return context ? context->FloatOption3 : 1.0f; }
// Passes the given value on for display under the option's name. This function does not itself
// assign FloatOption3, the field that GetSessionAmbientValue reads.
void ShowSessionAmbientValue(ProgramContext* context, float value) {
  if (context) context->ShowTextAt(FloatOption3Name, value);
}
int32_t GetSessionOption3(ProgramContext* context) { return context ? context->GetOption3() : 0; }
bool GetSessionInvertOption(ProgramContext* context) { return context && context->GetOption14(); }

bool GetHubInputDeviceFlag(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub && hub->InputDeviceFlag;
}

// False means only that no usable hub was found, and then nothing is written. Otherwise the input
// flag is set and the answer is true, even if no records could be added. Records are appended, so
// a caller that reuses its array must empty it first.
bool GetHubLayoutCodes(int32_t layout, DynamicArray<LayoutCodeRecord>& out, bool& alternativeInput) {
  WorldHub* hub = GetRegisteredWorldHub();
  if (!IsObjectUsable(hub)) return false;
  alternativeInput = hub->InputDeviceFlag;
  const RecordBook* book = hub->GetRecordBook();
  // A missing book or a layout out of range still answers true, because the input flag is already
  // valid. With 3 lists, layouts 0 to 2 add records, while -1 and 3 add none.
  if (!book || layout < 0 || layout >= book->Lists.Num()) return true;
  for (const RecordBookRecord& record : book->Lists[layout].Records)
    out.Add(LayoutCodeRecord{record.Id, record.Bytes[0], record.Bytes[1], record.Bytes[2]});
  return true;
}

ObjectBase* LoadDataObjectByPath(const WideText& path, const ClassRecord* requiredClass) {
  return LoadMainObjectByPath(path, requiredClass);
}
TuningSubComponent* GetControlTuningComponent(LocalPlayerControl* control) {
  return control ? control->TuningComponent : nullptr;
}
int32_t GetSessionOption7(ProgramContext* context) { return context ? context->GetOption7() : 0; }
int32_t GetSessionOption12(ProgramContext* context) { return context ? context->GetOption12() : 0; }
// Answers the hub's own event, so handlers added through it are told of later changes; null
// without a hub, which a caller must test before binding.
EventList<bool>* GetHubInputDeviceChangedEvent(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub ? &hub->InputDeviceChanged : nullptr;
}
WideText FormatDurationTextOf(int32_t seconds) { return GameScriptLibrary::FormatDurationText(seconds); }
// The path is tested as the caller gave it, before it is turned into a main object path; one that
// fails the test answers null and nothing is loaded.
ObjectBase* LoadDataMediaSourceByPath(const WideText& path) {
  return IsSafeObjectPath(path.View()) ? MediaSource::Load(MainObjectPathOf(path.View())) : nullptr;
}
void ControlHandleKeyedEvent(LocalPlayerControl* control, NameValue key) {
  if (control) control->HandleKeyedEvent(key);
}
bool ControlFireValueChanged(LocalPlayerControl* control, int32_t key, int32_t subKey, float expected) {
  return control && control->FireValueChanged(key, subKey, expected);
}
void ControlRefreshValueEvent(LocalPlayerControl* control) {
  if (control) control->RefreshValueEvent();
}
void ControlRunHelperAction(LocalPlayerControl* control) {
  if (control) control->RunHelperAction();
}
void SetControlPathGraph(LocalPlayerControl* control, Actor* graph) {
  if (control) control->PathGraph = graph;
}
Actor* GetControlPathGraph(LocalPlayerControl* control) { return control ? control->PathGraph.Get() : nullptr; }
void ControlPassToHelper(LocalPlayerControl* control, uint64_t value) {
  if (control) control->PassToHelper(value);
}
void ControlSetHelperFlag(LocalPlayerControl* control) {
  if (control) control->SetHelperFlag();
}
void ControlSetHelperValue(LocalPlayerControl* control, bool value) {
  if (control) control->SetHelperValue(value);
}
void ControlSetMode(LocalPlayerControl* control, uint8_t value) {
  if (control) control->SetMode(value);
}
// Busy is kept as a number, not a bool; it is written as 1 or 0 here, and IsControlBusy takes any
// value other than 0 as busy.
void ControlSetBusy(LocalPlayerControl* control, bool busy) {
  if (control) control->Busy = busy ? 1 : 0;
}
void ControlSetModeBit(LocalPlayerControl* control, int32_t bit, bool on) {
  if (control) control->SetModeBit(bit, on);
}
// On false the value keeps what the caller put in it, so a default can be set before the call.
// False covers both a missing catalogue and a missing row.
bool GetCatalogRowValue(int32_t index, float& value) {
  ProgressCatalog* catalogue = GetProgressCatalog();
  const CatalogLevelRow* row = catalogue ? catalogue->FindRowInTable(index) : nullptr;
  if (!row) return false;
  value = row->Value;
  return true;
}
void ControlNoteCharacterDied(LocalPlayerControl* control, Actor* character) {
  if (control) control->NoteCharacterDied(character);
}
DynamicArray<WeakObjectPtr<ObjectBase>>* GetControlReadyEntryList(LocalPlayerControl* control) {
  return control ? &control->ReadyEntryList : nullptr;
}
Actor* GetControlSelectedObject(LocalPlayerControl* control) { return control ? control->SelectedObject.Get() : nullptr; }
void ControlSetSelectedObject(LocalPlayerControl* control, Actor* object) {
  if (control) control->SetSelectedObject(object);
}
void TickControlCharacterState(LocalPlayerControl* control) {
  if (control) control->TickCharacterState();
}
// Gives access to the live list, not a copy; adding to it may move its items, so pointers to
// single records should not be kept across changes. GetControlRecordHistory does the same for the
// control's second list.
DynamicArray<ActionRecord>* GetControlCollectedRecords(LocalPlayerControl* control) {
  return control ? &control->ActionRecordListA : nullptr;
}
DynamicArray<ActionRecord>* GetControlRecordHistory(LocalPlayerControl* control) {
  return control ? &control->ActionRecordListB : nullptr;
}
bool ControlApplyTransformRecord(LocalPlayerControl* control, const ActionRecord& record) {
  return control && control->ApplyTransformRecord(record);
}
// The create argument only matters once an overlay is found: a missing overlay answers null and is
// not made here, even with create set.
Widget* GetPlayerMainWidget(ObjectBase* context, bool create) {
  PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(context);
  return overlay ? overlay->GetMainWidget(create) : nullptr;
}

void SetHubLastDeathSurface(WorldHub* hub, NameValue surface) {
  if (hub) hub->LastDeathSurfaceName = surface;
}
void SetHubLastDeathLocation(WorldHub* hub, const Vector3& location) {
  if (hub) hub->LastDeathLocation = location;
}
// Adds to what the meter holds, whereas SetHubMeterFraction sets a fraction outright; the store is
// found from the context and not from a hub the caller passes.
void AddToKeyedMeter(ObjectBase* context, NameValue meter, float amount) {
  if (KeyedMeterStore* meters = GetKeyedMeterStore(context)) meters->Add(meter, amount);
}
bool IsProgramSavedFlagSet() {
  const ProgramContext* session = GetProgramSession();
  return session && session->QuerySavedFlag();
}

bool IsControlMenuBlocked(LocalPlayerControl* control) { return control && control->MenuBlocked; }
ObjectBase* GetControlLinkedComponentB(LocalPlayerControl* control) {
  return control ? control->LinkedComponentB.Get() : nullptr;
}
Widget* GetControlMainWidget(LocalPlayerControl* control) { return control ? control->MainWidget.Get() : nullptr; }
ClassRecord* FindControlWidgetClass(LocalPlayerControl* control, NameValue name) {
  return LocalPlayerControl::FindWidgetClassByName(control, name);
}
NamedBindingList* GetProgramResumeHandlers() {
  ProgramContext* session = GetProgramSession();
  return session ? &session->ResumeHandlers : nullptr;
}
ProgressCatalog* AsProgressCatalog(ObjectBase* object) { return CastObject<ProgressCatalog>(object); }
// Without a catalogue the label is left untouched, so a caller that reuses one may still see its
// former text.
void BuildCatalogEntryLabel(const ProgressCatalog* catalog, DisplayText& out, NameValue id) {
  if (catalog) catalog->BuildEntryLabel(out, id);
}
void QueuePlatformStatValue(WorldHub* hub, const WideText& name, float value) {
  PlatformStats::QueueValue(hub, name, value);
}

ClassRecord* WorldHubClass() { return WorldHub::StaticClass(); }
ClassRecord* LocalPlayerControlClass() { return LocalPlayerControl::StaticClass(); }
bool GetHubLevelScriptFlag(WorldHub* hub) { return hub && hub->LevelScriptFlag; }
ObjectBase* GetHubProgressCatalogObject(WorldHub* hub) { return hub ? hub->GetProgressCatalogObject() : nullptr; }
// Adds up the four targets of one row, so targets 1, 2, 3 and 4 give 10. The sum is written only
// when the row is found; on false the caller's value stays. The context text is just passed to the
// table lookup.
bool SumCatalogueRequirementRow(ObjectBase* catalogue, NameValue row, const char16_t* context, int32_t& sum) {
  const ProgressCatalog* catalog = CastObject<ProgressCatalog>(catalogue);
  const CatalogRequirementRow* found =
      catalog ? FindTableRow<CatalogRequirementRow>(catalog->RequirementTable.Get(), row, context, true) : nullptr;
  if (!found) return false;
  sum = found->T0 + found->T1 + found->T2 + found->T3;
  return true;
}

bool IsControlBusy(LocalPlayerControl* control) { return control && control->Busy != 0; }
void SetControlLinkedComponentB(LocalPlayerControl* control, ObjectBase* component) {
  if (control) control->LinkedComponentB.Set(component);
}
// Changes only the lowest bit and keeps the others: flags of 6 become 7 when switched on and 6
// again when switched off. GetControlPromptFlags answers the whole set, so its callers must mask
// out the bit they want.
void SetControlPromptBit(LocalPlayerControl* control, bool on) {
  if (!control) return;
  if (on) control->PromptFlags |= 1u;
  else control->PromptFlags &= ~1u;
}
uint32_t GetControlPromptFlags(LocalPlayerControl* control) { return control ? control->PromptFlags : 0; }
// The event is a static member shared by the whole class, so the control goes along as the first
// argument to tell handlers which one it is about.
void TellControlValue(LocalPlayerControl* control, int32_t value, int32_t second) {
  if (control) LocalPlayerControl::NotifyScriptTwoInts.Raise(control, value, second);
}
void OpenScreenManagerListPopup(ScreenManager* manager, const DisplayText& text, float value) {
  if (manager) manager->OpenListPopup(text, value);
}
void OpenScreenManagerListPopupWithEntries(ScreenManager* manager, const DynamicArray<DisplayText>& texts) {
  if (manager) manager->OpenListPopupWithEntries(texts);
}
void SetOrRemoveScreenManagerTimedChild(ScreenManager* manager, float seconds) {
  if (manager) manager->SetOrRemoveTimedChild(seconds);
}
void SetControlDisplayShown(LocalPlayerControl* control, bool shown) {
  if (control) control->DisplayShown = shown ? 1 : 0;
}
// Moves an actor to a target through the context's entry list, with a plain function as callback.
// The callback is required: without one the call ends before an entry is added, so the actor is
// not moved either.
void AddContextPlacementWithCallback(ObjectBase* context, ObjectBase* callbackObject, void (*callback)(ObjectBase*),
                                     Actor* actor, const Transform& target, float duration, uint8_t easing,
                                     uint8_t runsWhilePaused) {
  PerObjectEntryList* list = context ? GetPerObjectEntryList(context) : nullptr;
  if (!list || !callback) return;
  EntryCallable<> bound;
  // The object is stored beside the call and not captured by it; the lambda keeps only a copy of
  // the function pointer and is given the object when it runs.
  bound.object.Set(callbackObject);
  bound.call = [callback](ObjectBase* object) { callback(object); };
  AddPlacementWithCallbackBound(list, callbackObject, bound, actor, target, duration, easing, runsWhilePaused);
}
// Works on the list found from the context, so it must be given a context that leads to the same
// list the entries were added to.
void MarkContextEntriesOfObject(ObjectBase* context, const ObjectBase* object) {
  if (PerObjectEntryList* list = context ? GetPerObjectEntryList(context) : nullptr) list->MarkEntriesOfObject(object);
}
void RunControlCharacterHook(LocalPlayerControl* control) {
  if (control) control->OnCharacterHookD();
}

NamedBindingList* GetControlOptionChangedHandlers(LocalPlayerControl* control) {
  return control ? &control->OptionChangedHandlers : nullptr;
}

void RefreshPlatformResults(ObjectBase* link) {
  if (auto* results = CastObject<BoundCallbackObject>(link)) PlatformServiceUser::Refresh(results);
}

// Valid indexes run from 0 to one less than the number of entries: with 5 entries, 4 is the last
// and 5 answers false. On false the three outputs are left alone. A new read can change which
// entry an index means, so name, score and order are copied out together.
bool GetPlatformResultEntry(ObjectBase* link, int32_t index, WideText& name, int32_t& score, int64_t& order) {
  auto* results = CastObject<BoundCallbackObject>(link);
  if (!results || index < 0 || index >= results->Entries.Num()) return false;
  const ResultEntry& entry = results->Entries[index];
  name = entry.Name;
  score = entry.Score;
  order = entry.Order;
  return true;
}

// Asks for the profile on behalf of the context's first local player; without a service or an
// identity nothing is shown and the answer is false.
bool ShowPlatformProfile(ObjectBase* context, uint64_t userValue, const std::shared_ptr<void>& userRef) {
  PlatformService* service = GetPlatformService();
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  return identity && identity->ShowProfile(GetPlatformUserOfLocalPlayer(context, 0), userValue, userRef);
}

void BroadcastReleasedObject(LocalPlayerControl* control, Actor* character, ObjectBase* released) {
  if (control) control->BroadcastReleasedObject(character, released);
}

bool GetCompletionSummary(CompletionSummary& out, ObjectBase* context) {
  // The summary is cleared before anything can fail, so a false answer leaves an empty one and not
  // the data of an earlier call.
  out = CompletionSummary();
  WorldHub* hub = GetWorldHub(context);
  GameStateManager* manager = GetHubGameStateManager(hub);
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save) return false;
  // The name follows the same choice between run records and options as GetHubSavedLevelName,
  // while the count below comes from the track in either case.
  out.LevelName = GetHubSavedLevelName(hub);
  // The count is the current track item's number (the run's position in its group); 0 without one.
  if (const TrackItem* item = GetCurrentTrackItem(save->TrackProgress)) out.Count = item->Number;
  return true;
}

// Option 3 picks the table. An option value past the tables answers null and not the nearest
// table: with 2 tables, 0 and 1 are valid and 2 gives null. The pointer leads into the session's
// own array, so it should be fetched again after the option or the tables change.
const DynamicArray<OptionEntryRecord>* GetProgramEntryTable() {
  const ProgramContext* options = GetProgramSession();
  if (!options) return nullptr;
  const int32_t index = options->GetOption3();
  return index >= 0 && index < options->EntryTables.Num() ? &options->EntryTables[index] : nullptr;
}

RecordBook* GetSessionRecordBook(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  return hub ? hub->GetRecordBook() : nullptr;
}

void SetSessionDisplayName(ProgramContext* context, const WideText& code) {
  if (context) context->SetDisplayNameAndNotify(code);
}

int32_t GetSessionOption8(ProgramContext* context) { return context ? context->GetOption8() : 0; }

float SessionNormalisedFloatOption1(bool raw) {
  const ProgramContext* session = GetProgramSession();
  return session ? session->NormalisedFloatOption1(raw) : 1.0f;
}

// The output is written on each call: without a context, hub or manager it becomes a default name,
// so an old value never survives. The null manager can be passed on because GetConfiguredLevelName
// accepts it.
void GetScreenManagerFixedName(NameValue& out, ObjectBase* context) {
  WorldHub* hub = context ? GetWorldHub(context) : nullptr;
  out = GetConfiguredLevelName(hub ? hub->GetScreenManager() : nullptr);
}

void RefreshWidgetOfClass(ObjectBase* rules) {
  if (RunRules* run = AsRunRules(rules)) RefreshEffects(run);
}

int32_t CountCompletionCategoryEntries(ObjectBase* context, uint8_t category) {
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(context));
  return stats ? stats->GetCategoryArray(category).Num() : 0;
}

// An empty category is turned away first, since there would be no entry to take a title from. The
// index gets no range test of its own here and goes to GetCategoryEntryWrapped as it is. On false
// the text is left unchanged.
bool GetCompletionCategoryEntryTitle(ObjectBase* context, uint8_t category, int32_t index, WideText& out) {
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(context));
  if (!stats || stats->GetCategoryArray(category).Num() == 0) return false;
  out = stats->GetCategoryEntryWrapped(index, category).Title;
  return true;
}

void CommitScreenManagerPendingSelection(ScreenManager* manager, NameValue level) {
  if (manager) manager->CommitPendingSelection(level);
}
