/*
 * Runs a prompt attached to an actor: a label, optional input capture, and a timed or two-entry
 * prompt. Activate leads to RunActivationStep, at once when Passive, otherwise through the
 * callback of a requested placement. That step links the component to the player control and
 * raises OnPromptStarted. OpenTimedPrompt and OpenChoicePrompt each make a PromptRecord, and
 * ClosePrompt destroys it after queueing the function named in its options. Release undoes the
 * activation. TickComponent drives the time-out, the countdown and the fade, with Prompt, Active
 * and Countdown as the state shared between them.
 */
#include "game/library/ComponentB.h"

#include <cmath>

#include "game/central/CentralAccess.h"
#include "runtime/world/PlayerControl.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/FixedDataPaths.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/StringKeyedMap.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Character.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldPendingActions.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "game/base/KeyedText.h"

namespace {

const FixedDataPath gLabelWidgetClassPath(ComponentB::kLabelWidgetClassPath);

// The owner's name as the label shows it: its short name, then its whole name in brackets.
WideText FormattedOwnerName(ObjectBase* owner) {
  if (!owner) return WideText();
  const std::u16string shortName = GameScriptLibrary::GetObjectShortName(owner, false).ToString();
  const std::u16string whole = owner->GetName().ToString();
  // A short name Lever and a whole name Lever_2 give "Lever (Lever_2)". The same text is the key
  // stored in the level's progress list, so changing the format would make names already saved
  // stop matching.
  return WideText(shortName + u" (" + whole + u")");
}

// Whether the level's progress list of the save data holds the name; nothing is added to the
// save for a level it does not know yet.
bool LevelProgressListHolds(ObjectBase* context, const WideText& name) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  if (!save || name.IsEmpty()) return false;
  const WideText level(GetCurrentLevelName(context, true));
  const KeyedProgressEntry* entry = GetKeyedProgressMap(*save)->Find(level);
  return entry && entry->ValueList.Contains(NameValue(name.View()));
}

// Records the name in the level's progress list (the list the label's start reads) and asks for
// a save; nothing when it is there already or without save data.
void RecordNameInLevelProgress(ObjectBase* context, const WideText& name) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  // The empty name that a missing owner gives is refused here, so it never becomes a key in the
  // save.
  if (!save || name.IsEmpty() || LevelProgressListHolds(context, name)) return;
  const WideText level(GetCurrentLevelName(context, true));
  GetKeyedProgressMap(*save)->FindOrAdd(level).ValueList.Add(NameValue(name.View()));
  manager->RequestSave();
}

}  // namespace

// The prompt's time-out, the countdown and the fade all advance in TickComponent and would stand
// still without ticking.
ComponentB::ComponentB() { componentTick.canEverTick = true; }

void ComponentB::OnRegister() {
  Delay = kRegisteredDelay;
  LabelRecord.NameText = FormattedOwnerName(GetOwnerActor());
  LabelRecord.SubText = WideText(kSubText);
  LabelRecord.LineCount = kRegisteredLineCount;
  Super::OnRegister();
}

void ComponentB::OnStartPlay() {
  Super::OnStartPlay();
  Actor* owner = GetOwnerActor();
  LabelRecord.NameText = FormattedOwnerName(owner);
  World* world = GetWorld();
  ::PlayerControl* first = world ? world->GetFirstLocalPlayerControl() : nullptr;
  PlayerControl = AsLocalPlayerControl(first) ? first : nullptr;
  OwnerActor = owner;
  // Stays null for an owner that is no player character. GetLabelAnchorPoint then answers with
  // this component's own location, MoveOwnerToAnchor does nothing and CanActQuery looks only at
  // OwnerActor.
  OwnerCharacter = IsPlayerCharacterBaseObject(owner) ? owner : nullptr;
  OwnerIsMain = IsPlayerCharacterMainObject(OwnerCharacter.Get()) ? 1 : 0;

  if (owner) {
    // A second prompt component on the same owner finds the label's name taken: its label gets a
    // name of its own.
    auto* label = static_cast<ActorStateComponent*>(
        owner->CreateComponent(ActorStateComponent::StaticClass(), NameValue(kLabelComponentName)));
    if (!label) label = static_cast<ActorStateComponent*>(owner->CreateComponent(ActorStateComponent::StaticClass()));
    LabelComponent = label;
    label->ComponentName = NameValue(kLabelSlotName);
    label->SetReach(kLabelSize, kLabelSize);
    label->LabelOffset = Vector3();
    // A class that is already set wins. The fixed one is loaded only as a fallback and kept only
    // if it derives from GameWidgetBase; otherwise the label is given a null class.
    if (!LabelWidgetClass) {
      ClassRecord* loaded = LoadDataClass(kLabelWidgetClassPath);
      if (loaded && ClassDerivesFrom(loaded, FindClassByName(NameValue("GameWidgetBase")))) LabelWidgetClass = loaded;
    }
    label->LabelWidgetClass = LabelWidgetClass;
    label->SetComponentLabelText(LabelText);
    label->AttachTo(this, AttachmentRules::KeepRelative());
    // Registration comes after the setup, so the label registers with its size, text, widget class
    // and attachment in place.
    label->RegisterComponent();

    auto* character = CastObject<Character>(OwnerCharacter.Get());
    SkeletalMeshComponent* mesh = character ? character->GetMesh() : nullptr;
    if (mesh) {
      // The index is looked up once here and tells GetLabelAnchorPoint later whether to use the
      // socket.
      SocketIndex = mesh->GetSocketIndex(SocketName);
      AttachTo(mesh, AttachmentRules::SnapToTarget(), SocketName);
    } else if (PlacedComponent* root = owner->GetRootComponent(); root && root != this) {
      // The root test keeps the component from being attached to itself when it is the owner's
      // root. KeepRelative preserves its placed offset, whereas the mesh case above snaps it onto
      // the socket.
      AttachTo(root, AttachmentRules::KeepRelative());
    }
    // A name recorded by an earlier countdown keeps the prompt hidden when the level is played
    // again.
    Visible = LevelProgressListHolds(this, LabelRecord.NameText) ? 0 : 1;
  } else {
    Visible = 0;
  }
  if (IsGameCharacterDisabled(GetLocalControlPawn(AsLocalPlayerControl(PlayerControl.Get())))) Visible = 0;
  // The label copies Visible only now, after the progress list and the disabled test have both had
  // their say.
  if (ActorStateComponent* label = LabelComponent.Get()) {
    label->SetComponentFlagBits(Visible != 0);
    label->SetVisibility(Visible != 0);
  }
}

Vector3 ComponentB::GetLabelAnchorPoint() const {
  auto* character = CastObject<Character>(OwnerCharacter.Get());
  if (!character) return GetWorldLocation();
  SkeletalMeshComponent* mesh = character->GetMesh();
  // Index 0 is treated as having no socket, even when the mesh exists.
  if (SocketIndex == 0 || !mesh) {
    // The tracked part: the character's second placed component, else its location.
    const Vector3 l = character->GetLocation();
    Vector3 c = l;
    int32_t placed = 0;
    for (ActorComponent* component : character->GetComponents()) {
      auto* part = CastObject<PlacedComponent>(component);
      if (part && ++placed == 2) {
        c = part->GetWorldLocation();
        break;
      }
    }
    // Moves from the tracked part towards the character's location by the factor. With heights of
    // 180 for the part and 100 for the character, a factor of 0.25 would give 180 - 80 * 0.25 =
    // 160. With fewer than two placed components c equals l, and the result is the character's
    // location.
    return c - (c - l) * kLabelFactor;
  }
  return mesh->GetSocketTransform(SocketName).translation;
}

// With keep false the function named in the options is queued to run; with keep true the prompt
// goes without that call. Both ways close the popup, fade the sound and destroy the record.
void ComponentB::ClosePrompt(bool keep) {
  PromptRecord* prompt = Prompt.Get();
  if (!prompt) return;
  if (!keep) {
    // A separate object carries a copy of the options, so the record can be destroyed below while
    // the call is still waiting.
    auto* left = CreateObject<DualTableObject>(GetWorld() ? static_cast<ObjectBase*>(GetWorld()) : this);
    if (left) {
      left->SetFromOptions(prompt->Options, 0.0f);
      // Once queued, the object destroys itself after running. If queueing fails, for instance
      // without a world, it is still ours to destroy.
      if (!left->QueueInWorld(GetWorld())) Destroy(left);
    }
  }
  CloseScreenManagerListPopup(GetScreenManager(this));
  // Must run before Prompt is cleared, because StopPromptSound reaches the sound through it.
  StopPromptSound(true);
  Prompt = nullptr;
  Destroy(prompt);
}

// WordA becomes the link number of the pending action and WordB the function that Run calls on the
// object.
void DualTableObject::SetFromOptions(const PromptOptions& options, float value) {
  Value = value;
  WordA = options.Link;
  WordB = options.FunctionName;
  Object.Set(options.Object.Get());
}

void DualTableObject::Run() {
  ObjectBase* object = Object.Get();
  // A null object, an empty name or a function the object does not have makes this do nothing.
  if (object && !WordB.IsNone() && FindFunctionByName(object, WordB)) CallFunctionByName<void>(object, WordB);
}

bool DualTableObject::QueueInWorld(World* world) {
  if (!world) return false;
  auto action = std::make_unique<DelayPendingAction>(0.0f);
  action->resume.link = static_cast<int32_t>(WordA);
  action->resume.target.Set(this);
  // The weak capture turns the callback into a no-op if the object has been destroyed before the
  // action resumes.
  action->resume.resume = [self = WeakObjectPtr<DualTableObject>(this)] {
    if (DualTableObject* object = self.Get()) {
      object->Run();
      Destroy(object);
    }
  };
  return world->GetPendingActions().Add(this, static_cast<int32_t>(WordA), std::move(action));
}

Actor* ComponentB::GetLabelCharacter() const {
  ActorStateComponent* label = LabelComponent.Get();
  Actor* character = label ? label->OwningCharacter.Get() : nullptr;
  return IsPlayerCharacterBaseObject(character) ? character : nullptr;
}

void ComponentB::StopPromptSound(bool fade) {
  PromptRecord* prompt = Prompt.Get();
  AudioComponent* sound = prompt ? prompt->Sound.Get() : nullptr;
  if (!sound) return;
  if (fade) sound->FadeOut(kSoundFadeSeconds);
  else sound->Stop();
  // Forgetting the sound makes a second call harmless, such as a stop that follows a fade.
  prompt->Sound = nullptr;
}

void ComponentB::MoveOwnerToAnchor() {
  auto* character = CastObject<Actor>(OwnerCharacter.Get());
  if (!character) return;
  // Only the translation is replaced, so the character keeps its rotation and scale. The callback
  // arrives at OnResumeTimer, both for the first placement from Activate and for the repeated ones
  // from TickComponent.
  Transform target = character->GetTransform();
  target.translation = GetLabelAnchorPoint();
  AddContextPlacementWithCallback(
      this, this, [](ObjectBase* self) { static_cast<ComponentB*>(self)->OnResumeTimer(); }, character, target, 1.0f,
      2, 0);
}

void ComponentB::Activate() {
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  if (IsControlBusy(control)) return;
  if (ActorStateComponent* label = LabelComponent.Get()) label->SetComponentFlagBits(false);
  SetInputMode(true);
  // Has to follow SetInputMode, which sets this same bit when it captures input; in the opposite
  // order the bit would stay on.
  SetControlPromptBit(control, false);
  // A passive component captures no input and moves nobody, so there is no placement to wait for
  // and the step runs directly.
  if (Passive) {
    PendingValue = 0;
    if (!Prompt.Get()) RunActivationStep();
    return;
  }
  MoveOwnerToAnchor();
  TimerActive = 1;
}

void ComponentB::RunActivationStep() {
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  // The link is made first because SyncOwnerSelection releases only a component that the control
  // is linked to.
  SetControlLinkedComponentB(control, this);
  Active = 1;
  ActorStateComponent* label = LabelComponent.Get();
  // A label that has a character and its flag set ends the activation right here:
  // SyncOwnerSelection finds the fresh link, releases it, and OnPromptStarted is not raised.
  if (label && label->OwningCharacter.Get() && label->FlagState) {
    SyncOwnerSelection();
    return;
  }
  CloseScreenManagerListPopup(GetScreenManager(this));
  OnPromptStarted.Raise(this);
  if (label) {
    label->SetComponentFlagBits(false);
    label->SetComponentTickEnabled(false);
  }
}

void ComponentB::OnResumeTimer() {
  PendingValue = 0;
  // While a prompt is open TickComponent repeats the placement about once a second, and each may
  // call back here. The test keeps those calls from starting the activation again.
  if (!Prompt.Get()) RunActivationStep();
}

void ComponentB::SyncOwnerSelection() {
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  // The selector answers true while this component is the one it talks through.
  if (control && GetControlLinkedComponentB(control) == this) {
    // Release clears the link, so calling this method again does not release twice. The label is
    // set afterwards from Visible, which callers must therefore change beforehand.
    Release();
    if (ActorStateComponent* label = LabelComponent.Get()) {
      label->SetComponentFlagBits(Visible != 0);
      label->RefreshComponentFlag();
    }
  }
  // Reloaded whether or not anything was released, so with a StartCountdown above 0 the next tick
  // begins counting again.
  Countdown = StartCountdown;
}

void ComponentB::Release() {
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  MarkContextEntriesOfObject(this, this);
  TimerActive = 0;
  // Unlike ClosePrompt(false), this drops the prompt without queueing its function, and the sound
  // stops at once instead of fading.
  if (Prompt.Get()) {
    SetOrRemoveScreenManagerTimedChild(GetScreenManager(this), 0.0f);
    StopPromptSound(false);
    if (PromptRecord* prompt = Prompt.Get()) Destroy(prompt);
    Prompt = nullptr;
  }
  if (!Passive) {
    if (InputComponent.Get()) SetInputMode(false);
    TellControlValue(control, kToldReleased, 1);
  }
  // The link is cleared only if it is still ours, so another component that has taken over the
  // control keeps its own.
  if (control && GetControlLinkedComponentB(control) == this) SetControlLinkedComponentB(control, nullptr);
  OnPromptEnded.Raise(this);
  Countdown = StartCountdown;
  // Lowered after OnPromptEnded, so listeners still see the component active. From the next tick
  // the fade runs back down.
  Active = 0;
}

void ComponentB::SetInputMode(bool on) {
  if (Passive) return;
  ::PlayerControl* control = PlayerControl.Get();
  LocalPlayerControl* local = AsLocalPlayerControl(control);
  auto* character = CastObject<Actor>(OwnerCharacter.Get());
  Actor* owner = GetOwnerActor();
  // The stored InputComponent doubles as the state of the mode: a second call with on finds it and
  // captures nothing twice, and a call with off needs it before undoing anything.
  if (on && !InputComponent.Get() && owner) {
    if (control) control->showMouseCursor = true;
    SetControlPromptBit(local, true);
    if (control && character) control->DisableInputFor(character);
    auto* input = owner->CreateComponent<::InputComponent>();
    input->priority = kInputPriority;
    input->RegisterComponent();
    input->BindAxisForObject(NameValue(kAxisForwardName), this, [this](float value) { OnAxis(value); });
    input->BindAxisForObject(NameValue(kAxisSideName), this, [this](float value) { OnAxis(value); });
    // The action does not close the prompt itself; ClearCountdown only lets its time run out.
    if (InputActionBinding* action = input->BindActionForObject(NameValue(kActionName), InputEvent::Pressed, this,
                                                                [this] { ClearCountdown(); }))
      action->flags &= ~1u;
    InputComponent = input;
    if (control) control->PushInputComponent(input);
  } else if (!on && InputComponent.Get()) {
    ::InputComponent* input = InputComponent.Get();
    if (control) {
      control->showMouseCursor = false;
      // Taken off the control's stack before it is destroyed below, so the stack is not left
      // holding a dead component.
      control->PopInputComponent(input);
      if (character) control->EnableInputFor(character);
    }
    SetControlPromptBit(local, false);
    input->DestroyComponent();
    InputComponent = nullptr;
  }
  // Sent on every switch-off of a component that is not passive, even if no input had been
  // captured.
  if (!on) TellControlValue(local, kToldInputOff, 1);
}

void ComponentB::OnAxis(float value) {
  PromptRecord* prompt = Prompt.Get();
  if (!prompt || AxisBlocked || prompt->Paused) return;
  auto* character = CastObject<Character>(OwnerCharacter.Get());
  if (character && IsGameCharacterDisabled(character)) return;
  const float a = character ? value : value * kAxisSpeedFactor;
  const float total = RunningTotal + a;
  // A step that would reach a limit is refused whole rather than shortened. If the limits were -1
  // and 1, a total of 0.9 and a value of 0.2 would give 1.1, so the character would not move and
  // RunningTotal would stay at 0.9.
  if (character && kRunningMin < total && total < kRunningMax) {
    character->AddMovementInput(character->GetForwardVector(), value / kAxisSpeedFactor);
    RunningTotal += value;
  }
  // Any deflection ends the idle state, including one whose movement was refused above.
  if (value != 0.0f) Idle = 0;
}

void ComponentB::OpenTimedPrompt(DisplayText text, ObjectBase* a, bool b, SoundAsset* source, PromptOptions options,
                                 float time) {
  const DisplayText keyed = MakeKeyedTextFromText(text);
  // The old sound is stopped first, since it is found through the record destroyed on the next
  // line. The replaced prompt's function is not queued.
  StopPromptSound(false);
  if (PromptRecord* old = Prompt.Get()) Destroy(old);
  auto* prompt = CreateObject<PromptRecord>(this);
  if (!prompt) return;
  // A time of 0 or less means the length of the sound: time 0 with a sound of 3.5 seconds gives
  // 3.5. Without a sound the time stays as passed, and a prompt of 0 seconds closes on the first
  // tick that has a positive duration.
  const float length = time <= 0.0f && source ? source->duration : time;
  prompt->TimeLeft = length;
  prompt->Options = options;
  Prompt = prompt;
  ScreenManager* screens = GetScreenManager(this);
  // The switch governs only the popup; the sound, the timer and the animation event go ahead
  // without it.
  if (GetRuntimeGlobalSwitch()) OpenScreenManagerListPopup(screens, keyed, length);
  Actor* owner = GetOwnerActor();
  if (source && owner && owner->GetRootComponent()) {
    if (AudioComponent* sound = SpawnSoundAttached(source, owner->GetRootComponent(), NameValue(), 1.0f, 1.0f, true)) {
      sound->FadeIn(kSoundFadeSeconds);
      prompt->Sound = sound;
    }
  }
  // The animation logic hears of the prompt by its event name, with the object and the flag.
  if (b)
    if (auto* character = CastObject<Character>(OwnerCharacter.Get()))
      if (SkeletalMeshComponent* mesh = character->GetMesh())
        if (AnimationLogic* logic = mesh->GetAnimationLogic()) logic->RaiseAnimationEventWith(NameValue(kPromptEventName), a, b);
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  SetControlPromptBit(control, false);
  TellControlValue(control, kToldInputOff, 1);
  World* world = GetWorld();
  // ThrottledRefresh measures from this time. A prompt opened at 10 seconds with length 4 sets 14,
  // so with a Delay of 2 no refresh passes until after 16.
  EndTime = (world ? world->GetTimeSeconds() : 0.0f) + length;
}

void ComponentB::OpenChoicePrompt(DisplayText text1, DisplayText text2, PromptOptions options) {
  if (PromptRecord* old = Prompt.Get()) {
    StopPromptSound(false);
    Destroy(old);
  }
  auto* prompt = CreateObject<PromptRecord>(this);
  if (!prompt) return;
  prompt->Options = options;
  // Paused stops TickComponent from counting the prompt down and OnAxis from moving the character.
  // It is also what ChooseEntry tests, so a timed prompt cannot be answered by index.
  prompt->Paused = 1;
  Prompt = prompt;
  DynamicArray<DisplayText> entries;
  entries.Add(text1);
  entries.Add(text2);
  OpenScreenManagerListPopupWithEntries(GetScreenManager(this), entries);
  LocalPlayerControl* control = AsLocalPlayerControl(PlayerControl.Get());
  SetControlPromptBit(control, true);
  TellControlValue(control, kToldChoiceOpened, 256);
}

void ComponentB::ChooseEntry(int32_t index) {
  PromptRecord* prompt = Prompt.Get();
  if (!prompt || !prompt->Paused) return;
  // Kept on the component too, because ClosePrompt destroys the record while the queued function
  // runs later and may need the choice.
  ChosenEntry = index;
  prompt->ChosenEntry = index;
  ClosePrompt(false);
}

void ComponentB::ClearCountdown() {
  PromptRecord* prompt = Prompt.Get();
  // Closing is left to TickComponent, whose next positive step takes TimeLeft below 0 and goes
  // through ClosePrompt. TimerActive is set only by an Activate that is not passive, so passive
  // prompts cannot be cut short this way. The Countdown member is untouched.
  if (TimerActive && prompt && !prompt->Paused) prompt->TimeLeft = 0.0f;
}

void ComponentB::UpdateDirection(float value) {
  Vector3 v = Direction;
  Actor* owner = GetOwnerActor();
  const Vector3 f = owner && owner->GetRootComponent() ? owner->GetForwardVector() : Vector3(1.0f, 0.0f, 0.0f);
  // Removes the part along the owner's forward vector and leaves the sideways rest. For a
  // Direction of (3, 4, 0) and forward (1, 0, 0) this gives (0, 4, 0), which the scaling below
  // turns into (0, 1, 0).
  v = v - f * Vector3::Dot(v, f);
  const float squared = v.LengthSquared();
  // Zero is handled apart because it has no direction to scale, and a very short vector gets a
  // fixed direction instead of being divided by a length near 0.
  if (squared == 0.0f) v = Vector3::Zero();
  else if (squared < kDirectionTinyLimit) v = Vector3(0.0f, 1.0f, 0.0f);  // ours: the fixed default
  else v = v * (1.0f / std::sqrt(squared));
  Direction = v;
  if (auto* character = CastObject<Character>(owner))
    if (CharacterMovementComponent* movement = character->GetCharacterMovement())
      movement->AddInputVector(Vector3(value * v.x, value * v.y, 0.0f));
  // The vertical share becomes the countdown instead of movement: a value of 2 with v.z of 0.5
  // starts a countdown of 1 second.
  Countdown = value * v.z;
}

void ComponentB::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  auto* character = CastObject<Character>(OwnerCharacter.Get());
  if (PromptRecord* prompt = Prompt.Get(); prompt && !prompt->Paused) {
    prompt->TimeLeft -= deltaSeconds;
    if (prompt->TimeLeft < 0.0f) ClosePrompt(false);
  }
  // Asked anew because the time-out above may just have closed the prompt.
  if (Prompt.Get()) {
    RunningTimer += deltaSeconds;
    if (RunningTimer > 1.0f) {
      RunningTimer = 0.0f;
      MoveOwnerToAnchor();
    }
  }
  if (Countdown > 0.0f) {
    Countdown -= deltaSeconds;
    if (Countdown <= 0.0f) {
      if (MarkProgress || MarkProgress != KeepVisible) Visible = 0;
      if (MarkProgress) RecordNameInLevelProgress(this, LabelRecord.NameText);
      // Comes after the changes to Visible and the progress list, because it passes Visible on to
      // the label.
      SyncOwnerSelection();
    }
  }
  CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr;
  if (Active && Fade < 1.0f) {
    // A Fade below 0 means the movement settings have not been touched. An activation during a
    // fade-out finds Fade above 0 and climbs from there without applying them again.
    if (Fade < 0.0f) {
      Fade = 0.0f;
      if (movement) {
        movement->movementFlagsA |= kFadeMovementFlags;
        movement->airControl = 1.0f;
        movement->movementFlagsB |= kFadeMovementBit27;
        movement->maxFlySpeed = kFadeSpeed;
        movement->ResetVelocity();
      }
    }
    // Two units a second take the fade from 0 to 1 in half a second; a tick of 0.1 seconds adds
    // 0.2. The weight passed on below is five times the fade.
    Fade += deltaSeconds * 2.0f;
    if (movement) movement->rotationRate.yaw = Fade * kFadeMovementFactor;
    SetGameCharacterPromptFadeWeight(character, Fade * 5.0f);
  } else if (!Active && Fade > 0.0f) {
    if (movement) movement->rotationRate.yaw = Fade * kFadeMovementFactor;
    SetGameCharacterPromptFadeWeight(character, Fade * 5.0f);
    Fade -= deltaSeconds * 2.0f;
    // Falling below 0 takes the movement flags off again and also readies the first branch for the
    // next activation.
    if (Fade < 0.0f && movement) {
      movement->movementFlagsA &= ~kFadeMovementFlags;
      movement->movementFlagsB &= ~kFadeMovementBit27;
    }
  }
}

GW_DESCRIBE_STRUCT(ComponentBTuning, d) {
  d.Member("FadeSeconds", &ComponentBTuning::FadeSeconds)
      .Member("ShowsLabel", &ComponentBTuning::ShowsLabel)
      .Member("Repeats", &ComponentBTuning::Repeats);
}

bool ComponentB::CanActQuery() const {
  Actor* character = OwnerCharacter.Get();
  // Without a player character, having an owner is enough; neither Visible nor health is asked.
  if (!character) return static_cast<bool>(OwnerActor);
  const bool alive = UseOwnAliveTest ? IsGameCharacterAliveByOwnTest(character) : GetGameCharacterHealth(character) > 0.0f;
  return Visible && alive && !IsGameCharacterDisabled(character);
}

void ComponentB::ThrottledRefresh() {
  if (!Visible) return;
  World* world = GetWorld();
  const float now = world ? world->GetTimeSeconds() : 0.0f;
  // A Delay of practically 0 turns the throttle off, so every call while visible goes through.
  if (std::fabs(Delay) > kRefreshDelayTiny && now - EndTime <= Delay) return;
  // EndTime now serves as the time of the last refresh. It is set before the events, so a listener
  // that calls back in is held off by the Delay as well.
  EndTime = now;
  // A listener may destroy this component during OnRefresh, so the weak reference is tested before
  // a member is read again.
  const WeakObjectPtr<ComponentB> self(this);
  OnRefresh.Raise(this);
  if (!self) return;
  if (Actor* owner = OwnerCharacter.Get()) OnPromptRefreshed.Raise(owner, this);
}

GW_DESCRIBE_CLASS(ComponentB, d) {
  d.Member("ChosenEntry", &ComponentB::ChosenEntry)
      .Member("Visible", &ComponentB::Visible)
      .Member("Passive", &ComponentB::Passive)
      .Member("SocketName", &ComponentB::SocketName)
      .Member("SecondName", &ComponentB::SecondName)
      .Member("SocketIndex", &ComponentB::SocketIndex)
      .Member("LabelWidgetClass", &ComponentB::LabelWidgetClass)
      .Member("Fade", &ComponentB::Fade)
      .Member("StartCountdown", &ComponentB::StartCountdown)
      .Member("KeepVisible", &ComponentB::KeepVisible)
      .Member("MarkProgress", &ComponentB::MarkProgress)
      .Member("Delay", &ComponentB::Delay)
      .Member("LabelText", &ComponentB::LabelText)
      .Member("Tuning", &ComponentB::Tuning)
      .Member("Countdown", &ComponentB::Countdown)
      .Member("RunningTotal", &ComponentB::RunningTotal)
      .Member("AxisBlocked", &ComponentB::AxisBlocked);
  // The argument names follow the order of the C++ parameters, so a changed signature needs its
  // list changed too.
  d.Function("GetLabelAnchorPoint", &ComponentB::GetLabelAnchorPoint, {})
      .Function("CanActQuery", &ComponentB::CanActQuery, {})
      .Function("ThrottledRefresh", &ComponentB::ThrottledRefresh, {})
      .Function("ClearPendingValue", &ComponentB::ClearPendingValue, {})
      .Function("Activate", &ComponentB::Activate, {})
      .Function("Release", &ComponentB::Release, {})
      .Function("OpenTimedPrompt", &ComponentB::OpenTimedPrompt, {"Text", "Actor", "Flag", "Source", "Options", "Time"})
      .Function("OpenChoicePrompt", &ComponentB::OpenChoicePrompt, {"Text1", "Text2", "Options"})
      .Function("ChooseEntry", &ComponentB::ChooseEntry, {"Index"})
      .Function("ClearCountdown", &ComponentB::ClearCountdown, {})
      .Function("UpdateDirection", &ComponentB::UpdateDirection, {"Value"});
  d.Event(ComponentB::OnPromptStarted).Event(ComponentB::OnPromptEnded).Event(ComponentB::OnRefresh);
}

GW_DESCRIBE_STRUCT(PromptOptions, d) {
  d.Member("Object", &PromptOptions::Object)
      .Member("FunctionName", &PromptOptions::FunctionName)
      .Member("Link", &PromptOptions::Link);
}

GW_DESCRIBE_CLASS(PromptRecord, d) {
  d.Member("TimeLeft", &PromptRecord::TimeLeft).Member("Paused", &PromptRecord::Paused);
}

GW_DESCRIBE_CLASS(DualTableObject, d) {
  d.Member("Value", &DualTableObject::Value).Member("WordB", &DualTableObject::WordB);
}
