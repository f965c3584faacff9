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

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "game/base/NamedBindingList.h"
#include "game/central/ViewDescription.h"
#include "runtime/math/Vector3.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/PlayerControl.h"

class ActorComponent;
class GameCharacter;
class PerObjectEntryList;
class PlacedComponent;
class PlayerCharacterMain;
class PlayerScreenOverlay;
class RenderTarget;
class ScreenManager;
class UntargetedPlayerCharacter;
class Widget;
struct ClassRecord;

// Our choices of the meters the control sets at the start of play: the count of the meter
// store's meters, and the count of save flags set.
inline constexpr char kMeterCountKey[] = "ControlMeterCount";
inline constexpr char kSaveFlagCountKey[] = "ControlSaveFlagCount";

// Our choices of the fixed texts the control tests level names with and shows (case ignored).
namespace LocalControlText {
inline constexpr char16_t LevelMarkA[] = u"_FrontMenu";   // a front-end level: no player set-up
inline constexpr char16_t LevelMarkB[] = u"_Cinematic";   // a scripted level: no ordinary set-up
inline constexpr char16_t SpecialMode[] = u"Special mode on";
inline constexpr char16_t DeathQueryKey[] = u"CharacterDeath01";  // the platform user query's key
}  // namespace LocalControlText

class LocalPlayerControl : public PlayerControl {
  GW_CLASS(LocalPlayerControl, PlayerControl)

 public:
  // The saved counter is kept in 0 .. kMaxSavedCounter.
  static constexpr int32_t kMaxSavedCounter = 5;

  LocalPlayerControl();

  // --- Members (the order of the control's record)
  Actor* OperatedActor = nullptr;
  ObjectBase* OverviewHelper = nullptr;  // made on first use
  bool ResetImageOnHelperEnd = true;
  bool BroadcastHelperValueOnEnd = true;
  bool RulesAreRunRules = false;
  ObjectBase* SelectedObject = nullptr;
  ScreenManager* CachedScreenManager = nullptr;
  RenderTarget* ScaledRenderTarget = nullptr;
  ObjectBase* ValueTweenList = nullptr;  // the entry list, once made
  uint8_t KindRecorded = 0;  // set when a run kind was recorded
  ObjectBase* EffectParameters = nullptr;
  DynamicArray<Actor*> NearestActors;  // at most four
  DynamicArray<GameCharacter*> DeadCharacters;
  DynamicArray<WideText> MetCharacterNames;  // each at most once, case ignored
  PlayerCharacterMain* MainPlayerCharacter = nullptr;
  ActorComponent* TuningComponent = nullptr;
  ::ViewDescription ViewDescription;
  EightByteKeyMap<NameValue, ObjectBase*> KeyedEventMap;
  uint8_t SpecialModeFlag = 0;
  Widget* MainWidget = nullptr;
  NamedBindingList HelperValueHandlers;  // the value list: fired with the helper's value
  uint8_t HelperMode = 0;
  uint8_t SkipViewTest = 0;
  uint8_t SuppressValueEvent = 0;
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
  PlacedComponent* FirstSubObject = nullptr;
  // The nearby state components: they add and remove themselves.
  DynamicArray<ObjectBase*> ReadyEntryList;
  DynamicArray<GameCharacter*> CharacterList;
  NamedBindingList CharacterListHandlers;     // fired when CharacterList changes
  NamedBindingList ActionRecordHandlers;
  ObjectBase* ResultWidgetSubject = nullptr;
  uint64_t ResultWidgetValue = 0;
  EightByteKeyMap<NameValue, ClassRecord*> WidgetClassMap;
  DynamicArray<ObjectBase*> AcceptingItems;
  Widget* ResultWidget = nullptr;
  uint8_t MenuBlocked = 0;
  uint8_t PauseRefused = 0;
  uint8_t Busy = 0;
  uint8_t HideStatus = 0;  // read by the status display
  float ReachValue = 0.0f;
  bool LevelIsRememberedLevel = false;
  bool LevelIsMarkedA = false;

  // --- Character
  // The controlled character when it is a GameCharacter.
  GameCharacter* GetCharacter() const;
  Actor* GetOperatedActor() const { return OperatedActor; }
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

  // --- Respawn
  // A new character for the player from the rules object (a RulesBase; null otherwise): at the
  // start spot, else at the nearest respawn point (the start spot under run rules), else at the
  // start spot whatever collides there; the control takes it. Answers it when it is an
  // UntargetedPlayerCharacter (null otherwise, also when it was taken).
  UntargetedPlayerCharacter* RespawnCharacter();
  // The actor tagged kRespawnPointTag nearest to the point and closer than the radius (the first
  // one on ties); null when none is.
  Actor* FindRespawnPoint(const Vector3& point, float radius) const;
  // Our choices: the tag of respawn points and how far from the start spot one may lie.
  static constexpr char kRespawnPointTag[] = "RespawnPoint";
  static constexpr float kRespawnRadius = 5000.0f;
  // Start of play under rules a level made: without a character the control takes one at the
  // level's actor tagged kPlayerStartTag (its start spot). Called at the control's start of play
  // and by the level's script once it made the rules.
  void TakeCharacterAtStart();
  static constexpr char kPlayerStartTag[] = "PlayerStart";

  // --- Modes and switches
  // Sets or clears one bit of the control-mode word (bit 0: helper mode and the menus, bit 5:
  // Option4).
  void SetModeBit(int32_t bit, bool on) { controlModeWord = on ? (controlModeWord | (1 << bit)) : (controlModeWord & ~(1 << bit)); }
  // HelperMode = value; bit 0 of the control-mode word = bit 0 of value.
  void SetMode(uint8_t value);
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
  static void ScaledTargetSize(int32_t width, int32_t height, float percent, int32_t& outWidth, int32_t& outHeight);
  static constexpr float kMinRenderScale = 0.1f;
  static constexpr float kMaxRenderScale = 2.0f;
  // The asset last played by key (kept for the callers that test it); null before.
  ObjectBase* LastKeyedAsset = nullptr;

  // --- Broadcasts
  void BroadcastObjectEventA(ObjectBase* object);
  void BroadcastObjectEventB(ObjectBase* object);
  void BroadcastObjectPairEvent(ObjectBase* a, ObjectBase* b);
  void BroadcastCharacterState(uint8_t state);
  void BroadcastReleasedObject(Actor* character, ObjectBase* released);
  void BroadcastOptionChanged(int32_t value);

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
  void SetSelectedObject(Actor* object) { SelectedObject = object; }

  // --- Input handlers (bound at the input set-up)
  void OnUnpausePressed();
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

  // Puts the first sub-object on the character's attachment component (the control's root
  // without a character).
  void AttachFirstSubObject(Actor* character);

  // The slot that holds the control's per-object entry list (made on first use).
  PerObjectEntryList* GetEntryList();

  void OnEndPlay(EndPlayReason reason) override;

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;
  void OnRelease(Pawn* pawn) override;

 private:
  PerObjectEntryList* entryList_ = nullptr;
  void RefreshLevelFlags(bool* markB);
  // Appends the object's name text to MetCharacterNames unless it is there (case ignored).
  void RecordName(const ObjectBase* object);
};

// The control's screen overlay when it is a PlayerScreenOverlay; null for a null control.
PlayerScreenOverlay* GetOverlayOfControl(const PlayerControl* control);
