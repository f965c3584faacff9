/*
 * Carries a player's input from keys to bindings and steers the player's view. Key and axis events
 * are recorded in the player input as they arrive; ProcessPlayerInput then opens the frame,
 * refreshes the stack of input components and dispatches to them in order. The stack entries hold
 * the priority and push number, and stackOrder_ is the sorted list derived from them, so changes
 * to the entries must end in SortInputStack. View input turns the control rotation, which passes
 * through the viewing object's pitch limit, and each tick updates the view.
 */
#include "runtime/world/PlayerControl.h"

#include "runtime/reflect/Describe.h"

#include <algorithm>
#include <cmath>

#include "core/TextEncoding.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/InputDispatch.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/log/Log.h"
#include "runtime/math/MathConstants.h"
#include "runtime/object/Objects.h"
#include "runtime/world/GameViewport.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(PlayerControl, d) {
  d.Member("ControlModeWord", &PlayerControl::controlModeWord)
      .Member("LookBlockingByte", &PlayerControl::lookBlockingByte)
      .Member("InputYawScale", &PlayerControl::inputYawScale)
      .Member("InputPitchScale", &PlayerControl::inputPitchScale);
}

PlayerControl::PlayerControl() {
  playerInput_ = CreateDefaultSubobject<PlayerInput>(NameValue("PlayerInput"));
  inputComponent_ = CreateDefaultSubobject<InputComponent>(NameValue("InputComponent"));
  inputComponent_->priority = kOwnInputPriority;
  viewing_ = CreateDefaultSubobject<ViewingObject>(NameValue("ViewingObject"));
}

WideText PlayerControl::RunCommand(const WideText& command, ObjectBase* output) {
  (void)output;
  runCommands_.push_back(command);
  return WideText();
}

LocalPlayer* PlayerControl::GetLocalPlayer() const { return localPlayer_.GetAs<LocalPlayer>(); }

void PlayerControl::OnStartPlay() {
  Controller::OnStartPlay();
  PushInputComponent(inputComponent_);
  // A trace line for every mapped action the player presses or lets go, so a run shows what its
  // input did. It never consumes, so it hides nothing from other bindings.
  InputMappingStore& mappings = GetInputMappings();
  mappings.EnsureLoaded();
  for (NameValue action : mappings.ActionNames()) {
    for (InputEvent event : {InputEvent::Pressed, InputEvent::Released}) {
      const std::string text = Utf16ToUtf8(action.ToString()) + (event == InputEvent::Pressed ? " pressed" : " released");
      // The text is captured by value because the loop's string is gone by the time the action
      // fires.
      InputActionBinding* binding = inputComponent_->BindActionForObject(action, event, this, [this, text] {
        const World* world = GetWorld();
        GW_LOG(LogInput, Display, "action %s (frame %llu)", text.c_str(),
               static_cast<unsigned long long>(world ? world->GetFrameNumber() : 0));
      });
      // Plain assignment replaces whatever flags the binding was made with, leaving the trace to
      // run during a pause as well.
      if (binding) binding->flags = InputBindingFlag::kExecuteWhenPaused;
    }
  }
  SetUpInputBase(inputComponent_);
}

void PlayerControl::PushInputComponent(InputComponent* component) {
  if (!component) return;
  const WeakObjectRef ref(component);
  // A component pushed again loses its old entry and gets a fresh number, so it moves ahead of its
  // equals. With A and B of equal priority pushed as 1 and 2, B comes first; pushing A again
  // numbers it 3 and puts A first.
  std::erase_if(stack_, [&](const StackEntry& e) { return e.component == ref || !e.component.Get(); });
  stack_.push_back({ref, ++pushCounter_, component->priority});
  SortInputStack();
}

bool PlayerControl::PopInputComponent(InputComponent* component) {
  const WeakObjectRef ref(component);
  const size_t before = stack_.size();
  std::erase_if(stack_, [&](const StackEntry& e) { return e.component == ref; });
  if (stack_.size() == before) return false;
  SortInputStack();
  return true;
}

// Higher priority comes first and, among equals, the later push. The order list is rebuilt here,
// since dispatch and GetInputAxisValue read it rather than the entries.
void PlayerControl::SortInputStack() {
  // The push counter makes the order total, so the plain sort is stable enough and allocates nothing.
  std::sort(stack_.begin(), stack_.end(), [](const StackEntry& a, const StackEntry& b) {
    if (a.priority != b.priority) return a.priority > b.priority;
    return a.order > b.order;
  });
  stackOrder_.clear();
  for (const StackEntry& entry : stack_) stackOrder_.push_back(entry.component);
}

void PlayerControl::RefreshInputStack() {
  // A priority may be changed at any time: one walk a frame notices it, and drops the gone
  // components on the way (each reference resolved once; the stack holds input components only).
  bool changed = false;
  // Live entries are shifted down over the gone ones in place; kept never passes i, so no unread
  // entry is overwritten. A dropped entry also counts as a change, because the order list still
  // names it.
  size_t kept = 0;
  for (size_t i = 0; i < stack_.size(); ++i) {
    const auto* component = static_cast<const InputComponent*>(stack_[i].component.Get());
    if (!component) {
      changed = true;
      continue;
    }
    if (stack_[i].priority != component->priority) {
      stack_[i].priority = component->priority;
      changed = true;
    }
    if (kept != i) stack_[kept] = stack_[i];
    ++kept;
  }
  stack_.resize(kept);
  if (changed) SortInputStack();
}

// Sorts by the priorities the components have now, not those recorded in the entries, so a change
// made since the last refresh already shows. The stack itself is left as it is.
std::vector<InputComponent*> PlayerControl::GetInputStack() const {
  std::vector<std::pair<const StackEntry*, InputComponent*>> live;
  for (const StackEntry& entry : stack_)
    if (auto* component = entry.component.GetAs<InputComponent>()) live.emplace_back(&entry, component);
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    if (a.second->priority != b.second->priority) return a.second->priority > b.second->priority;
    return a.first->order > b.first->order;
  });
  std::vector<InputComponent*> out;
  out.reserve(live.size());
  for (const auto& entry : live) out.push_back(entry.second);
  return out;
}

namespace {
const NameValue kActorInputName("ActorInput");
}  // namespace

InputComponent* PlayerControl::EnableInputFor(Actor* actor) {
  if (!actor || actor->IsPendingKill()) return nullptr;
  // The tag marks the one component made for this purpose, so enabling twice reuses it and
  // DisableInputFor can find it again.
  auto* component = CastObject<InputComponent>(actor->FindComponentWithTag(InputComponent::StaticClass(), kActorInputName));
  if (!component) {
    component = actor->CreateComponent<InputComponent>();
    component->componentTags.Add(kActorInputName);
    component->RegisterComponent();
  }
  PushInputComponent(component);
  return component;
}

void PlayerControl::DisableInputFor(Actor* actor) {
  if (!actor) return;
  // Only the stack entry goes. The component stays on the actor with its bindings, ready for the
  // next EnableInputFor.
  if (auto* component = CastObject<InputComponent>(actor->FindComponentWithTag(InputComponent::StaticClass(), kActorInputName)))
    PopInputComponent(component);
}

bool PlayerControl::InputKey(NameValue key, InputEvent event, float amount, bool gamepad) {
  (void)amount;
  // This only records the event; bindings hear of it when ProcessPlayerInput dispatches.
  return playerInput_->InputKey(key, event, gamepad);
}

bool PlayerControl::InputAxis(NameValue key, float value, bool gamepad) {
  return playerInput_->InputAxis(key, value, gamepad);
}

bool PlayerControl::TestKeyState(NameValue key) const { return playerInput_->IsPressed(key); }
bool PlayerControl::TestKeyStateHeld(NameValue key) const { return playerInput_->IsHeld(key); }
void PlayerControl::ConsumeKey(NameValue key) { playerInput_->ConsumeKey(key); }

float PlayerControl::GetInputAxisValue(NameValue axis) const {
  // The stack in the order of this frame's dispatch, which is what set the values.
  for (const WeakObjectRef& ref : stackOrder_) {
    float value = 0.0f;
    // The first component that has the axis answers, even when its value is 0; those behind it are
    // not asked.
    if (const auto* component = ref.GetAs<InputComponent>(); component && component->FindAxisValue(axis, value))
      return value;
  }
  return 0.0f;
}

void PlayerControl::ProcessPlayerInput(float deltaSeconds, bool paused) {
  (void)deltaSeconds;
  // The input frame is opened and the stack refreshed in UI mode too, before the choice of
  // listeners, so both branches work from current state.
  playerInput_->BeginFrame();
  RefreshInputStack();
  InputMappingStore& mappings = GetInputMappings();
  if (!inputMode_.ReachesGame()) {
    // Only the components that ask for it hear the player while input is the UI's. The list lives
    // in a buffer kept for the thread, so a menu frame allocates nothing once it has grown (one
    // made while a handler runs this again finds none and makes its own).
    thread_local std::vector<WeakObjectRef> spare;
    std::vector<WeakObjectRef> menus;
    menus.swap(spare);
    menus.clear();
    for (const WeakObjectRef& ref : stackOrder_)
      if (const auto* component = ref.GetAs<InputComponent>(); component && component->receivesInUiMode) menus.push_back(ref);
    if (!menus.empty()) {
      mappings.EnsureLoaded();
      DispatchInputFrame(std::span<const WeakObjectRef>(menus), *playerInput_, mappings, paused);
    }
    menus.clear();
    spare.swap(menus);
    return;
  }
  mappings.EnsureLoaded();
  DispatchInputFrame(std::span<const WeakObjectRef>(stackOrder_), *playerInput_, mappings, paused);
}

void PlayerControl::AddYawInput(float value) {
  Rotation rotation = GetControlRotation();
  // Yaw is wrapped so that it does not grow with constant turning: at yaw 170, an input of 10 with
  // a scale of 2 gives 190, stored as -170.
  rotation.yaw = Rotation::NormalizeAxis(rotation.yaw + value * inputYawScale);
  SetControlRotation(rotation);
}

void PlayerControl::AddPitchInput(float value) {
  Rotation rotation = GetControlRotation();
  // Pitch is not wrapped here; the SetControlRotation below passes it through the view's pitch
  // limit.
  rotation.pitch += value * inputPitchScale;
  SetControlRotation(rotation);
}

void PlayerControl::SetControlRotation(const Rotation& rotation) {
  // Yaw and pitch input both arrive here, so the limit holds for them as for direct calls. Without
  // a viewing object the rotation passes unchanged.
  Controller::SetControlRotation(viewing_ ? viewing_->LimitViewPitch(rotation) : rotation);
}

void PlayerControl::ScreenSize(int32_t& width, int32_t& height) const {
  const ViewportSize size = GetViewportSize();
  width = size.width;
  height = size.height;
}

bool PlayerControl::ProjectWorldToScreen(const Vector3& location, Vector2& out) const {
  // A pinhole camera with square pixels; the field of view spans the screen's width.
  const Rotation& rotation = viewing_->GetViewRotation();
  const Vector3 offset = location - viewing_->GetViewLocation();
  const float ahead = Vector3::Dot(offset, rotation.GetForwardVector());
  // A point behind the camera or almost level with it has no place on the screen. Leaving here
  // also keeps the divisions below away from zero, and out is not written.
  if (ahead <= 1e-4f) return false;
  const float side = Vector3::Dot(offset, rotation.GetRightVector());
  const float up = Vector3::Dot(offset, rotation.GetUpVector());
  int32_t width = 0, height = 0;
  ScreenSize(width, height);
  // The clamp keeps the tangent above zero and finite, which an angle of 0 or 180 would not.
  const float fov = std::clamp(viewing_->fieldOfView, 1.0f, 179.0f);
  // The focal length is in pixels: a width of 1920 with a 90 degree view gives 960 / tan 45 = 960.
  // A point 100 ahead and 50 to the right then lands at x = 960 + 0.5 * 960 = 1440.
  const float focal = (static_cast<float>(width) * 0.5f) / std::tan(fov * 0.5f * kPi / 180.0f);
  out.x = static_cast<float>(width) * 0.5f + side / ahead * focal;
  // Screen y grows downwards, so up is subtracted: on a height of 1080 with that focal length, 25
  // up at 100 ahead gives 540 - 240 = 300.
  out.y = static_cast<float>(height) * 0.5f - up / ahead * focal;
  return true;
}

void PlayerControl::OnPossess(Pawn* pawn) {
  Controller::OnPossess(pawn);
  viewing_->SetViewTarget(pawn);
}

void PlayerControl::Tick(float deltaSeconds) {
  Controller::Tick(deltaSeconds);
  UpdateWithView(deltaSeconds, false);
}

void PlayerControl::UpdateWithView(float deltaSeconds, bool flag) {
  (void)flag;  // the game's meaning; the base steps the view either way
  // When the target is missing or gone, the view falls back to the pawn, or to this control when
  // it has none. The cast gives both branches of the choice a common type.
  if (!viewing_->GetViewTarget()) viewing_->SetViewTarget(GetPawn() ? static_cast<Actor*>(GetPawn()) : this);
  viewing_->UpdateView(deltaSeconds);
}
