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
#include "game/central/NamedBindingList.h"
#include "game/central/ViewDescription.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/PlayerControl.h"

class ActorComponent;
class GameCharacter;
class PerObjectEntryList;
class PlacedComponent;
class PlayerScreenOverlay;
class ScreenManager;
class Widget;
struct ClassRecord;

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
  ObjectBase* ScaledRenderTarget = nullptr;
  ObjectBase* ValueTweenList = nullptr;
  ObjectBase* EffectParameters = nullptr;
  DynamicArray<Actor*> NearestActors;  // at most four
  DynamicArray<GameCharacter*> DeadCharacters;
  DynamicArray<WideText> MetCharacterNames;  // each at most once, case ignored
  GameCharacter* MainPlayerCharacter = nullptr;
  ActorComponent* TuningComponent = nullptr;
  ::ViewDescription ViewDescription;
  EightByteKeyMap<NameValue, ObjectBase*> KeyedEventMap;
  uint8_t SpecialModeFlag = 0;
  Widget* MainWidget = nullptr;
  NamedBindingList HelperValueHandlers;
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
  NamedBindingList ValueHandlers;             // (float value): the helper's value list
  float TraceDistance = 1400.0f;
  PlacedComponent* FirstSubObject = nullptr;
  DynamicArray<ObjectBase*> ReadyEntryList;
  DynamicArray<Actor*> NearbyStateComponents;  // the components add and remove themselves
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
  int32_t Mode = 0;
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

  // --- Modes and switches
  // Stores the mode and copies its low bit into bit 0 of the control-mode word.
  void SetMode(int32_t value);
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

  // --- Hooks (virtual: a derived control reacts)
  // The charge meter ran out.
  virtual void OnExhausted() {}
  // An AI creature reached or leapt onto the player's character.
  virtual void OnReachedByAi() {}
  // Whether this control counts as the active player's (IsControlledByActivePlayer).
  virtual bool IsActivePlayerControl() const { return true; }

  // The slot that holds the control's per-object entry list (made on first use).
  PerObjectEntryList* GetEntryList();

  void OnEndPlay(EndPlayReason reason) override;

 protected:
  void OnStartPlay() override;
  void OnPossess(Pawn* pawn) override;

 private:
  PerObjectEntryList* entryList_ = nullptr;
  void RefreshLevelFlags(bool* markB);
};

// The control's screen overlay when it is a PlayerScreenOverlay; null for a null control.
PlayerScreenOverlay* GetOverlayOfControl(const PlayerControl* control);
