#pragma once
// SubLevelScriptObject: the script object of a level (the main level and every sub-level and
// level piece streamed into it), placed in the level's file. At the start of play it picks its
// level's flow by the level's short name: a transition level pauses and travels on; in the main
// level it streams in the sub-levels of the current progress variant, drives the loading
// fraction while they load and raises its events once all are loaded and visible; a sub-level
// takes its own name off the main level's list of pending sub-levels. It also destroys the actors
// it tracks at the end of play.
//
// The hub, the progress catalogue, the screen manager and the local player control feed parts
// of these flows; a step whose object is missing does nothing.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/central/VariantRecord.h"
#include "runtime/math/Transform.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"


// Our choices of the level-name texts the flows test (case ignored) and the flow's timings.
namespace SubLevelText {
inline constexpr char16_t NoFlow[] = u"_Cinematic";     // such a level runs only the base start of play
inline constexpr char16_t Transition[] = u"Transition"; // a level that travels on at once
inline constexpr char16_t TransitionNotice[] = u"Loading";
inline constexpr char16_t MenuLevel[] = u"Menu";
inline constexpr char16_t NoVariant[] = u"NoVariant";   // the level name of the empty variant
// Entering the main level of a level whose hub name holds this on the second progress track
// fills the meter of that key.
inline constexpr char16_t TrackLevel[] = u"Expedition01";  // 12 characters
inline constexpr char16_t TrackLevelMeter[] = u"ExpeditionEntered";
// The level task's keys by the level's short name: the first key for levels whose name holds one
// of three texts or begins with the first marker, else the second or third by their markers.
inline constexpr char16_t TaskTextA[] = u"Gate";      // 4 characters
inline constexpr char16_t TaskTextB[] = u"Start";     // 5 characters
inline constexpr char16_t TaskTextC[] = u"Vault_";    // 6 characters
inline constexpr char16_t TaskMarkerA = u'H';         // the 3 x 3 pieces
inline constexpr char16_t TaskMarkerB = u'B';         // the 2 x 2 pieces
inline constexpr char16_t TaskMarkerC = u'C';         // the single cells
inline constexpr char16_t TaskKeyA[] = u"LevelTaskWide";
inline constexpr char16_t TaskKeyB[] = u"LevelTaskBlock";
inline constexpr char16_t TaskKeyC[] = u"LevelTaskCell";
// A level whose name holds this registers its portals and binds its notice objects (the actors
// with the notice tag) with the rules.
inline constexpr char16_t PortalLevel[] = u"Exit";    // 4 characters
inline constexpr char NoticeTag[] = "Notice";
// The loading popup of a variant of number 0 is shown only when travel was headed for a level
// whose name holds one of these, and only outside the second progress track.
inline constexpr char16_t PopupTravelA[] = u"Chapter_";    // 8 characters
inline constexpr char16_t PopupTravelB[] = u"Expedition";  // 10 characters
inline constexpr char16_t PopupTravelC[] = u"Episode_";    // 8 characters
// The actor of a level that marks where the level counter display stands.
inline constexpr char CounterDisplayPlaceTag[] = "CounterDisplayPlace";
}  // namespace SubLevelText
inline constexpr float kStreamingCheckInterval = 0.25f;  // seconds of the unscaled clock between checks
inline constexpr float kLoadingPopupDelay = 0.1f;
inline constexpr float kLevelTimerDelay = 0.5f;
inline constexpr int32_t kStreamCountdownFrames = 2;  // frames between the popup and the stream requests

class SubLevelScriptObject : public Actor {
  GW_CLASS(SubLevelScriptObject, Actor)

 public:
  SubLevelScriptObject();

  uint8_t ReservedByte = 0;
  uint8_t HubLevelFlag = 0;
  uint8_t RunsLevelFlow = 1;
  float LevelTaskValue = -1.0f;
  Transform LevelTransform;      // the transform the level was placed with (a level piece's)
  DynamicArray<WeakObjectPtr<ObjectBase>> ReservedList;
  WeakObjectPtr<ObjectBase> LoadingImage;
  uint8_t UseVariantCheck = 1;
  WeakObjectPtr<ObjectBase> ReservedReference;
  TimerHandle LevelTimerHandle;
  int32_t PendingStreamCount = 0;
  int32_t StreamCountdown = 0;
  WeakObjectPtr<SubLevelScriptObject> MainLevelScriptCache;
  WeakObjectPtr<ObjectBase> LoadingPopup;
  // The copy of the current progress variant: its level (Key), number and sub-levels (LevelNames).
  ::VariantRecord VariantRecord;
  TimerHandle PopupTimerHandle;
  DynamicArray<WeakObjectPtr<Actor>> TrackedObjects;
  uint8_t StreamingActive = 0;
  float NextCheckTime = 0.0f;
  float LoadingFractionRange = 0.0f;
  float LoadingFractionStart = 0.0f;
  DynamicArray<NameValue> PendingLevelNames;
  // The instance name a level piece's script object is given when its piece is placed.
  WideText InstanceName;
  // The loading fraction last handed on (to the screen manager's loading display).
  float LoadingFraction = 0.0f;

  static inline const ScriptEvent<void(ObjectBase*)> RaiseObjectEvent{"RaiseObjectEvent", {"Object"}};
  static inline const ScriptEvent<void(int32_t)> RaiseTrackItemEvent{"RaiseTrackItemEvent", {"Value"}};
  static inline const ScriptEvent<void(Actor*)> RaiseActorEvent{"RaiseActorEvent", {"Actor"}};
  // The level task: the level's script runs the task of the key when its timer ends.
  static inline const ScriptEvent<void(NameValue)> RaiseLevelTaskEvent{"RaiseLevelTaskEvent", {"Key"}};
  TimerHandle LevelTaskHandle;
  NameValue LevelTaskKey;

  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
  // The per-frame streaming step: the countdown to the stream requests and the readiness check.
  void Tick(float deltaSeconds) override;

  // The script object of the world's main level (cached once found).
  SubLevelScriptObject* FindMainLevelScript();
  // The script object of this object's own level.
  SubLevelScriptObject* GetOwnLevelScript() const;
  // The actors of this object's level of the class (all of them for a null class).
  DynamicArray<Actor*> CollectOwnLevelActorsOfClass(ClassRecord* cls) const;
  void AddTrackedObject(Actor* object);
  // The completion of each stream request.
  void OnLevelStreamed();
  void OnPlayerEvent(ObjectBase* object);

  // The main level's streaming of a variant's sub-levels: the loading popup when one is wanted,
  // else the requests at once.
  void StreamVariant(const ::VariantRecord& variant);
  bool ShouldShowLoadingPopup(const ::VariantRecord& variant) const;
  // In a run: the level task of the level's name, and in an exit level its portals and notice
  // objects handed to the rules.
  void OnLevelTimer();
  // The level task of the key, raised after seconds (at once for none or less).
  void StartLevelTask(NameValue key, float seconds);
  void RunLevelTask();
  // The main level's HubLevelFlag becomes the hub's level-script flag.
  void PublishHubLevelFlag(ObjectBase* argument);
  // Travel on to the hub's TravelTargetValue (the level last asked for); nothing without one.
  void TravelToPendingLevel();
  void StreamInVariantLevels();
  void ShowLoadingPopup();

 private:
  bool IsMainLevel() const;
  void RunSubLevelFlow(const WideText& shortName);
  void FinishStreaming();
};

// The loading fraction while sub-levels stream in: ready / total of the range left after the
// fraction shown at the start, clamped to 0..1; the start fraction when nothing is listed.
float ComputeStreamingFraction(int32_t ready, int32_t total, float range, float start);
