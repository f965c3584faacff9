#pragma once
// Typed access from any game object to the central objects, and the one way the lower game
// folders (base, state, framework, library, characters, screens) reach upward: free functions on
// declared types, implemented in central (here, RunServices.cpp and RunEffects.cpp), so a lower
// folder never includes an upper folder's header. Every accessor answers null (false, 0) when a
// link is missing or of another class; callers test for null.
#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

#include <cstdint>
#include <memory>
#include <vector>

template <class T>
class WeakObjectPtr;
class ObjectBase;
class DataTable;
class RunRules;
class DisplayText;
class Widget;
class Pawn;
class Actor;
class GameCharacter;
class PerObjectEntryList;
struct NamedBindingList;
struct Vector3;
struct Rotation;
class TimedEffect;
class TimedEffectList;
struct ClassRecord;
class SubLevelScriptObject;
struct TwoTextEntry;
struct Transform;
class WorldHub;
class LocalPlayerControl;
class TuningSubComponent;
class RecordBook;
struct OptionEntryRecord;
class ScreenManager;
class GameWidgetBase;
class MessageMenu;
class CompletionStats;
class GameStateManager;
class KeyedMeterStore;
class ProgramContext;
class PlayerScreenOverlay;
class ProgressCatalog;
class SceneCapturePart;
struct ActionRecord;

// The hub of the context's world, when it is a WorldHub.
WorldHub* GetWorldHub(ObjectBase* context);
// The hub held by the process-wide reference to the hub that last initialised.
WorldHub* GetRegisteredWorldHub();
// The engine's session object when it is the ProgramContext; else null.
ProgramContext* GetProgramSession();
// The object's owner when it is of the runtime's level class (the owner of a world's actors).
ObjectBase* GetOwnerIfEngineClass(ObjectBase* object);
// Whether a non-null object is a WorldHub.
bool IsWorldHub(const ObjectBase* object);
// The context's world's first local player control, when it is a LocalPlayerControl.
LocalPlayerControl* GetLocalPlayerControl(ObjectBase* context);
// The screen overlay of the first local player control of the context's world (of the object's
// world for ...Of); null for a null context, without a control, or without an overlay.
PlayerScreenOverlay* GetPlayerScreenOverlay(ObjectBase* context);
PlayerScreenOverlay* GetPlayerScreenOverlayOf(ObjectBase* object);
// The local player's screen manager through the context's world and its hub.
ScreenManager* GetScreenManager(ObjectBase* context);

// The hub that last made its progress catalogue; null until a hub made one, and once it is gone.
WorldHub* GetGlobalWorldHub();
// The global hub's progress catalogue, made by the hub when it has none yet; null without a hub.
ProgressCatalog* GetProgressCatalog();

// Members of the hub the save code uses; each answers null for a null hub.
GameStateManager* GetHubGameStateManager(WorldHub* hub);
ScreenManager* GetHubScreenManager(WorldHub* hub);
CompletionStats* GetHubCompletionStats(WorldHub* hub);
KeyedMeterStore* GetHubMeterStore(WorldHub* hub);

// The level name stored in the hub's save data, and the current level name of the hub's world
// (prefix stripped); empty for a null hub.
WideText GetHubSavedLevelName(WorldHub* hub);
WideText GetHubCurrentLevelName(WorldHub* hub);

// The record-book text kept by the program context (false and no change without a context), and
// the store of a new one followed by the context's store of its settings (nothing without one).
bool GetStoredRecordBookText(WideText& out);
void StoreRecordBookText(const WideText& text);

// Sets a meter of the hub's keyed meter store to a fraction; nothing for a null hub.
void SetHubMeterFraction(WorldHub* hub, NameValue meter, float fraction);

// Shows the screen configured in the screen manager; nothing for a null manager.
void ShowConfiguredScreen(ScreenManager* manager);
// The hub's screen manager's timed child: restarted for a positive time, else removed. Nothing
// when the context's world has no hub.
void NotifyHubFloat(ObjectBase* context, float seconds);

// The catalogue position of (group name, number) in the progress catalogue reached from the
// context's hub; false when there is no catalogue, 0 in position when the entry is missing.
bool FindCatalogueIndexOfVariant(ObjectBase* context, NameValue name, int32_t number, int32_t& position);

// The hub as an object (for the functions that take any owner object); null for a null hub.
ObjectBase* HubObject(WorldHub* hub);
// The object as a hub when it is a WorldHub; else null.
WorldHub* AsWorldHub(ObjectBase* object);

// After option level 2 changed: when the local player's controlled character is untargeted,
// every character of its world refreshes itself (its start-of-play hook). Nothing for a null
// control.
void RefreshCharactersForOptionLevel(LocalPlayerControl* control);

// The platform user index of the hub's player, as the platform identity service reports it;
// -1 without a hub, a service or a matching identity.
int32_t GetPlatformUserIndexOfHub(WorldHub* hub);

// The context object of the current world (the registered hub); null without one.
ObjectBase* GetCurrentWorldContext();
// The control's option-changed handlers fired with the new binding preset; nothing for null.
void BroadcastOptionChanged(LocalPlayerControl* control, int32_t value);
// Switches the component of the control's viewing object that Option8 drives; nothing for a
// null control or without a viewing object or component.
void SwitchViewingComponent(LocalPlayerControl* control, bool on);
// The hub's effect object (listed in the viewport's effect settings); null without one.
ObjectBase* GetHubEffectObject(WorldHub* hub);
// Replaces the runtime's mappings with the binding list of that index of the hub's record book;
// nothing until the record book exists.
void ApplyHubBindingPreset(WorldHub* hub, int32_t index);

// The screen manager's operations the hub calls; each does nothing (none, for the level name) for
// a null manager. The configured level name is the manager's FixedName.
void CloseNoticeScreen(ScreenManager* manager);
void OpenFixedNamedMenu(ScreenManager* manager);
NameValue GetConfiguredLevelName(ScreenManager* manager);
// Detaches the manager from its hub and marks it for destruction.
void ReleaseScreenManager(ScreenManager* manager);

// What the screen manager asks of the context's world's local player control and its overlay;
// each does nothing (false) without a LocalPlayerControl or an overlay.
// Shows the player screen overlay for the control, or hides it.
void SetPlayerScreenOverlayShown(ObjectBase* context, bool shown);
// Sets or clears the control's menu bit (bit 0 of its flag word).
void SetLocalControlMenuBit(ObjectBase* context, bool set);
// Whether the control refuses pausing for a menu.
bool LocalControlRefusesPause(ObjectBase* context);
// Loads every group of a freshly made catalogue; nothing for null.
void LoadCatalogueGroups(ObjectBase* catalogue);

// The world's travel entry point for the hub's world (the travel happens at the end of the frame).
void OpenHubWorldLevel(WorldHub* hub, NameValue levelName, bool absoluteTravel, const WideText& options);
// Level travel's check and change (LevelTravel.h), for the screens.
bool CanTravelToLevelNamed(NameValue level);
void TravelToLevelNamed(ObjectBase* context, NameValue level, bool flag);
// The saved active track is cut back to the catalogue's record of the level (its first record
// with that key), dropping what follows; nothing without catalogue or save data.
void TruncateSavedTrackAtLevel(ObjectBase* context, NameValue level);
// RunRules::RestartAtCounter for the screens; nothing for null rules.
void RestartRulesAtCounter(RunRules* rules, int32_t value);
// The level name the catalogue gives for a level key (the key itself without a catalogue).
NameValue ResolveCatalogueLevelName(ObjectBase* catalogue, NameValue levelName);

// Whether the completion statistics have an entry that names the record; false for null stats.
bool CompletionStatsHasEntryForRecord(CompletionStats* stats, const TwoTextEntry& record);
// CompletionStats::CountMatchingCategoryEntries for the category and record; 0 for null stats.
int32_t CountCompletionStatsCategory(CompletionStats* stats, int32_t category, const TwoTextEntry& record);

// What the run's goals, screens and the level grid read of the rules object. Each answers 0
// (false, null, empty) for a null owner or one that is not the rules object of play.
// The object as the rules object of play when it is a RunRules; else null.
RunRules* AsRunRules(ObjectBase* object);
// The damage intake's report of the player's character's death to the run's rules (the owner is
// the rules object); false when it changed nothing (no run rules, or a death already counted).
bool ReportPlayerCharacterDied(ObjectBase* rules, ObjectBase* character);
// The held value of the item (0 for an object that is no item).
int32_t GetHeldItemValue(ObjectBase* item);
// The count of the item the owner's player holds, 0 without one.
int32_t GetHeldItemCount(ObjectBase* owner);
// Whether the owner's player holds an item of the item class (it exists, has that class and a
// held value above 0).
bool HoldsItemOfClass(ObjectBase* owner, int32_t itemClass);
// 1 - used/total charge of the held item; 0 without one.
float ItemChargeFraction(ObjectBase* owner);
// The run counters the goals count towards. Our choice of their sources: A the level's first
// event count, B the level's second event count, C the extra event count, D the reward total and
// E the current row's keyword event count.
int32_t GetRunCounterA(ObjectBase* owner);
int32_t GetRunCounterB(ObjectBase* owner);
int32_t GetRunCounterC(ObjectBase* owner);
int32_t GetRunCounterD(ObjectBase* owner);
int32_t GetRunCounterE(ObjectBase* owner);
// The current row index (0 in the hub), the row's level-piece count (RunRules::RowLimitValue),
// its flag, and whether the level offers its extra (RunRules::ShouldOfferExtra).
int32_t GetRulesRowIndex(RunRules* rules);
int32_t GetRulesRowLimit(RunRules* rules);
// The current row's level counter (RunRules::CurrentRowCounter).
int32_t GetRulesRowCounter(RunRules* rules);
bool GetRulesRowFlag(RunRules* rules);
bool RulesOfferExtra(RunRules* rules);
// The current row's level pieces; false, and out untouched, without a row.
bool GetRulesRowPieceNames(RunRules* rules, DynamicArray<NameValue>& out);
// The number of the current row's row rewards; 0 without a row.
int32_t GetRulesRowRewardCount(RunRules* rules);
// Whether the rules' last event text contains the word (case as written).
bool RulesEventTextContains(RunRules* rules, const char16_t* word);
// The rules' piece table of the current level, kept by the rules for the level grid.
DataTable* GetRulesPieceTable(RunRules* rules);
void SetRulesPieceTable(RunRules* rules, DataTable* table);
// The level script that asked for the next level, and its clearing.
ObjectBase* GetRulesNextLevelTrigger(RunRules* rules);
void ClearRulesNextLevelTrigger(RunRules* rules);
// The laid-out level's pieces are all in: the rules populate the level.
void PopulateRulesLevel(RunRules* rules);

// The object when it is a level piece's script actor (a SubLevelScriptObject); else null.
ObjectBase* AsSubLevelScriptObject(ObjectBase* object);
// Records on a level piece's script actor where its piece was placed and the piece instance's
// name; nothing for an object that is no SubLevelScriptObject.
void SetSubLevelPlacement(ObjectBase* script, const Transform& transform, WideText instanceName);
// Registers a portal that begins play with rules that have already begun theirs (the rules
// register the portals there are at their own start of play); nothing otherwise.
void RegisterPortalWithStartedRules(RunRules* rules, ObjectBase* portal);
// The rules forget a portal that leaves play: their portal list, used and restart portals.
void ForgetRulesPortal(RunRules* rules, const ObjectBase* portal);
// Every occurrence of the actor leaves the rules' counted parts (the actors a run tracks).
void ForgetRulesTrackedActor(RunRules* rules, const ObjectBase* actor);
// The transform a level piece's script actor was placed with; null for an object that is no
// SubLevelScriptObject.
const Transform* GetSubLevelTransform(ObjectBase* script);

// What a widget asks of its screen manager; each does nothing (null) for a null manager.
// The manager as an object, and an object as the manager (null when it is none).
ObjectBase* ScreenManagerObject(ScreenManager* manager);
ScreenManager* AsScreenManager(ObjectBase* object);
// The widget whose show the manager waits for, and its setting.
GameWidgetBase* GetScreenManagerCurrentWidget(ScreenManager* manager);
void SetScreenManagerCurrentWidget(ScreenManager* manager, GameWidgetBase* widget);
// The manager's message screen while it is usable; null without one.
MessageMenu* GetScreenManagerMessageScreen(ScreenManager* manager);
// ScreenManager::ShowMessageScreen.
MessageMenu* ShowScreenManagerMessage(ScreenManager* manager, const WideText& text);
// ScreenManager::SetUiInputMode; nothing without a manager.
void SetScreenManagerUiInputMode(ScreenManager* manager, bool pause, bool showOverlay);
// ScreenManager::SetTimedOverlayVisible; nothing without a manager.
void SetScreenManagerTimedOverlayVisible(ScreenManager* manager, bool show, float time);
// ScreenManager::CloseListPopup; nothing without a manager.
void CloseScreenManagerListPopup(ScreenManager* manager);
// The manager's owner font object (the font every adopted text gets).
ObjectBase* GetScreenManagerOwnerFont(ScreenManager* manager);
// The manager's root menu while it is usable; null without one.
GameWidgetBase* GetScreenManagerRootMenu(ScreenManager* manager);
// The manager's open menu while it is usable; null without one or without a manager.
GameWidgetBase* GetScreenManagerOpenMenu(ScreenManager* manager);
// ScreenManager::SetRootMenuActiveScreen.
void SetScreenManagerRootMenuActiveScreen(ScreenManager* manager, GameWidgetBase* screen);
// Whether the widget is a navigable screen (ScreenBase).
bool IsNavigableScreen(const GameWidgetBase* widget);
// A screen's CurrentMenu, or its PreviousMenu when it has none; null for a widget that is no
// screen.
GameWidgetBase* GetScreenCurrentOrPreviousMenu(GameWidgetBase* widget);
// ScreenManager::GetRootMenuActiveScreen; null without a manager.
GameWidgetBase* GetScreenManagerRootMenuActiveScreen(ScreenManager* manager);

// The rules object's side of the run's timed effects: the notices the list gives when an effect
// finishes or expires, and the game events the rules object forwards to the list.
// The rules object's effect list, or null (no rules, or no list yet).
TimedEffectList* GetEffectList(RunRules* rules);

// A character of the counted kind died: the character-counting effects count one more.
void NotifyEffectsOfCharacter(RunRules* rules, ObjectBase* character);
// A counted event: the event-counting effects count one more.
void NotifyEffectsOfEvent(RunRules* rules);
// The newest active event-counting effect expires with its notice; nothing without one.
void ExpireEffectOfClass(RunRules* rules);
// One update of the list.
void RefreshEffects(RunRules* rules);

// An effect finished: the popup and the run status widget's notice.
void PlayWithNameListA(RunRules* rules, TimedEffect* effect);
// An effect expired: the popup, the widget's notice, and for a boosted (first-choice) effect the
// level counter display is cleared with the portals.
void PlayWithNameListB(RunRules* rules, TimedEffect* effect);
// Destroys the level counter display; with alsoPortals, the tagged portals of levels whose script
// actor's name holds the keyword lose their component flag.
void ClearCounterDisplay(RunRules* rules, bool alsoPortals);
// The debug listing of the run's effects (each name and its state) for the status messages;
// answers the listing. Changes nothing.
WideText ListEffects(RunRules* rules);

// The rules as an object, and the class of their timed-effect list; null for null rules.
ObjectBase* RulesObject(RunRules* rules);
ClassRecord* GetRulesEffectListClass(RunRules* rules);

// The program-wide options object's class, and an object as one (null when it is none).
ClassRecord* ProgramContextClass();
ProgramContext* AsProgramContext(ObjectBase* object);

// What the characters ask of the local player's control; each does nothing (null, false) for a
// null control.
// The object as the local player's control when it is a LocalPlayerControl; else null.
LocalPlayerControl* AsLocalPlayerControl(const ObjectBase* object);
// The control as an object (null for null).
ObjectBase* LocalControlObject(LocalPlayerControl* control);
// The control's pawn.
Pawn* GetLocalControlPawn(LocalPlayerControl* control);
// The handler lists the control fires with a character state (one byte) and with a died character.
NamedBindingList* GetControlCharacterStateHandlers(LocalPlayerControl* control);
NamedBindingList* GetControlCharacterDiedHandlers(LocalPlayerControl* control);
// An AI reached the control's character (LocalPlayerControl::OnReachedByAi).
void NotifyControlReachedByAi(LocalPlayerControl* control);
// The control's notification that its character ran its charge meter full (OnExhausted).
void NotifyControlExhausted(LocalPlayerControl* control);
// The control's list of timed transitions.
PerObjectEntryList* GetControlEntryList(LocalPlayerControl* control);
// Whether the control has met the character (a player-side character met before is not placed again).
bool ControlHasMetCharacter(LocalPlayerControl* control, const ObjectBase* character);
// The control's debug switches: the movement stat held at 0, and no damage taken.
bool ControlHoldsMovementStat(LocalPlayerControl* control);
bool ControlIgnoresDamage(LocalPlayerControl* control);
// LocalPlayerControl::IsFollowingOwnCharacter (false for a null control).
bool IsControlFollowingOwnCharacter(LocalPlayerControl* control);
// LocalPlayerControl::ActivateSelected and LocalPlayerControl::AnyItemAccepts (false for a null
// control).
bool ControlActivateSelected(LocalPlayerControl* control, Actor* object);
bool ControlAnyItemAccepts(LocalPlayerControl* control, uint8_t key);
// The control's scene capture and its scaled render target (null for a null control).
SceneCapturePart* GetControlSceneCapture(LocalPlayerControl* control);
ObjectBase* GetControlScaledRenderTarget(LocalPlayerControl* control);
// LocalPlayerControl::IsActivePlayerControl (false for a null control).
bool IsControlActivePlayer(LocalPlayerControl* control);
// The options the characters read: the speed factor (FloatOption1 as its value), the view-angle
// option (FloatOption5) and option 11; without a context 1.0, 0.5 and 0.
float GetSessionSpeedFactor(ProgramContext* context);
float GetSessionViewAngleOption(ProgramContext* context);
int32_t GetSessionOption11(ProgramContext* context);
// The ambient sound's named value (the options' FloatOption3 under its fixed name): the value the
// options gave it, and setting the device's value under that name (ShowTextAt) without changing
// the option; 1.0 and nothing without a context.
float GetSessionAmbientValue(ProgramContext* context);
void ShowSessionAmbientValue(ProgramContext* context, float value);
// The input layout option (ProgramContext::GetOption3); 0 without a context.
int32_t GetSessionOption3(ProgramContext* context);
// The camera-invert option (ProgramContext::GetOption14); false without a context.
bool GetSessionInvertOption(ProgramContext* context);

// One code record of an input layout: the key code, the alternative image code, a spare byte and
// the image code.
struct LayoutCodeRecord {
  uint8_t KeyCode = 0;
  uint8_t AlternativeCode = 0;
  uint8_t Spare = 0;
  uint8_t ImageCode = 0;
};
// The registered hub's input layout: the code records of its record book's list at layout (none
// for an index outside the lists) and the hub's alternative-input flag. False without a hub.
bool GetHubLayoutCodes(int32_t layout, DynamicArray<LayoutCodeRecord>& out, bool& alternativeInput);
// Loads (or finds) the main object of a data path that passes the object-path rules; null for an
// unsafe path, nothing loaded or another class.
ObjectBase* LoadDataObjectByPath(const WideText& path, const ClassRecord* requiredClass);
// The control's tuning component (null for a null control).
TuningSubComponent* GetControlTuningComponent(LocalPlayerControl* control);
// ProgramContext::GetOption7 (0 for a null context).
int32_t GetSessionOption7(ProgramContext* context);
// The context's hub's event list of input device changes (WorldHub::InputDeviceChanged); null
// without a hub.
EventList<bool>* GetHubInputDeviceChangedEvent(ObjectBase* context);
// The context's hub's input-device flag (set while the last input came from a gamepad); false
// without a hub.
bool GetHubInputDeviceFlag(ObjectBase* context);
// ProgramContext::GetOption12 (0 for a null context).
int32_t GetSessionOption12(ProgramContext* context);
// GameScriptLibrary::FormatDurationText.
WideText FormatDurationTextOf(int32_t seconds);
// The media source of a data path that passes the object-path rules; null otherwise.
ObjectBase* LoadDataMediaSourceByPath(const WideText& path);
// LocalPlayerControl::HandleKeyedEvent.
void ControlHandleKeyedEvent(LocalPlayerControl* control, NameValue key);
// The control's helper operations (LocalPlayerControl::FireValueChanged and the rest); nothing
// (false) for a null control.
bool ControlFireValueChanged(LocalPlayerControl* control, int32_t key, int32_t subKey, float expected);
void ControlRefreshValueEvent(LocalPlayerControl* control);
void ControlRunHelperAction(LocalPlayerControl* control);
void ControlSetHelperFlag(LocalPlayerControl* control);
void ControlSetHelperValue(LocalPlayerControl* control, bool value);
void ControlPassToHelper(LocalPlayerControl* control, uint64_t value);
// The control's path-graph actor (registered at that actor's start of play); null for a null control.
void SetControlPathGraph(LocalPlayerControl* control, Actor* graph);
Actor* GetControlPathGraph(LocalPlayerControl* control);
void ControlSetMode(LocalPlayerControl* control, uint8_t value);
void ControlSetBusy(LocalPlayerControl* control, bool busy);
// LocalPlayerControl::SetModeBit; nothing for a null control.
void ControlSetModeBit(LocalPlayerControl* control, int32_t bit, bool on);
// The expected value of the progress catalogue's station-table row; false without the row.
bool GetCatalogRowValue(int32_t index, float& value);
// A character died: the control notes it (LocalPlayerControl::NoteCharacterDied).
void ControlNoteCharacterDied(LocalPlayerControl* control, Actor* character);
// The control's list of the entries ready near its character.
DynamicArray<WeakObjectPtr<ObjectBase>>* GetControlReadyEntryList(LocalPlayerControl* control);
// The control's current selection (null for none or a null control).
Actor* GetControlSelectedObject(LocalPlayerControl* control);
// LocalPlayerControl::SetSelectedObject; nothing for a null control.
void ControlSetSelectedObject(LocalPlayerControl* control, Actor* object);
// A GameCharacter's PromptFadeWeight; nothing for another object.
void SetGameCharacterPromptFadeWeight(ObjectBase* character, float weight);
// LocalPlayerControl::TickCharacterState.
void TickControlCharacterState(LocalPlayerControl* control);
// The control's collected list and history list of action records (null for a null control).
DynamicArray<ActionRecord>* GetControlCollectedRecords(LocalPlayerControl* control);
DynamicArray<ActionRecord>* GetControlRecordHistory(LocalPlayerControl* control);
// LocalPlayerControl::ApplyTransformRecord.
bool ControlApplyTransformRecord(LocalPlayerControl* control, const ActionRecord& record);
// The main in-game widget of the context's player overlay, made when missing and create is set.
Widget* GetPlayerMainWidget(ObjectBase* context, bool create);

// A character the player defeated in a run counts as the row's first event (RunScore).
void CountRowEventA(RunRules* rules);
// The hub remembers the surface (none: no surface) and the place where the player's character fell.
void SetHubLastDeathSurface(WorldHub* hub, NameValue surface);
void SetHubLastDeathLocation(WorldHub* hub, const Vector3& location);
// Adds to a meter of the keyed meter store of the context's hub; nothing without one.
void AddToKeyedMeter(ObjectBase* context, NameValue meter, float amount);
// The program context's saved flag (ProgramContext::QuerySavedFlag); false without a context.
bool IsProgramSavedFlagSet();

// What the screens ask of the player's control, the program context, the catalogue and the
// platform statistics; each does nothing (null, false) without the object.
// Whether the control blocks the menus (LocalPlayerControl::MenuBlocked).
bool IsControlMenuBlocked(LocalPlayerControl* control);
// The control's linked prompt component (LinkedComponentB); null without one or without control.
ObjectBase* GetControlLinkedComponentB(LocalPlayerControl* control);
// The control's main in-game widget as it holds it (it may be gone: test it with LiveWidget).
Widget* GetControlMainWidget(LocalPlayerControl* control);
// LocalPlayerControl::FindWidgetClassByName.
ClassRecord* FindControlWidgetClass(LocalPlayerControl* control, NameValue name);
// The program context's handlers told that play resumes after a pause.
NamedBindingList* GetProgramResumeHandlers();
// The object as the progress catalogue when it is one, and the catalogue's label of an entry id
// (ProgressCatalog::BuildEntryLabel; out untouched for a null catalogue).
ProgressCatalog* AsProgressCatalog(ObjectBase* object);
void BuildCatalogEntryLabel(const ProgressCatalog* catalog, DisplayText& out, NameValue id);
// Queues a named statistic for the platform user service (PlatformStats::QueueValue).
void QueuePlatformStatValue(WorldHub* hub, const WideText& name, float value);

// The class records of the hub and the player's control, for the lower folders' reflected
// members that point at them (DeclaredClassReflection.h).
ClassRecord* WorldHubClass();
ClassRecord* LocalPlayerControlClass();
// The hub's level-script flag (the hub's world is a menu level), and its catalogue object; false
// and null for a null hub.
bool GetHubLevelScriptFlag(WorldHub* hub);
ObjectBase* GetHubProgressCatalogObject(WorldHub* hub);
// The sum of the four targets of the catalogue's requirement row (found with the context text,
// a missing row reported); false without a catalogue, its table or the row.
bool SumCatalogueRequirementRow(ObjectBase* catalogue, NameValue row, const char16_t* context, int32_t& sum);
// Whether the current level of the context's world is one of the two front-end maps (ignoring
// case; the names are WorldHub.h's FrontEndMapNames); false without a world.
bool IsCurrentMapOneOfTwo(const ObjectBase* context);

// What the unlock pedestal (GameActorH) asks of the run rules and the popups: RunRules'
// MarkRowSeen, RowUnlockCost and IsModeUnlocked, and GameScriptLibrary::ShowPopupIfAllowed with
// the standard duration and no buttons.
bool MarkRulesRowSeen(RunRules* rules, uint8_t row);
int32_t GetRulesRowUnlockCost(RunRules* rules, uint8_t row);
bool IsRulesModeUnlocked(RunRules* rules, uint8_t row);
void ShowStandardPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines);

// What the script library (game/library/GameScriptLibrary.h) asks of the upper folders
// (ScriptLibraryAccess.cpp). Each does nothing (null, false, 0) without the object it needs.
// ScreenManager::ShowPopup on the manager, its arguments in the manager's order.
GameWidgetBase* ShowManagerPopup(ScreenManager* manager, const DynamicArray<WideText>& lines, float duration,
                                 bool modal, const DynamicArray<NameValue>* keys, uint8_t notifyValue, float value,
                                 int32_t zOrder, bool resumeContinuation, uint8_t layer, float holdTime,
                                 bool pauseGame);
// ScreenManager::CloseAllScreens, then ScreenManager::OpenDefaultMenu and, when the open menu is
// then a NamedHandlerObject, its handler pair registered again.
void CloseAllManagerScreens(ScreenManager* manager);
void OpenManagerDefaultMenu(ScreenManager* manager);
// ScreenManager::RecreateSideScreen (manager, 0, value) and ScreenManager::RecreateListPanel.
GameWidgetBase* RecreateManagerSideScreen(ScreenManager* manager, float value);
GameWidgetBase* RecreateManagerListPanel(ScreenManager* manager, const WideText& title, const WideText& body,
                                         float value);
// The program context's hint option (zero: hint popups are off) and its record-list index; the
// options' defaults (hints on, list 0) without a context.
int32_t GetProgramHintOption();
int32_t GetProgramRecordListIndex();
// The hub's condition-block and leave-level bytes; false for a null hub.
bool IsHubConditionBlocked(WorldHub* hub);
bool IsHubLeaveLevelSet(WorldHub* hub);
// IsPlayerMainActive on the controlled character of the context's world's first local player
// control; false without one.
bool IsControlledCharacterMainActive(ObjectBase* context);
// The catalogue variant (the key and number, or without a key the hub's saved level's variant of
// that number) of the catalogue of the context's world's hub: its level name and number.
bool FindContextCatalogueVariant(ObjectBase* context, NameValue key, int32_t number, NameValue& level,
                                 int32_t& variantNumber);
// The id of the first catalogue entry, in group and entry order, made from (level, number).
bool FindContextCatalogueEntryId(ObjectBase* context, NameValue level, int32_t number, NameValue& id);
// ProgressCatalog::FlatIndexOfEntry in the context's hub's catalogue (0 when the id is missing).
bool ContextCatalogueFlatIndexOfEntry(ObjectBase* context, NameValue id, int32_t& index);
// The name of the catalogue entry of that key in its named groups; false when there is none.
bool FindContextCatalogueEntryName(ObjectBase* context, NameValue key, WideText& name);
// KeyedMeterStore::Fill and KeyedMeterStore::SetValue on the context's meter store.
void FillContextMeter(ObjectBase* context, NameValue meter);
void SetContextMeterValue(ObjectBase* context, NameValue meter, float value);
// The control's kind-recorded byte set to 1.
void SetControlKindRecorded(LocalPlayerControl* control);
// The registered hub's screens closed and the fixed level opened (absolute, no options).
void LeaveToFixedLevel(WorldHub* hub, NameValue level);
// SetObjectEntry and AddObjectEntryAtPlace on the context's list (GetPerObjectEntryList).
void AddContextFloatEntry(ObjectBase* context, ObjectBase* owner, float* value, float from, float to, float duration,
                          uint8_t easing, uint8_t runsWhilePaused);
void AddContextPlacementEntry(ObjectBase* context, ObjectBase* actor, const Vector3& location, float duration,
                              uint8_t easing);
// The list's rotation entry (AddRotationEntry) on the context's list, for an actor.
void AddContextRotationEntry(ObjectBase* context, ObjectBase* actor, float pitch, float yaw, float roll, float duration,
                             uint8_t easing, uint8_t startFromView, uint8_t yawOnly, uint8_t runsWhilePaused,
                             uint8_t turnsController);

// Whether the object is a PlayerCharacterAlt; whether it is a GameCharacter whose health is 0 or
// below.
bool IsPlayerCharacterAltObject(const ObjectBase* object);
bool IsGameCharacterDead(const ObjectBase* object);
// A GameCharacter's health (0 for another object) and its pose-lock test (false for another).
float GetGameCharacterHealth(const ObjectBase* object);
bool IsGameCharacterPoseLocked(const ObjectBase* object);
bool IsGameCharacterObject(const ObjectBase* object);
// The control's handlers told of each character it takes (fired with the character).
NamedBindingList* GetControlControlledCharacterHandlers(LocalPlayerControl* control);

// The control's character list (its live entries, in order) and the handlers told of its changes.
void CollectControlCharacters(LocalPlayerControl* control, std::vector<GameCharacter*>& out);
NamedBindingList* GetControlCharacterListHandlers(LocalPlayerControl* control);

// The WaypointActor's next waypoint; null for null, another actor or the chain's end.
Actor* GetNextWaypointOf(Actor* waypoint);

// A character that finished hands itself to the control: the selection is cleared, then
// LocalPlayerControl::HandleNpcController; nothing without a control.
void HandControlFinishedCharacter(LocalPlayerControl* control, Actor* character);

// PlayerScreenOverlay::ResetViewingComponent on the context's overlay; nothing without one.
void ResetContextOverlayViewingComponent(ObjectBase* context);

// The character class tests the script library registers (GameCharacter.cpp, CharacterAiController.cpp).
bool IsPlayerControlled(const ObjectBase* object);
bool IsNotExemptCharacter(const ObjectBase* object);
bool IsPlayerMainActive(const ObjectBase* object);
bool IsUntargetedPlayerCharacter(const ObjectBase* object);
bool WorldRulesIsRunRules(const ObjectBase* context);
bool IsGameCharacterDisabled(ObjectBase* character);
// ObjectEntryAtTransform.h's adder, for the script library.
void AddObjectEntryAtTransform(ObjectBase* context, ObjectBase* object, const Transform& transform,
                               const Vector3& offset, float duration, uint8_t curveKind, uint8_t useViewRotation,
                               uint8_t optionA);

// What the components of game/state ask of a character (ComponentAccess.cpp); each does nothing
// for an object that is no GameCharacter. The attached objects: appended (duplicates kept), and
// every occurrence of the object removed (nothing destroyed).
void AddCharacterAttachedObject(ObjectBase* character, ObjectBase* object);
void RemoveCharacterAttachedObject(ObjectBase* character, ObjectBase* object);
// The character's overlay effect: on for a time with a value, and off.
void StartCharacterOverlayEffect(ObjectBase* character, float time, float value);
void StopCharacterOverlayEffect(ObjectBase* character);
// The control's list of actors hidden from the player: added once, and removed.
void AddControlHiddenActor(LocalPlayerControl* control, Actor* actor);
// The actor joins the outside-actor list of every LocalPlayerControl of its world.
void AddActorToEveryPlayerControl(Actor* actor);
// AttachItem on the item's world's rules object when that is a RunRules; false otherwise.
bool AttachItemToWorldRules(Actor* item);
void RemoveControlHiddenActor(LocalPlayerControl* control, Actor* actor);
// The player-character class (PlayerCharacterBase), for the class tests of the lower folders.
ClassRecord* PlayerCharacterBaseClass();
// A character's timed effect handle (GameCharacter::CreateTimedCharacterHandle with the
// character's view point, level 0) made from a material (null for a material of another class or
// an object that is no GameCharacter); a texture set on the handle's material; the handle's
// level set through GameCharacter::SetClampedLevel. Each does nothing for an object that is no
// handle.
ObjectBase* CreateCharacterEffectHandle(ObjectBase* character, ObjectBase* material);
void SetEffectHandleTexture(ObjectBase* handle, NameValue parameter, ObjectBase* texture);
void SetEffectHandleLevel(ObjectBase* handle, float level);
// What the record popup asks (ComponentAccess.cpp): the panel record stored on the manager; the
// key names of the buttons of the hub's record book for a record id (RecordBook::GetRecordList
// of the program's record-list index, both parts of both sub-entry lists): each item's key as
// the binding presets read it (its Word1); empty without a hub or book.
struct PopupPanelRecord;
void SetManagerPanelRecord(ScreenManager* manager, const PopupPanelRecord& record);
DynamicArray<NameValue> GetRecordButtonKeys(ObjectBase* context, uint8_t recordId);
// The list of blend-settings volumes of the context's world (kept by its hub, in priority
// order); null without a hub.
DynamicArray<WeakObjectPtr<ObjectBase>>* GetWorldBlendVolumes(ObjectBase* context);
// The lure's view of a character's controller: the character's NpcControllerBase when it is not
// busy (heading to a point, waiting there, or holding a target), else null; and that controller
// sent to an actor to wait there (NpcControllerBase::StartVisit).
ObjectBase* GetIdleNpcControllerOf(ObjectBase* character);
void SendNpcControllerToActor(ObjectBase* controller, ObjectBase* actor, float radius, float waitSeconds);
// What the progress-gated actors and the timer-state trigger ask (ProgressGateAccess.cpp).
// The global catalogue's item of the id: its text, value, kind and mode (the item table keeps
// no mode: always 0); false without a catalogue or an item.
bool FindCatalogueItemById(NameValue id, WideText& text, int32_t& value, uint8_t& kind, int32_t& mode);
// The controller, when it is a LocalPlayerControl, remembers the key; false when it is none or
// remembers that key already.
bool RememberTouchedCatalogKey(ObjectBase* controller, NameValue key);
// The number of the control's action records (of the second list with second set) that carry
// one of the tags; 0 for a null control.
int32_t CountControlRecordsWithTags(LocalPlayerControl* control, const DynamicArray<NameValue>& tags, bool second);
// Whether the completion statistics of the context's hub (the registered hub when its world has
// none) have their make-all-available flag set; false without them.
bool CompletionStatsMakeAllAvailable(ObjectBase* context);
// The name text of the selected record of the category when the context's screen manager shows
// a CategoryDataScreen (its open menu); false (out untouched) otherwise.
bool GetShownCategoryRecordName(ObjectBase* context, uint8_t category, WideText& out);
// ReportCompletionStats: the global hub's completion ratios written again.
void ReportGlobalCompletionStats();
// --- Trigger zones: what the library's zones do to characters, controllers and screens
// (TriggerZoneAccess.cpp).
// GameCharacter's state: nothing for an UntargetedPlayerCharacter or a non-character; under a
// LocalPlayerControl the control's state handlers get the byte (value != 0) first.
void SetGameCharacterState(ObjectBase* character, int32_t value);
// Whether the object is a PlayerCharacterBase; that character's zone byte, null for anything else.
bool IsPlayerCharacterBaseObject(const ObjectBase* object);
uint8_t* GetPlayerCharacterZoneByte(ObjectBase* character);
// A GameCharacter's blended zone float when its blend is enabled, with its own offset; else null.
float* GetCharacterZoneBlendValue(ObjectBase* character, float& offset);
// SetObjectEntry on the context's entry list; false, and nothing added, without one.
bool TryAddContextFloatEntry(ObjectBase* context, ObjectBase* owner, float* value, float from, float to,
                             float duration, uint8_t easing, uint8_t runsWhilePaused);
// ScreenManager::ClearReferencesTo on the context's screen manager; nothing without one.
void ClearScreenReferencesTo(ObjectBase* context, const ObjectBase* object);
// The world location and rotation of a GameCharacter's view component; false without one.
bool GetCharacterViewPoint(ObjectBase* character, Vector3& location, Rotation& rotation);
// A CharacterAiController's character gets a new destination (ChooseAiDestination, then a move
// there); nothing under any other controller.
void SendAiCharacterToNewDestination(ObjectBase* character);
// Whether the object is an AiControlledCharacter, a PlayerCharacterMain, and a GameCharacter whose
// controller is the world's first player control.
bool IsAiControlledCharacterObject(const ObjectBase* object);
bool IsPlayerCharacterMainObject(const ObjectBase* object);
bool IsControlledByFirstPlayer(ObjectBase* character);
// RunRules::CountRowEventB (RunScore.h), for the library's sub-level exit zone.
void CountRowEventB(RunRules* rules, WideText text);

// --- Checkpoints (CheckpointAccess.cpp).
// ProgramContext::GetOption13 of the program context; 0 without one.
int32_t GetSessionOption13();
// The process-wide mode number (GlobalModeValue.h), for the widgets below the library.
int32_t GetGlobalModeNumber();
// ProgramContext::GetOption10 of the program context (the status bars are on when above 0); 0
// without one.
int32_t GetSessionOption10();
// A timed entry of the local player's entry list under name, owned by the widget: its opacity
// runs from start to target over duration seconds (a newer entry of the name replaces it).
// Without the list the target is applied at once.
void AddWidgetOpacityEntry(Widget* widget, NameValue name, float start, float target, float duration);
// ProgressCatalog::FindIdPair in the registered hub's catalogue; false without one.
bool IsCatalogueTrackedLevel(NameValue level);

// --- Watchers (WatcherAccess.cpp): a dead GameCharacter handed to its world's FallenBodyKeeper;
// nothing for a live one or a non-character.
void KeepFallenBody(ObjectBase* character);
// A GameCharacter's mesh simulates physics; its rest check and its switch to simulated physics
// (nothing for a non-character).
bool IsFallenBodySimulating(ObjectBase* character);
void CheckFallenBodyAtRest(ObjectBase* character);
void StartFallenBodyPhysics(ObjectBase* character);

// --- Menu answers (MenuAnswerAccess.cpp).
// The rules' RulesActor; null for null rules.
ObjectBase* GetRunRulesActor(RunRules* rules);
// The restart answer's use of a saved try: with option 13 at 1, the hub's catalogue holding the
// level and the local player's character a player character at its start of play, the active
// track's current item (first count above 0) gives up one of its second count; once that is
// below 1 the catalogue's variant of the level and the first count names the save entry that is
// edited. False (nothing changed) when any of these is missing.
bool SpendSavedRestartTry(ObjectBase* context, NameValue level);
// --- Items, sub-level zones, the timed part and checkpoints (LibraryActorAccess.cpp).
class PlacedComponent;
// GameCharacter::PlayMatchingActionRecord of the character for the tag at the target; false for
// anything that is no GameCharacter.
bool PlayCharacterActionRecord(ObjectBase* character, NameValue tag, PlacedComponent* target, float speed);
// The world's rules object refreshes its timed effects when it is a RunRules.
void RefreshRulesEffectsOf(ObjectBase* context);
// The exit effect of an AiControlledCharacter, resolved; null for another object or none.
ObjectBase* ResolveCharacterExitEffect(ObjectBase* character);
// The results line of a sub-level piece: its name (after the owner's name when there is one)
// and the current row's event counts; shown on screen and returned (empty without a row).
WideText BuildRunResultsText(RunRules* rules, WideText name, ObjectBase* subLevelOwner);
// The marker of a sub-level piece the player entered: its name shown on screen; nothing kept.
void ShowRunMarker(RunRules* rules, WideText name);
// The name of the catalogue's current variant (none without a catalogue or a save).
NameValue GetCurrentVariantName(ObjectBase* context);
// LocalPlayerControl::SetSelectedObject of the context's first local player control.
void SelectObjectForLocalPlayer(ObjectBase* context, Actor* object);
// A GameCharacter's checkpoint display value, null for anything else; its checkpoint byte set.
float* GetCharacterDisplayValue(ObjectBase* character);
void SetCharacterCheckpointByte(ObjectBase* character, uint8_t value);
// ScreenManager::ShowTimedOverlay on the context's screen manager; nothing without one.
void ShowContextTimedOverlay(ObjectBase* context, float value);
// --- Wanderers (WandererAccess.cpp).
// Whether the object is a PlayerCharacterVariantB.
bool IsPlayerCharacterVariantBObject(const ObjectBase* object);
// AddEntryWithFunction on the context's entry list: the function gets the object and the value
// every frame; nothing without a list.
void AddContextFunctionEntry(ObjectBase* context, ObjectBase* object, void (*function)(ObjectBase*, float),
                             NameValue name, float start, float target, float duration, uint8_t curveKind);
// EventHolder::BroadcastFlag of the rules object when it is a RulesBase; nothing otherwise.
void BroadcastRulesFlag(ObjectBase* rules, bool flag);
// --- Operated stations and seats (SeatAccess.cpp).
// PlayerCharacterMain::SetPlayerMainIntAndNotify; nothing for any other object.
void NotifyPlayerMainPoints(ObjectBase* character, const Vector3& pointA, const Vector3& pointB, ObjectBase* object,
                            uint8_t value);
// The actor a PlayerCharacterMain uses (UsedActor); nothing / null for any other object.
void SetPlayerMainUsedActor(ObjectBase* character, Actor* actor);
Actor* GetPlayerMainUsedActor(ObjectBase* character);
// ScreenManager::RecreateBackdrop on the context's screen manager; nothing without one.
void RecreateContextBackdrop(ObjectBase* context, bool show);
// The object of the progress catalogue's row (its image); null without a catalogue or row.
ObjectBase* GetCatalogRowObject(int32_t index);
// ScreenManager::IsOwnerInMenuMode of the context's screen manager; false without one.
bool IsContextOwnerInMenuMode(ObjectBase* context);
// LocalPlayerControl::AdjustSavedCounter; nothing without a control.
void ControlAdjustSavedCounter(LocalPlayerControl* control, int32_t delta, bool show);
// GameCharacter::SendActionRecordToAnimationLogic: the character collects the object; nothing
// for any other object.
void SendCharacterActionRecord(ObjectBase* character, ObjectBase* object, WideText message, int32_t value,
                               const Rotation& rotation, const Vector3& location, uint64_t valueA, uint64_t valueB,
                               bool raise);
// The character's ScriptFlagK (GameCharacter); nothing for any other object.
void SetCharacterScriptFlagK(ObjectBase* character, bool on);
// --- The settings menus' reach into the program-wide options (SettingsAccess.cpp). Each takes
// the options object (ProgramContext) and does nothing, or answers 0, without one.
namespace SessionSettings {
int32_t GetOption2(ProgramContext* options);
void SetOption2(ProgramContext* options, int32_t value);
bool GetToggle(ProgramContext* options, int32_t which);  // toggles 1..5
void SetToggle(ProgramContext* options, int32_t which, bool on);
uint8_t GetRuntimeFlag(ProgramContext* options);
void SetRuntimeFlag(ProgramContext* options, uint8_t on);
float GetMirroredEngineFloat(ProgramContext* options);  // normalised
void SetMirroredEngineFloat(ProgramContext* options, float value);
int32_t GetLevelOption(ProgramContext* options);
void SetLevelOption(ProgramContext* options, int32_t value);
bool GetOption15(ProgramContext* options);
float NormalisedEngineValue(ProgramContext* options);
void SetRuntimeLevelC(ProgramContext* options, int32_t level);
WideText CopyShortText(ProgramContext* options);
void ApplyOptions(ProgramContext* options);
void ApplyToggle1(ProgramContext* options);
void ApplyScaledSetting(ProgramContext* options, float value);
void ApplyDefaultOptions(ProgramContext* options);
void CallGuardedVirtual(ProgramContext* options);
void SaveOptions(ProgramContext* options);
}  // namespace SessionSettings
// The engine's session object when it is the program's options object, as a plain object.
ObjectBase* GetProgramSessionObject();
// The mode menu's reach into the world hub (SettingsAccess.cpp), the hub as a plain object: the
// context's hub, its screen manager, its progress catalogue made, and the platform service query.
ObjectBase* GetWorldHubObject(ObjectBase* context);
ScreenManager* GetScreenManagerOfHubObject(ObjectBase* hub);
void CreateProgressCatalogOfHubObject(ObjectBase* hub);
bool QueryPlatformServiceForHubObject(ObjectBase* hub, int32_t localPlayerIndex);
// The prompt component's selector: the control's busy byte, its linked prompt component, bit 0
// of its prompt flags, and the two-value notice it is told (its NotifyScriptTwoInts event).
bool IsControlBusy(LocalPlayerControl* control);
void SetControlLinkedComponentB(LocalPlayerControl* control, ObjectBase* component);
void SetControlPromptBit(LocalPlayerControl* control, bool on);
uint32_t GetControlPromptFlags(LocalPlayerControl* control);
void TellControlValue(LocalPlayerControl* control, int32_t value, int32_t second);
// ScreenManager::OpenListPopup, OpenListPopupWithEntries and SetOrRemoveTimedChild; nothing
// without a manager.
void OpenScreenManagerListPopup(ScreenManager* manager, const DisplayText& text, float value);
void OpenScreenManagerListPopupWithEntries(ScreenManager* manager, const DynamicArray<DisplayText>& texts);
void SetOrRemoveScreenManagerTimedChild(ScreenManager* manager, float seconds);
// The control's display byte (set while a display actor shows its capture).
void SetControlDisplayShown(LocalPlayerControl* control, bool shown);
// AddPlacementWithCallback on the context's list: the actor moves to the target and then the
// callback runs once with the callback object (while it lives). MarkEntriesOfObject likewise.
void AddContextPlacementWithCallback(ObjectBase* context, ObjectBase* callbackObject, void (*callback)(ObjectBase*),
                                     Actor* actor, const Transform& target, float duration, uint8_t easing,
                                     uint8_t runsWhilePaused);
void MarkContextEntriesOfObject(ObjectBase* context, const ObjectBase* object);
// --- Character hooks on the control (CentralAccess.cpp): LocalPlayerControl::OnCharacterHookD.
void RunControlCharacterHook(LocalPlayerControl* control);
// ProgressCatalog::BuildUnlockSummary of the registered catalogue: the latest unlock's picture and
// the unlocked count; false without a catalogue or an unlock.
bool GetCatalogUnlockSummary(ObjectBase*& texture, uint8_t& count);
// Switches a PlayerCharacterMain's StationHelperPart on or off; nothing for any other object.
void SetPlayerMainHelperPart(ObjectBase* character, bool on);
// Sets or clears a bit of a GameCharacter's ViewComponent flag word; nothing for any other object.
void SetCharacterViewFlagBit(ObjectBase* character, uint8_t bit, bool on);

// --- The seat: what it does to its rider (LibraryActorAccess.cpp). Each does nothing for an
// object that is no GameCharacter.
// GameCharacter::StopCurrentAction.
void StopGameCharacterAction(ObjectBase* character);
// GameCharacter::SetFollowedActor (null: it stops following).
void SetGameCharacterFollowed(ObjectBase* character, Actor* followed);
// The character's input-related state (its first input gate) on or off.
void SetGameCharacterInputState(ObjectBase* character, bool on);
// Bit n (from 1) of the character's flag word set or cleared.
void SetGameCharacterFlagBitTo(ObjectBase* character, uint32_t n, bool set);
// The ride operation: true plays the ridden animation again, false leaves it.
void SetGameCharacterRiding(ObjectBase* character, bool riding);
// The character's speed scale (GetSpeedScaled); 1 for anything else.
float GetGameCharacterSpeedScaled(const ObjectBase* character);
// The character's own move axes (0 forward, 1 right) and turn (2).
void ApplyGameCharacterAxis(ObjectBase* character, int32_t axis, float value);
// The context's per-object entry list moves the actor to the target over duration seconds (curve
// kind as the list's) and then calls the reflected function of that name on callableObject (none:
// no call); false, and nothing moved, without a list or an actor.
bool MoveActorWithArrivalCall(ObjectBase* callableObject, NameValue function, Actor* actor, const Transform& target,
                              float duration, uint8_t curveKind);
// Every NpcControllerBase of the context's world tracks the character at the location.
void TellNpcControllersOfCharacter(ObjectBase* context, Actor* character, const Vector3& location);

// --- The untargeted character (UntargetedAccess.cpp).
// The controller's reach (LocalPlayerControl::ReachValue) into out; false for another controller.
bool GetLocalControlReach(ObjectBase* controller, float& out);
// Whether a character the local control takes here starts finished: the save's two-track record
// has an active track; or, under other rules than RunRules, the current level is tracked by the
// catalogue, is its first entry, and its record holds no second-track object of the level's name.
bool StartsFinishedOnCurrentLevel(ObjectBase* context);

// --- The path ride's hold on its occupant (PathRideAccess.cpp)
// A living PlayerCharacterBase whose RideEnabled is set and whose disabled byte is clear.
bool CanBoardPathRide(const ObjectBase* character);
// Readies a boarding character: a crouched one stands up (true: it boards lowered); a charge in
// progress is cancelled.
bool PrepareRideBoarding(ObjectBase* character);
// The ride takes (held) or lets go of the character: its state flag word's bit 1 cleared / set,
// the bit placementBit of its root component's placement flags set / cleared, and its
// interaction target the ride / null.
void SetPathRideHold(ObjectBase* character, ObjectBase* ride, bool held, uint8_t placementBit);
// The character's animation logic hears a ride step (RaiseAnimationLogicStepEvent).
void RaiseCharacterRideEvent(ObjectBase* character, int32_t event, bool flag);
// The ride a PlayerCharacterBase was let go by.
void SetCharacterLastInteraction(ObjectBase* character, Actor* actor);
// AddEntryWithFunction on the context's list; nothing without one.
void AddContextFunctionEntry(ObjectBase* context, ObjectBase* object, void (*function)(ObjectBase*, float),
                             NameValue name, float from, float to, float duration, uint8_t easing,
                             uint8_t runsWhilePaused);

// --- The level-choice menus' reach into the progress catalogue and the save data
// (LevelChoiceAccess.cpp). The catalogue is the context's hub's; the save data is the registered
// hub's. Each answers false, 0 or does nothing without them.
namespace LevelChoice {
// The save data's two-track progress: its track int, SetTrackInt, SelectProgressTrack.
int32_t GetSavedTrackInt();
void SetSavedTrackInt(int32_t value);
void SelectSavedTrack(uint8_t track);
// The catalogue's current variant's key.
bool CurrentVariantKey(ObjectBase* context, NameValue& key);
// The catalogue entry at the flat index: its key (the level of its variant record) and whether a
// variant record backs it; false for an index outside the entries.
bool EntryAtFlatIndex(ObjectBase* context, int32_t flatIndex, NameValue& key, bool& hasVariant);
int32_t FlatIndexForGroup(ObjectBase* context, int32_t groupIndex);
// The flat index of the entry's own id (the first entry with it).
int32_t FlatIndexOfEntryAt(ObjectBase* context, int32_t flatIndex);
// Whether the key is one of the catalogue's listed (tracked) levels.
bool IsListedKey(ObjectBase* context, NameValue key);
// Drops the active track's items from the entry's variant's catalogue position on and makes
// that variant the current item.
void TruncateSavedTrackAt(ObjectBase* context, int32_t flatIndex);
// GameStateManager::RequestSave(1) on the context's manager.
void RequestSave(ObjectBase* context);
// ProgressCatalog::CopyEntries; nothing without a catalogue.
void CopyEntries(ObjectBase* context, DynamicArray<DisplayText>& out);
int32_t GroupOfFlatIndex(ObjectBase* context, int32_t flatIndex);
// The catalogue entry at the flat index: its asset (resolved, null when it names none) and its
// unlock flag; false for an index outside the entries.
bool EntryAssetAtFlatIndex(ObjectBase* context, int32_t flatIndex, ObjectBase*& asset, bool& unlocked);
// ProgressCatalog::RefreshUnlockFlags from the save data's two-track progress.
void RefreshSavedUnlockFlags(ObjectBase* context);
// The status texts of the catalogue name at the index (ProgressCatalog::NameAtIndex): each line's
// label, its value and, when it has one, "/" and its target.
void GroupStatusTexts(ObjectBase* context, int32_t index, DynamicArray<DisplayText>& out);
// ProgressCatalog::NameAtIndex; false without a catalogue.
bool CatalogNameAtIndex(ObjectBase* context, int32_t index, NameValue& name);
}  // namespace LevelChoice
// The control's option-changed list (fired with the new layout option); null without a control.
NamedBindingList* GetControlOptionChangedHandlers(LocalPlayerControl* control);
// A platform result link (a BoundCallbackObject): its refresh, and its entry at an index (name,
// score, order; false beyond the entries or for another object).
void RefreshPlatformResults(ObjectBase* link);
bool GetPlatformResultEntry(ObjectBase* link, int32_t index, WideText& name, int32_t& score, int64_t& order);
// Asks the platform, through the identity of the context's local player 0, to show the profile of
// the user a result entry names (its value and shared reference); false without a service, an
// identity or that local user.
bool ShowPlatformProfile(ObjectBase* context, uint64_t userValue, const std::shared_ptr<void>& userRef);

// --- Released objects (CentralAccess.cpp): LocalPlayerControl::BroadcastReleasedObject; nothing
// without a control.
void BroadcastReleasedObject(LocalPlayerControl* control, Actor* character, ObjectBase* released);

// --- The item hand-out of a spawned item (ItemHandOut.cpp): HandOutMadeItem with the player's
// level; nothing without a local player control.
void HandOutSpawnedItem(ObjectBase* context, Actor* item);
// GameCharacter::IsAlive (the character's own, overridable alive test); false for any other object.
bool IsGameCharacterAliveByOwnTest(const ObjectBase* object);
// --- Screen steps of the widget classes (CentralAccess.cpp); each does nothing (false) without
// a manager.
bool RouteScreenManagerBack(ScreenManager* manager);
bool RouteScreenManagerSecondaryNegative(ScreenManager* manager, bool released);
// ScreenManager::SetPromptScreenVisible (false, an empty text, 0).
void HideScreenManagerPrompt(ScreenManager* manager);
void CloseScreenManagerSideScreen(ScreenManager* manager);
// ScreenManager::ShowTimedOverlay (time), then ScreenManager::RecreateSideScreen (true, 0).
void OpenScreenManagerTimedOverlay(ScreenManager* manager, float time);
// A class named by a data object path with the class suffix appended to its main object's name
// (LoadClassByClassObjectPath); null for a path outside the object roots or no such class.
ClassRecord* LoadDataClassByObjectPath(const WideText& path, std::u16string_view suffix, const ClassRecord* requiredBase);
// The control's linked view object (LocalPlayerControl::LinkedView); null without one.
class LinkedViewObject;
LinkedViewObject* GetControlLinkedView(LocalPlayerControl* control);
// Removes the last count entries (fewer when it holds fewer) of the timed text list of the
// context's player screen overlay; nothing without an overlay.
void RemoveTopOverlayTextEntries(ObjectBase* context, int32_t count);
// CharacterAnimationLogic::SetAnimationLogicMode on the character's animation logic; nothing for
// any other object or a character without one.
void SetCharacterAnimationMode(ObjectBase* character, uint8_t mode);
// --- The seat's overlay step (SeatAccess.cpp): the context's PlayerScreenOverlay ShowPicture;
// nothing without an overlay.
void SetOverlayPictureShown(ObjectBase* context, bool shown);
// --- Completion summary (CentralAccess.cpp): the saved level of the context's hub and its count,
// read from the save data's current track item (its name and number); false (and an empty
// summary) without a hub, save data or current item.
struct CompletionSummary {
  WideText LevelName;
  int32_t Count = 0;
};
bool GetCompletionSummary(CompletionSummary& out, ObjectBase* context);
// The program options' entry table for the current option-3 index (ProgramContext::GetOption3);
// null without a context or when the index is outside the tables.
const DynamicArray<OptionEntryRecord>* GetProgramEntryTable();
// The record book of the context's hub (made on first use); null without a hub.
RecordBook* GetSessionRecordBook(ObjectBase* context);
// Whether the context's local player control holds the key (PlayerControl::TestKeyStateHeld);
// false without a control.
bool IsControlKeyHeld(ObjectBase* context, NameValue key);
// Runs the manager's pending callable once and clears it; nothing without a manager or callable.
void RunScreenManagerPendingCallable(ScreenManager* manager);
// When parent is a category screen: its entry-chosen step with widget (true); else false.
bool HandToCategoryScreen(GameWidgetBase* parent, Widget* widget);
// The context's hub's state flag (WorldHub::StateFlag); nothing without a hub.
void SetHubStateFlag(ObjectBase* context, bool on);
// The context's hub's menu object list (WorldHub::MenuObjects); null without a hub.
DynamicArray<WeakObjectPtr<Actor>>* GetHubMenuObjects(ObjectBase* context);
// The character the context's world's first local player control controls; null without one.
ObjectBase* GetFirstControlledCharacter(ObjectBase* context);

// --- The status display's readings (StatusDisplayAccess.cpp).
// The screen manager's linked widget (its list popup, the one widget it links over play) exists
// and is visible; false for a null manager.
bool IsLinkedWidgetVisible(ScreenManager* manager);
// The control's hide flag for the status display (HideStatus); false without a control.
bool IsControlHidingStatus(LocalPlayerControl* control);
// What the status display reads off a GameCharacter. Our choice of values: resting (disabled, or
// neither start-of-play flag) shows the movement stat left on the fourth bar and the part spent
// on the fifth; otherwise the seventh bar shows what is left. The readout pair is the health and
// its maximum, its flag the disabled byte; the state flag is bit 0 of the flag word.
struct CharacterStatusReading {
  bool Resting = false;
  float RestValueA = 0.0f;
  float RestValueB = 0.0f;
  float ActiveValue = 0.0f;
  float HealthFraction = 0.0f;  // 0 for a maximum of 0 or less
  bool StateFlag = false;
  bool CustomMotion = false;  // a CustomMotionCharacter
  float ReadoutValue = 0.0f;
  float ReadoutLimit = 0.0f;
  bool ReadoutFlag = false;
};
// False, with the reading unchanged, for an object that is no GameCharacter.
bool ReadCharacterStatus(const ObjectBase* character, CharacterStatusReading& out);
// The actor joins the outside-actor list of its world's first local player control (once).
void AddActorToFirstPlayerControl(Actor* actor);
// Hands a language code to the options object (it notifies the runtime); nothing for null.
void SetSessionDisplayName(ProgramContext* context, const WideText& code);
// --- The option menus' reach into the program-wide options by number (OptionMenusAccess.cpp).
// Without an options object, or for a number that has no such option, reads answer 0 and writes
// do nothing. Options 4, 14 and 15 are on/off (any value but 0 is on); float option 1 is read and
// written normalised (0..1), float options 2 to 5 as they stand (3 is the ambient sound's value).
namespace NumberedOptions {
int32_t Get(ProgramContext* options, int32_t number);
void Set(ProgramContext* options, int32_t number, int32_t value);
float GetFloat(ProgramContext* options, int32_t number);
void SetFloat(ProgramContext* options, int32_t number, float value);
// ProgramContext::ResetOptionGroup (requery: the country code is asked again).
void ResetGroup(ProgramContext* options, bool requery);
// The context's world hub applies its record book's entry at index; nothing without a hub.
void ApplyRecordBookEntry(ObjectBase* context, int32_t index);
// The context's world hub's record book is filled again from its entries.
void RebuildRecordBook(ObjectBase* context);
}  // namespace NumberedOptions
// ProgramContext::GetOption8 (0 for a null context).
int32_t GetSessionOption8(ProgramContext* context);

// --- The reward actors' steps into the rules, the completion stats and the screens
// (ActorRewardAccess.cpp).
struct ActorRewardRecord;
// RunRules::AddRowReward and RunRules::ShowRowRewardText for an actor's reward: the reward goes in
// as the rules' record (entry text and detail text as its two texts, the detail flag as its flag,
// Amount as its value, Extra) and what the rules write comes back (the grown detail text, the
// value as Amount). Nothing for null rules.
void AddRulesRowReward(RunRules* rules, ActorRewardRecord& reward);
void ShowRulesRowRewardText(RunRules* rules, ActorRewardRecord& reward);
// The description of the first category-3 or category-4 entry named by the key
// (CompletionStats::FindCategory3Entry / FindCategory4Entry); the stats' missing-entry text for
// any other category; an empty text for null stats.
DisplayText FindCompletionStatsEntryText(CompletionStats* stats, int32_t category, const WideText& key);
// ScreenManager::SetPromptScreenVisible (true, the text, the value); nothing without a manager.
void ShowScreenManagerPrompt(ScreenManager* manager, const DisplayText& text, int32_t value);
// ScreenManager::StylePopup for the popup; nothing without a manager.
void StyleScreenManagerPopup(ScreenManager* manager, ObjectBase* popup);
// The catalogue entries of a state component (StateComponentAccess.cpp), from the hub's progress
// catalogue: the icon entry of the name resolved when it is a texture; the widget-class entry of
// the name resolved when it derives from base. Null otherwise, or without a hub or catalogue.
ObjectBase* FindCatalogueIcon(WorldHub* hub, NameValue name);
ClassRecord* FindCatalogueWidgetClass(WorldHub* hub, NameValue name, const ClassRecord* base);
namespace LevelChoice {
// A new game's track item: the first catalogue entry's variant becomes the active track's
// current item (second number 3), the items from its catalogue position on dropped first.
void StartSavedTrackAtFirstEntry(ObjectBase* context);
}  // namespace LevelChoice
// The global hub's restricted-menu flag; false without a global hub.
bool IsGlobalHubMenuRestricted();
// ProgramContext::ApplyPresetValue (flagOnly: only the save's preset value); nothing for null.
void ApplySessionPresetValue(ProgramContext* context, int32_t value, bool flagOnly);
// --- The track menus' reach into the saved progress and the catalogue (LevelChoiceAccess.cpp);
// each answers false or does nothing without them.
namespace LevelChoice {
// Whether the saved two-track progress has a current track item (GetCurrentTrackItem).
bool HasSavedCurrentTrackItem();
// The catalogue's flag byte is set.
bool IsCatalogFlagSet(ObjectBase* context);
// ResetProgressData on the save data for the track.
void ResetSavedProgress(uint8_t track);
}  // namespace LevelChoice
// The rules' restart fields (row index, counter value, mode flag) as RunRules::RestartAtCounter
// left them; false, and the outputs untouched, for null rules.
bool GetRulesRestartFields(RunRules* rules, uint8_t& rowIndex, int32_t& counter, uint8_t& modeFlag);
// ProgramContext::NormalisedFloatOption1 (raw) of the program session; 1 without one.
float SessionNormalisedFloatOption1(bool raw);
// ProgressCatalog::RequirementMet of the catalogue object; false for null or another class.
bool CatalogueRequirementMet(ObjectBase* catalogue, uint8_t kind);
