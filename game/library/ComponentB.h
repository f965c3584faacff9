#pragma once
// ComponentB: the prompt component an actor or a character carries to talk to the player. At its
// start of play it floats a label over its owner (an ActorStateComponent made on the owner),
// shown until the owner's name is recorded in
// the level's progress list; a component without an owner keeps its label hidden.
//
// Activated, it takes the player's input through its own input component (two axes that add to
// a bounded running total, one action) and opens prompts through the screen manager's list
// popup: a timed prompt closes itself when its time runs out; a choice prompt is paused and
// closes only when an entry is chosen. A closing prompt hands a DualTableObject made from its
// options to the world's pending actions, which resumes the options' object on the next frame.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/PlacedComponent.h"

class ActorStateComponent;
class World;
class AudioComponent;
class InputComponent;
class PlayerControl;
class SoundAsset;
struct ClassRecord;

// What a prompt is opened with: the object resumed when it closes, and its two words (our
// reading: the function to call on it and the caller's link).
struct PromptOptions {
  WeakObjectPtr<ObjectBase> Object;
  NameValue FunctionName;
  int32_t Link = 0;
};

// The open prompt.
class PromptRecord : public ObjectBase {
  GW_CLASS(PromptRecord, ObjectBase)

 public:
  float TimeLeft = 0.0f;
  uint8_t Paused = 0;
  PromptOptions Options;
  int32_t ChosenEntry = 0;
  WeakObjectPtr<AudioComponent> Sound;  // the sound attached to the owner while the prompt is open
};

// What a closed prompt leaves behind for its opener: a value and the options' two words (the
// second first), with a weak reference to the options' object. Run calls the function of that
// name on the object when both are there.
class DualTableObject : public ObjectBase {
  GW_CLASS(DualTableObject, ObjectBase)

 public:
  float Value = 0.0f;
  int64_t WordA = 0;       // the options' second word (the link)
  NameValue WordB;         // the options' first word (the function name)
  WeakObjectRef Object;
  void SetFromOptions(const PromptOptions& options, float value);
  void Run();
  // Queues the object on the world's pending actions, keyed by itself and the link: it runs on
  // the next frame and is destroyed then. False without a world.
  bool QueueInWorld(World* world);
};

// The component's tuning: the label's fade time twice (the second plain), and two switches.
struct ComponentBTuning {
  static constexpr float kFadeSeconds = 0.5f;  // our choice of the fixed value
  float FadeSeconds = kFadeSeconds;
  bool ShowsLabel = true;
  bool Repeats = false;
  float FadeSecondsCopy = kFadeSeconds;  // plain
};

// The label's texts and line count.
struct ComponentBLabelRecord {
  WideText NameText;  // the owner's formatted name
  WideText SubText;
  uint64_t ValueA = 0;
  uint64_t ValueB = 0;
  int32_t LineCount = 0;
};

class ComponentB : public PlacedComponent {
  GW_CLASS(ComponentB, PlacedComponent)

 public:
  // Our choices for the fixed names, texts and values.
  static constexpr const char* kSocketName = "LabelSocket";
  static constexpr const char* kSecondName = "LabelSecond";
  static constexpr const char16_t* kSubText = u"Press to";  // 8 characters
  static constexpr const char16_t* kLabelText = u"Talk";
  static constexpr const char* kLabelComponentName = "PromptLabel";
  static constexpr const char* kLabelSlotName = "PromptLabelSlot";
  static constexpr const char16_t* kLabelWidgetClassPath = u"/Data/ui/PromptLabel.PromptLabel";
  static constexpr float kLabelSize = 300.0f;
  static constexpr float kRegisteredDelay = 5.0f;
  static constexpr int32_t kRegisteredLineCount = 17;
  // The anchor point lies this far from the tracked part towards the character's location.
  static constexpr float kLabelFactor = 0.5f;

  ComponentB();

  WeakObjectPtr<PromptRecord> Prompt;
  int32_t ChosenEntry = 0;
  uint8_t Visible = 1;
  uint8_t Passive = 0;
  NameValue SocketName{kSocketName};
  NameValue SecondName{kSecondName};
  int32_t SocketIndex = -1;
  ComponentBLabelRecord LabelRecord;
  WeakObjectPtr<Actor> OwnerCharacter;  // the owner when it is a PlayerCharacterBase
  WeakObjectPtr<Actor> OwnerActor;
  WeakObjectPtr<::InputComponent> InputComponent;
  WeakObjectPtr<ActorStateComponent> LabelComponent;
  ClassRecord* LabelWidgetClass = nullptr;  // a class record: lives as long as the program
  uint8_t OwnerIsMain = 0;
  float Fade = -1.0f;
  float RunningTotal = 0.0f;
  uint64_t PendingValue = 0;
  uint8_t UseOwnAliveTest = 0;  // the alive test's mode
  float StartCountdown = -1.0f;
  uint8_t KeepVisible = 1;
  uint8_t MarkProgress = 0;
  float Countdown = -1.0f;
  uint8_t AxisBlocked = 0;
  float EndTime = 0.0f;
  float Delay = 0.0f;  // 5.0 once registered
  DisplayText LabelText{WideText(kLabelText)};
  uint8_t TimerActive = 0;
  Vector3 Direction;
  WeakObjectPtr<::PlayerControl> PlayerControl;  // the world's first control, when a LocalPlayerControl
  ComponentBTuning Tuning;
  uint8_t Active = 0;       // set by the activation step, cleared by Release
  uint8_t Idle = 1;         // cleared by a non-zero axis value
  float RunningTimer = 0.0f;

  // Our choices for the input names, the values told to the selector, and the constants.
  static constexpr const char* kAxisForwardName = "PromptAxisForward";
  static constexpr const char* kAxisSideName = "PromptAxisSide";
  static constexpr const char* kActionName = "PromptAction";
  static constexpr const char* kPromptEventName = "PromptOpened";
  static constexpr int32_t kInputPriority = 999;
  static constexpr int32_t kToldInputOff = 3;      // told with 1 when input ends or a prompt opens
  static constexpr int32_t kToldChoiceOpened = 4;  // told with 256 when a choice prompt opens
  static constexpr int32_t kToldReleased = 5;      // told with 1 on Release
  static constexpr float kRunningMin = -1.0f;      // RunningTotal stays strictly inside (min, max)
  static constexpr float kRunningMax = 1.0f;
  static constexpr float kAxisSpeedFactor = 0.5f;  // the character speed factor of the axes
  static constexpr float kFadeMovementFactor = 360.0f;  // the movement's turn rate at full fade
  static constexpr float kFadeSpeed = 300.0f;
  static constexpr float kSoundFadeSeconds = 0.5f;
  static constexpr float kDirectionTinyLimit = 1e-8f;
  static constexpr uint32_t kFadeMovementFlags = 0x80u | 0x20u | 0x40u;
  static constexpr uint32_t kFadeMovementBit27 = 1u << 27;

  static inline const ScriptEvent<void()> OnPromptStarted{"OnPromptStarted"};
  static inline const ScriptEvent<void()> OnPromptEnded{"OnPromptEnded"};

  Actor* GetLabelCharacter() const;
  void Activate();
  void Release();
  void SyncOwnerSelection();
  void SetInputMode(bool on);
  void OpenTimedPrompt(DisplayText text, ObjectBase* a, bool b, SoundAsset* source, PromptOptions options, float time);
  void OpenChoicePrompt(DisplayText text1, DisplayText text2, PromptOptions options);
  void ChooseEntry(int32_t index);
  void OnAxis(float value);
  void OnResumeTimer();
  void ClearCountdown();
  void UpdateDirection(float value);
  void TickComponent(float deltaSeconds) override;

  // Where the label floats: over the owner character (at its socket when it has one), else at
  // the component.
  Vector3 GetLabelAnchorPoint() const;
  // Ends the open prompt: unless keep is set, a DualTableObject from its options is queued;
  // the screen manager's list popup closes, its sound fades out and the prompt is forgotten.
  // Nothing without an open prompt.
  void ClosePrompt(bool keep = false);
  // Whether the prompt's owner can act now (the answer byte of the query's two-byte record):
  // an owner actor that is no character always can; an owner character only while the prompt is
  // Visible, the character is alive (its own alive test when UseOwnAliveTest is set, else health
  // above 0) and not disabled.
  bool CanActQuery() const;
  int32_t ClearPendingValue() {
    PendingValue = 0;
    return 0;
  }
  // The seen character's refresh, at most once per Delay seconds (every call while Delay is
  // within kRefreshDelayTiny of 0); nothing unless Visible. Raises OnRefresh, and on an owner
  // character OnPromptRefreshed with this component.
  static constexpr float kRefreshDelayTiny = 1e-4f;  // ours
  static inline const ScriptEvent<void()> OnRefresh{"OnRefresh"};
  static inline const ScriptEvent<void(ObjectBase*)> OnPromptRefreshed{"OnPromptRefreshed", {"Prompt"}};
  void ThrottledRefresh();

 protected:
  void OnRegister() override;
  void OnStartPlay() override;

 private:
  void RunActivationStep();
  void MoveOwnerToAnchor();
  void StopPromptSound(bool fade);
};
