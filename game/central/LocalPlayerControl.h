#pragma once
// LocalPlayerControl: the game's control of the local player. The world makes one for its local
// player (the game names this class as the world's player-control class) and it lives as long as
// the world. It gathers the game's per-player state: the controlled character, the operated actor,
// the selection, the main in-game widget, the name-bound event lists through which widgets, level
// scripts and characters learn about player events, the widget classes the menus create, and the
// switches the debug commands set.
//
// Every other subsystem reaches it with GetLocalPlayerControl (CentralAccess.h) and tests for null.
// Game thread only.
#include <cstdint>
#include <optional>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "game/central/ViewDescription.h"
#include "game/characters/ActionRecord.h"
#include "runtime/input/InputKeys.h"
#include "runtime/math/Vector3.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/PlayerControl.h"

class ActorComponent;
class OverviewHelper;
struct HitResult;
class GameWidgetBase;
class GameCharacter;
class PerObjectEntryList;
class PlacedComponent;
class PlayerCharacterMain;
class PlayerScreenOverlay;
class RenderTarget;
class SceneCapturePart;
class ScreenManager;
class TintedWidget;
class UntargetedPlayerCharacter;
class Widget;
struct ClassRecord;
struct VariantRecord;

// The record a level-result widget is made with (CreateLevelResultWidget).
struct LevelResultRequest {
  float DisplaySeconds = 3.0f;
  uint8_t ShowsScore = 1;
  float TrackScale = 0.0f;  // 0 on the second progress track, else the render scale's upper bound
  uint8_t ShowsLevel = 1;
  uint8_t Closes = 0;
  uint64_t Value = 0;       // the control's ResultWidgetValue
  // The loading popup's own part (empty for a level result).
  DynamicArray<NameValue> SubLevels;
};

// A widget of the screen manager's result class (registered under kResultWidgetName) for the
// world's first local player, filled through its FillLevelResult script function and put on the
// screen at kResultWidgetZOrder. Null without a first player, a screen manager or the class. The
// level result and the loading popup of a level's script are both made here.
Widget* CreateLevelResultWidget(ObjectBase* context, ObjectBase* subject, const LevelResultRequest& request,
                                const VariantRecord* levelRecord, NameValue levelName);
inline constexpr char16_t kResultWidgetName[] = u"ResultWidget";
inline constexpr int32_t kResultWidgetZOrder = 5;
inline const ScriptEvent<void(ObjectBase*, NameValue, float, uint64_t)> FillLevelResult{
    "FillLevelResult", {"Subject", "Level", "DisplaySeconds", "Value"}};

// The named lock the control looks for at the start of play: while one of this name is held in
// the process (made by a tool or a second program instance), play starts in the special mode.
inline constexpr char kSpecialModeLockName[] = "GridwalkSpecialMode";

// Our choices of the meters the control sets at the start of play: the count of the meter
// store's meters, and the count of save flags set.
inline constexpr char kMeterCountKey[] = "ControlMeterCount";
inline constexpr char kSaveFlagCountKey[] = "ControlSaveFlagCount";

// Our choices of the fixed texts the control tests level names with and shows (case ignored).
namespace LocalControlText {
inline constexpr char16_t LevelMarkA[] = u"_FrontMenu";   // a front-end level: no player set-up
inline constexpr char16_t LevelMarkB[] = u"_Cinematic";   // a scripted level: no ordinary set-up
inline constexpr char16_t SpecialMode[] = u"Special mode on";
inline constexpr char16_t LockedMode[] = u"Lock detected";  // the special-mode lock is held
inline constexpr char16_t DeathQueryKey[] = u"CharacterDeath01";  // the platform user query's key
}  // namespace LocalControlText

class TuningSubComponent;
class LinkedViewObject;
class LocalPlayerControl : public PlayerControl {
  GW_CLASS(LocalPlayerControl, PlayerControl)

 public:
  // The saved counter is kept in 0 .. kMaxSavedCounter.
  static constexpr int32_t kMaxSavedCounter = 5;

  LocalPlayerControl();

  // --- Members (the order of the control's record)
  // Not owned: the actors below are held weakly, so one destroyed in between reads as null.
  WeakObjectPtr<Actor> OperatedActor;
  WeakObjectPtr<::OverviewHelper> OverviewHelper;  // made on first use, in helper mode; owned by the control
  bool ResetImageOnHelperEnd = true;
  bool BroadcastHelperValueOnEnd = true;
  bool RulesAreRunRules = false;
  WeakObjectPtr<Actor> SelectedObject;
  WeakObjectPtr<ScreenManager> CachedScreenManager;
  RenderTarget* ScaledRenderTarget = nullptr;  // owned: made with the control as its owner
  // The value-tween list is the control's per-object entry list (GetEntryList), made on the first
  // frame and ticked as a component.
  PerObjectEntryList* ValueTweenList = nullptr;  // owned: the control's own component
  uint8_t KindRecorded = 0;  // set when a run kind was recorded
  WeakObjectPtr<ObjectBase> EffectParameters;
  DynamicArray<WeakObjectPtr<Actor>> NearestActors;  // at most four
  DynamicArray<WeakObjectPtr<GameCharacter>> DeadCharacters;
  DynamicArray<WideText> MetCharacterNames;  // each at most once, case ignored
  WeakObjectPtr<PlayerCharacterMain> MainPlayerCharacter;
  TuningSubComponent* TuningComponent = nullptr;  // owned sub-object
  ::ViewDescription ViewDescription;
  EightByteKeyMap<NameValue, WeakObjectPtr<ObjectBase>> KeyedEventMap;
  uint8_t SpecialModeFlag = 0;
  WeakObjectPtr<TintedWidget> MainWidget;  // the status display, made by the overlay
  NamedBindingList HelperValueHandlers;  // the value list: fired with the helper's value
  uint8_t HelperMode = 0;
  WeakObjectPtr<Actor> PathGraph;  // the path-graph actor that registered at its start of play
  uint8_t SkipViewTest = 0;
  uint8_t SuppressValueEvent = 0;
  // Set while a media screen plays its clip.
  uint8_t MediaScreenOpen = 0;
  // While set the controlled character's movement-driven stat is held at 0 (a debug command).
  uint8_t DebugHoldMovementStat = 0;
  // While set the controlled character takes no damage (a debug command).
  uint8_t DebugNoDamage = 0;
  NamedBindingList OptionChangedHandlers;     // (int32 value)
  NamedBindingList ControlledCharacterHandlers;  // (character) when the control takes one
  NamedBindingList CharacterStateHandlers;    // (uint8 state)
  NamedBindingList CharacterDiedHandlers;     // (character)
  NamedBindingList RunFinishedHandlers;       // (character)
  NamedBindingList ObjectEventHandlersA;      // (object)
  NamedBindingList PlayerEventHandlers;       // (object)
  NamedBindingList ObjectPairHandlers;        // (object, object)
  NamedBindingList ReleasedObjectHandlers;    // (character, released object)
  float TraceDistance = 1400.0f;
  PlacedComponent* FirstSubObject = nullptr;  // owned sub-object
  // The nearby state components: they add and remove themselves.
  DynamicArray<WeakObjectPtr<ObjectBase>> ReadyEntryList;
  DynamicArray<WeakObjectPtr<GameCharacter>> CharacterList;
  NamedBindingList CharacterListHandlers;     // fired when CharacterList changes
  // The collected list and the history list of the character's action records.
  DynamicArray<ActionRecord> ActionRecordListA;
  DynamicArray<ActionRecord> ActionRecordListB;
  NamedBindingList ActionRecordHandlers;  // (ActionRecord)
  WeakObjectPtr<ObjectBase> ResultWidgetSubject;
  uint64_t ResultWidgetValue = 0;
  EightByteKeyMap<NameValue, ClassRecord*> WidgetClassMap;
  DynamicArray<WeakObjectPtr<ObjectBase>> AcceptingItems;
  // The actors hidden from the player (PlainComponentD adds and removes its owner).
  DynamicArray<WeakObjectPtr<Actor>> HiddenActors;
  // The outside actors that listed themselves with every player control at their start of play.
  DynamicArray<WeakObjectPtr<Actor>> ListedOutsideActors;
  WeakObjectPtr<Widget> ResultWidget;
  uint8_t MenuBlocked = 0;
  // The prompt component (ComponentB) that talks to the player through this control while it
  // does; the list popup's text handling asks for it.
  WeakObjectRef LinkedComponentB;
  // Bit 0: a prompt component holds the player's input (ComponentB sets and clears it).
  uint32_t PromptFlags = 0;
  // Set while a display actor shows its capture (SwitchDisplayActor).
  uint8_t DisplayShown = 0;
  uint8_t PauseRefused = 0;
  uint8_t Busy = 0;
  uint8_t HideStatus = 0;  // read by the status display
  float ReachValue = 0.0f;
  bool LevelIsRememberedLevel = false;
  bool LevelIsMarkedA = false;
  // The catalogue key of the marker the character touched last (a marker counts a touch once).
  NameValue TouchedCatalogKey;
  // The view the control is linked to besides its own camera (null: none); the map display
  // follows its active byte while there is one. Script or data sets it.
  WeakObjectPtr<LinkedViewObject> LinkedView;

  // --- Character
  // The controlled character when it is a GameCharacter.
  GameCharacter* GetCharacter() const;
  Actor* GetOperatedActor() const { return OperatedActor.Get(); }
  void SetOperatedActor(Actor* actor) { OperatedActor = actor; }
  // The died-character list fired with the character; a GameCharacter is kept in DeadCharacters
  // and, with ScriptFlagA set outside run rules, its name text is recorded once.
  void NoteCharacterDied(Actor* character);
  // Appends to DeadCharacters and records the name as above; null does nothing.
  void RecordDeadCharacter(GameCharacter* character);
  // Whether the object's name text was recorded (case ignored).
  bool HasMetCharacter(const ObjectBase* object) const;
  // The name text a character is recorded under: its level's short name followed by its own name
  // (the name alone outside a level).
  static WideText CharacterNameText(const ObjectBase* object);

  // A character finished its run: the listeners hear of it; on a catalogue level the current track
  // item's counter is spent (with Option13 on), on any other level the player travels to the
  // current level again.
  void HandleCharacterFinished(Actor* character);
  // The request the level result is made with: {3.0, 1, 0.0 on the second progress track else
  // kMaxRenderScale, 1, 0, ResultWidgetValue}.
  LevelResultRequest MakeLevelResultRequest() const;

  // A character that finished its run hands itself over: the result widget is cleared, then the
  // run-finished flow above.
  void HandleNpcController(Actor* character);
  // The control's character list: adding or removing a character tells CharacterListHandlers
  // (with the character); a character already in the list is not added again.
  void AddToCharacterList(GameCharacter* character);
  void RemoveFromCharacterList(GameCharacter* character);

  // Whether one of the watched keys (the confirm, back and menu keys of the keyboard, the mouse
  // and the gamepad) is held.
  bool IsAnyWatchedKeyDown() const;
  // The fourteen watched keys, made on first use (thread-safely) and kept for the process.
  static const DynamicArray<KeyRecord>& WatchedKeys();

  // --- Character services
  // Shows or hides the status screen; a shown one is filled with the object and the two values
  // (its FillStatusPanel script function). Nothing without a screen manager or a screen.
  void ShowStatusPanel(bool visible, ObjectBase* object, float value, int32_t number);
  // The character's answers to its pending action (A: the answer of state 3, B: of state 4, its
  // AnswerPendingAction script function); then the status screen is hidden and filled with
  // nothing.
  void AnswerPendingActionA();
  void AnswerPendingActionB();
  // The character's third pending-action operation (its RunPendingActionStep script function).
  void RunPendingActionStep();
  // Every live MutableMaterial (derived classes too) gets its tint scalar set to the session's K
  // when on, else 0.
  static void SetAllTintScalars(bool on);
  static constexpr char kTintScalarName[] = "TintAmount";  // our choice
  // Copies of the records of the first list (the second with second set) that carry one of the
  // tags: in their own tag list or on their actor (IsActor) or component.
  static DynamicArray<ActionRecord> FindActionRecordsByTag(const LocalPlayerControl* control,
                                                           const DynamicArray<NameValue>& tags, bool second);
  // ActionRecordHandlers fired with a copy of the record.
  void BroadcastActionRecord(const ActionRecord& record);
  // The record's placement, at scale 1, becomes the relative placement of its actor (IsActor)
  // or of its component; false when that object is gone or cannot be placed.
  bool ApplyTransformRecord(const ActionRecord& record);
  // The capture part the characters' view effects render through: into the scaled render
  // target, which it is given on first use.
  SceneCapturePart* GetSceneCapture();
  SceneCapturePart* SceneCapture = nullptr;  // owned sub-object, made in the constructor
  static inline const ScriptEvent<void(ObjectBase*, float, int32_t)> FillStatusPanel{"FillStatusPanel",
                                                                                    {"Object", "Value", "Number"}};
  static inline const ScriptEvent<void(uint8_t)> AnswerPendingAction{"AnswerPendingAction", {"State"}};
  static inline const ScriptEvent<void()> PendingActionStep{"RunPendingActionStep"};
  // Raised on a GameCharacter as the control lets go of it.
  static inline const ScriptEvent<void()> ReleasedByControl{"ReleasedByControl"};
  // The values the hidden status screen is filled with (ours).
  static constexpr float kHiddenPanelValue = 0.0f;
  static constexpr int32_t kHiddenPanelNumber = -1;

  // --- Respawn
  // A new character for the player from the rules object (a RulesBase; null otherwise): at the
  // start spot, else at the nearest respawn point (the start spot with the run-rules flag under
  // run rules), and the control takes it, turning to where the old one stood. When both fail the
  // last resort stands at the start spot whatever collides there: it is not taken, its run is
  // finished at once (HandleNpcController). Answers the character when it is an
  // UntargetedPlayerCharacter (null otherwise, also when it was taken).
  UntargetedPlayerCharacter* RespawnCharacter();
  // The nearest actor of the swept respawn class within the radius whose place a sweep down onto
  // it finds free; else the nearest within the radius of the actors tagged kRespawnPointTag and
  // of the two fallback classes (the first one on ties); null when none is.
  Actor* FindRespawnPoint(const Vector3& point, float radius) const;
  // Our choices: the tag of respawn points and how far from the start spot one may lie.
  static constexpr char kRespawnPointTag[] = "RespawnPoint";
  static constexpr float kRespawnRadius = 5000.0f;
  // How far from the old place a respawned character without a spot is put (ours).
  static constexpr float kRespawnApproachDistance = 200.0f;
  // The respawn points' own classes, found by name: the sweep candidates, then the fallbacks
  // after the tagged actors. A class that is not part of the program gives no candidates.
  static constexpr char16_t kSweptRespawnClass[] = u"OutsideBaseActorPlain";
  static constexpr char16_t kFallbackRespawnClassA[] = u"OutsideBaseActorS";
  static constexpr char16_t kFallbackRespawnClassB[] = u"TimedPartActor";
  // The sweep that proves a candidate's place free: a capsule this big, from this far above.
  static constexpr float kRespawnSweepRadius = 42.0f;
  static constexpr float kRespawnSweepHalfHeight = 96.0f;
  static constexpr float kRespawnSweepDrop = 300.0f;
  // Start of play under rules a level made: without a character the control takes one at the
  // level's actor tagged kPlayerStartTag (its start spot). Called at the control's start of play
  // and by the level's script once it made the rules.
  void TakeCharacterAtStart();
  // The screen overlay of the class the rules object names (replacing one of another class).
  void MakeScreenOverlay();
  static constexpr char kPlayerStartTag[] = "PlayerStart";

  // --- Modes and switches
  // Sets or clears one bit of the control-mode word (bit 0: helper mode and the menus, bit 5:
  // Option4).
  void SetModeBit(int32_t bit, bool on) { controlModeWord = on ? (controlModeWord | (1 << bit)) : (controlModeWord & ~(1 << bit)); }
  // HelperMode = value; bit 0 of the control-mode word = bit 0 of value.
  void SetMode(uint8_t value);
  // The helper (OverviewHelper) operations a seated station drives; each makes the helper on
  // demand. The helper's value is its class for the drawing (-1 without a sure answer); its flag
  // is Enabled (the pen draws) and its value byte FollowPointer.
  // Unless SuppressValueEvent: the value is broadcast on HelperValueHandlers and compared with
  // expected; suppressed it answers false.
  bool FireValueChanged(int32_t key, int32_t subKey, float expected);
  // The flag cleared; with BroadcastHelperValueOnEnd the value is broadcast.
  void RefreshValueEvent();
  // The helper's action: its drawing is cleared.
  void RunHelperAction();
  void SetHelperFlag();
  void SetHelperValue(bool value);
  // The helper's pen position: x in the low 32 bits, y in the high, each a float.
  void PassToHelper(uint64_t value);
  float HelperValue();
  // index >= 0: helper mode on, the overlay shows the picture of that catalogue row; below 0:
  // helper mode off and the overlay's picture cleared (its ShowPicture stays).
  void SetShownCatalogRow(int32_t index);
  void SetResultWidget(Widget* widget);
  // The saved counter of the save data: delta added, kept in 0 .. 5. In free mode (Option12 on,
  // outside run rules) a negative delta is ignored. Nothing without save data.
  void AdjustSavedCounter(int32_t delta, bool show);
  int32_t GetSavedCounter() const;  // 0 without save data
  bool IsFreeMode() const;
  // True when there is no viewing object, the view test is skipped, or the view follows the
  // controlled character with no transition pending. True for a null control.
  static bool IsFollowingOwnCharacter(const LocalPlayerControl* control);
  bool IsFollowingOwnCharacter() const { return IsFollowingOwnCharacter(this); }

  // --- Widget classes and keyed events
  // The widget class registered under the name: the progress catalogue's map first (an unknown
  // name gives null after a status text), resolved once per control and remembered (null too).
  static ClassRecord* FindWidgetClassByName(LocalPlayerControl* control, NameValue name);
  // Plays the asset registered under the key (KeyedEventMap); nothing but a status text without.
  void HandleKeyedEvent(NameValue key);
  // HandleKeyedEvent on the first local player control of the object's world, when it is one.
  static void HandleKeyedEventOnFirstControl(ObjectBase* object, NameValue key);
  // Every widget class of the progress catalogue's map that resolves to a widget class, added to
  // WidgetClassMap (the end of the start-of-play preload).
  void OnWidgetClassesLoaded();
  // A render target of the screen's size times the screen-percentage setting, made once and kept.
  RenderTarget* GetScaledRenderTarget();
  // The size of that target: (w, h) (1280 x 720 when either is not positive) times the scale,
  // each truncated and rounded up to a multiple of 4. The scale is percent / 100 within
  // [kMinRenderScale, kMaxRenderScale]; a negative or non-number percentage gives 1.
  // A missing setting (no percentage) counts as 100 percent.
  static void ScaledTargetSize(int32_t width, int32_t height, std::optional<float> percent, int32_t& outWidth,
                               int32_t& outHeight);
  static constexpr float kMinRenderScale = 0.1f;
  static constexpr float kMaxRenderScale = 2.0f;
  // The asset last played by key (kept for the callers that test it); null before.
  WeakObjectPtr<ObjectBase> LastKeyedAsset;

  // --- Broadcasts
  void BroadcastObjectEventA(ObjectBase* object);
  void BroadcastObjectEventB(ObjectBase* object);
  void BroadcastObjectPairEvent(ObjectBase* a, ObjectBase* b);
  void BroadcastCharacterState(uint8_t state);
  void BroadcastReleasedObject(Actor* character, ObjectBase* released);
  void BroadcastOptionChanged(int32_t value);
  void SetBroadcastHelperValueOnEnd(uint8_t value) { BroadcastHelperValueOnEnd = value != 0; }

  // Script events raised by name on the control.
  static inline const ScriptEvent<void(int32_t, int32_t)> NotifyScriptTwoInts{"NotifyScriptTwoInts", {"A", "B"}};
  static inline const ScriptEvent<void(uint8_t)> MenuModeEvent{"MenuModeEvent", {"Flag"}};
  static inline const ScriptEvent<void(ObjectBase*)> RaiseResultWidgetEvent{"RaiseResultWidgetEvent", {"Widget"}};

  // --- Hooks (virtual: a derived control reacts)
  // The charge meter ran out.
  virtual void OnExhausted() {}
  // An AI creature reached or leapt onto the player's character.
  virtual void OnReachedByAi() {}
  // Whether this control counts as the active player's (IsControlledByActivePlayer).
  virtual bool IsActivePlayerControl() const { return true; }
  // The per-frame step a character asks of its control (a derived control adds its own).
  virtual void TickCharacterState() {}
  // A character's fourth controller hook: the base hands it to script (CharacterHookD).
  static inline const ScriptEvent<void()> CharacterHookD{"CharacterHookD"};
  virtual void OnCharacterHookD() { CharacterHookD.Raise(this); }

  // --- Items and entries
  // Every object of AcceptingItems is asked whether it accepts the key (its script function
  // UpdateKeyedSelection), all of them; true when one did. False while the view does not follow
  // the controlled character.
  bool AnyItemAccepts(uint8_t key);
  // The first usable object of ReadyEntryList whose state byte (its script function
  // GetComponentStateByte) is set; null when none is.
  ObjectBase* FirstReadyEntry() const;
  static inline const ScriptEvent<bool(uint8_t)> UpdateKeyedSelection{"UpdateKeyedSelection", {"Key"}};
  static inline const ScriptEvent<uint8_t()> GetComponentStateByte{"GetComponentStateByte"};

  // --- Selection
  // The selection: activating it spends one unit of the saved counter unless in free mode. With
  // an object, that object is activated and the previous selection restored afterwards. False
  // when nothing was activated (also with no object while the view does not follow the character).
  bool ActivateSelected(Actor* object);
  // The selection; the same object again changes nothing.
  void SetSelectedObject(Actor* object);
  // The selection's parent (the actor it is attached to) becomes the selection; nothing without.
  void SelectParentOfSelection();

  // --- Input handlers (bound at the input set-up)
  void OnUnpausePressed();
  // The look action: with helper mode on, nothing but the helper (made by the debug commands) is
  // meant; otherwise a trace of TraceDistance along the view, and a GameCharacter it hits is
  // handed to the controlled character's LookedAtCharacter script function.
  void OnLookActionPressed();
  void RunLookAction() { OnLookActionPressed(); }
  // Outside helper mode: the pending action of an UntargetedPlayerCharacter is resolved.
  void OnLookActionReleased();
  // The character's action m (A: 1, B: 2) starts when its gates pass: a GameCharacter that may
  // interact and is not an UntargetedPlayerCharacter; when its ActionMayStart answers yes, flag
  // bit m is set and ActionPressed raised. Answers whether the gates passed.
  bool PressCharacterAction(uint8_t mode);
  void ReleaseCharacterAction(uint8_t mode);
  void OnActionPressedA() { PressCharacterAction(1); }
  void OnActionPressedB() { PressCharacterAction(2); }
  void OnActionReleasedA() { ReleaseCharacterAction(1); }
  void OnActionReleasedB() { ReleaseCharacterAction(2); }
  void OnResolveActionReleased();
  void OnShowScreensPressed();
  void OnPauseMenuPressed();
  void OnMenuAPressed();
  void OnMenuBPressed();
  void OnMenuCPressed();
  void OnMenuDPressed();
  // The character hooks the handlers raise by name (a character class answers them or not).
  static inline const ScriptEvent<void(ObjectBase*)> LookedAtCharacter{"LookedAtCharacter", {"Character"}};
  static inline const ScriptEvent<bool(uint8_t)> ActionMayStart{"ActionMayStart", {"Mode"}};
  static inline const ScriptEvent<bool(uint8_t)> ActionMayEnd{"ActionMayEnd", {"Mode"}};
  static inline const ScriptEvent<void(uint8_t)> ActionPressed{"ActionPressed", {"Mode"}};
  static inline const ScriptEvent<void(uint8_t)> ActionReleased{"ActionReleased", {"Mode"}};
  static inline const ScriptEvent<void()> ResolvePendingAction{"ResolvePendingAction"};
  // The world time the character last released an action (kept on the control: the character
  // has no member for it yet).
  double ActionReleaseTime = 0.0;
  // The Interact action: the character uses the actor in its reach. A station in its controlled
  // mode (the start trigger) within its UseRadius plus kUseReachSlack hears the character; else
  // a usable mode portal within kPortalUseReach is used. False when nothing was in reach.
  bool UseActorInReach();
  static constexpr float kUseReachSlack = 50.0f;    // our choice: about a character's body
  static constexpr float kPortalUseReach = 120.0f;  // our choice
  // Moves the session's mirrored engine float by the axis value times the frame time (0 .. K).
  void OnMirroredFloatAxis(float value);
  void OnTuningHoldPressed() { TuningHold = 1; }
  void OnTuningHoldReleased() { TuningHold = 0; }
  uint8_t TuningHold = 0;
  void SetUpInputBase(InputComponent* input) override;
  // The hub's input-device flag follows the device of the latest key event; its listeners hear
  // only the changes. Then the runtime's own key step.
  bool InputKey(NameValue key, InputEvent event, float amount = 1.0f, bool gamepad = false) override;
  // Bit 5 of the control-mode word follows the session's Option4 (again whenever the game resumes).
  void ApplyOption4();

  // The per-frame step (also while paused, with the base's view update first): the screen
  // manager's frame step, then, on an ordinary level, the play time of the current level counts
  // in the save data. Without a screen manager the step ends after the base's.
  void Tick(float deltaSeconds) override;
  // The view update: the base's as asked while the view follows the controlled character, else
  // the base's with the flag set.
  void UpdateWithView(float deltaSeconds, bool flag) override;

  // --- The periodic world queries of the frame
  // Every kNearestActorsInterval seconds a wide sweep ahead of the character keeps the distinct
  // actors among its four nearest hits; every frame their locations go to the shared material
  // parameters kNearestParameter0..3 (the zero vector for none).
  void UpdateNearestActors(float deltaSeconds);
  // When its countdown ran out, a sweep ahead of the main player character; every GameCharacter
  // hit in plain sight gets its throttled refresh (its ThrottledRefresh script function). Nothing
  // while an actor is operated or the main character is blocked or dead.
  void UpdateSightNotices(float deltaSeconds);
  // Every kHeldObjectInterval seconds the held-object parameter is refreshed.
  void UpdateHeldObjectParameter(float deltaSeconds);
  // Sorts hit records by the distance from their actor to the control's character, nearest first
  // (records without a live actor count as at distance 0).
  static void SortHitsByDistance(HitResult* records, int32_t count, const LocalPlayerControl* control);
  static void SwapHitRecords(HitResult& a, HitResult& b);
  // The three process-wide timers, shared by all controls.
  struct FrameTimers {
    float SightNoticeTimer = 0.0f;        // a countdown
    float HeldObjectParameterTimer = 0.0f;
    float NearestActorsTimer = 0.0f;
  };
  static FrameTimers& Timers();
  static void ResetFrameTimers() { Timers() = FrameTimers{}; }
  static inline const ScriptEvent<void()> ThrottledRefresh{"ThrottledRefresh"};
  // Our choices of the query figures.
  static constexpr float kNearestActorsInterval = 0.5f;
  static constexpr float kNearestSweepSize = 5000.0f;
  static constexpr float kSightSweepSize = 500.0f;
  static constexpr float kSweepDepth = 100.0f;           // the third size of both sweep boxes
  static constexpr float kHeldObjectInterval = 1.0f;     // also the value set while held
  static constexpr float kSightNoticeScale = 1.0f / 2147483648.0f;  // rand() x this x 2 + 0.5 s
  static constexpr char kNearestParameter[4][24] = {"NearestActor0", "NearestActor1", "NearestActor2",
                                                    "NearestActor3"};
  static constexpr char kHeldObjectParameter[] = "HeldObjectAmount";

  // Puts the first sub-object on the character's attachment component (the control's root
  // without a character).
  void AttachFirstSubObject(Actor* character);

  // The slot that holds the control's per-object entry list (made on first use).
  PerObjectEntryList* GetEntryList();

  void OnEndPlay(EndPlayReason reason) override;
  // The control's debug command set: made when there is none and the world's rules object allows
  // it, or always (replacing the old one) with force.
  void CreateCheatCommandSet(bool force) override;

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;
  // OnCharacterReleased: the character's release hook, the base's step, then the first
  // sub-object goes back under the control's root.
  void OnRelease(Pawn* pawn) override;

 private:
  PerObjectEntryList* entryList_ = nullptr;  // owned: made by GetEntryList
  void RefreshLevelFlags(bool* markB);
  // Appends the object's name text to MetCharacterNames unless it is there (case ignored).
  void RecordName(const ObjectBase* object);
};

// The control's screen overlay when it is a PlayerScreenOverlay; null for a null control.
PlayerScreenOverlay* GetOverlayOfControl(const PlayerControl* control);
