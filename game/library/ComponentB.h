#pragma once
// ComponentB: the prompt component an actor or a character carries to talk to the player. At its
// start of play it floats a label over its owner (an ActorStateComponent made on the owner),
// shown until the owner's name is recorded in
// the level's progress list; a component without an owner keeps its label hidden.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/world/PlacedComponent.h"

class ActorStateComponent;
class PlayerControl;
struct ClassRecord;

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

  WeakObjectPtr<ObjectBase> Prompt;
  int32_t ChosenEntry = 0;
  uint8_t Visible = 1;
  uint8_t Passive = 0;
  NameValue SocketName{kSocketName};
  NameValue SecondName{kSecondName};
  int32_t SocketIndex = -1;
  ComponentBLabelRecord LabelRecord;
  WeakObjectPtr<Actor> OwnerCharacter;  // the owner when it is a PlayerCharacterBase
  WeakObjectPtr<Actor> OwnerActor;
  WeakObjectPtr<ObjectBase> InputComponent;
  WeakObjectPtr<ActorStateComponent> LabelComponent;
  ClassRecord* LabelWidgetClass = nullptr;  // a class record: lives as long as the program
  uint8_t OwnerIsMain = 0;
  float Fade = -1.0f;
  float RunningTotal = 0.0f;
  uint64_t PendingValue = 0;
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

  // Where the label floats: over the owner character (at its socket when it has one), else at
  // the component.
  Vector3 GetLabelAnchorPoint() const;
  // Ends the open prompt: the screen manager's list popup closes and the prompt is forgotten.
  // Nothing without an open prompt.
  void ClosePrompt();

 protected:
  void OnRegister() override;
  void OnStartPlay() override;
};
