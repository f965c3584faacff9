/*
 * Lets a player's character select and use an actor by entering its capsule. The start of play
 * makes the label on the owner and hooks the overlap events; an overlap then records the
 * character, switches the tick on and puts the component on the local player control's shared
 * nearby list. The tick picks the list's best entry for the character's view, stores it as that
 * character's current component, and derives from it UsableState, which Activate requires, and the
 * label's selection and fade. When the character leaves or play ends, the component comes off the
 * list.
 */
#include "game/framework/ActorStateComponent.h"
#include "runtime/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/central/CentralAccess.h"
#include "game/framework/ActorLabelWidget.h"
#include "game/framework/ActorUserAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/GameActorBase.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/world/Controller.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Our choices of the tuning values.
constexpr float kNoViewerDistance = 1.0e9f;   // the distance answered without a viewer
constexpr float kDirectionEpsilon = 1.0e-4f;  // points closer than this give the zero direction
constexpr float kOwnerFacingThreshold = 0.0f; // the owner's forward axis must point past sideways
constexpr float kBestStart = -2.0f;           // below any dot product: every live entry competes
// The first flag refresh comes 0.1 to 1.1 seconds after the start of play, so that the
// components of a level refresh at scattered times.
constexpr float kRefreshDelayScale = 1.0f / static_cast<float>(RAND_MAX);
constexpr float kRefreshDelayFactor = 1.0f;
constexpr float kRefreshDelayBase = 0.1f;
// Our choice: the catalogue's widget-class entry of the label widget.
constexpr char kLabelWidgetEntry[] = "ActorLabel";

// Gives a unit vector: from the origin to (3, 0, 4) the length is 5 and the result (0.6, 0, 0.8).
// Points that nearly coincide give zero instead of a division by a tiny length, and a dot product
// with that zero is 0.
Vector3 UnitOrZero(const Vector3& from, const Vector3& to) {
  const Vector3 d = to - from;
  const float length = d.Length();
  return length < kDirectionEpsilon ? Vector3{} : d / length;
}

LocalPlayerControl* LocalOf(const WeakObjectPtr<PlayerControl>& control) { return AsLocalPlayerControl(control.Get()); }

}  // namespace

ActorStateComponent::ActorStateComponent() {
  // Our choice: the name under which the catalogue keeps the component's icon.
  ComponentName = NameValue("StateIcon");
  // Our choice of the label text shown until the owner gives its own.
  ComponentLabelText = DisplayText(WideText(u"Use"));
  componentTick.canEverTick = true;
  componentTick.enabled = false;  // switched on while a player's character overlaps it
  collisionEnabled = true;
  generateOverlapEvents = true;
  // It overlaps characters only: no trace, sweep or query of another channel finds it.
  SetCollisionMode(CollisionMode::QueryOnly);
  SetObjectType(CollisionChannel_Dynamic);
  // Ignore is set for all channels first and the character channel opened after it; in the reverse
  // order the overlap response would be overwritten.
  SetResponseToAllChannels(CollisionResponse::Ignore);
  SetResponseToChannel(CollisionChannel_Character, CollisionResponse::Overlap);
}

// --- Start and end of play

void ActorStateComponent::OnStartPlay() {
  Super::OnStartPlay();
  StateEffectObject = nullptr;
  // The catalogue gives the icon and the label's class (a class the level or the owner set
  // stays when the catalogue names none).
  if (WorldHub* hub = GetWorldHub(this)) {
    ComponentIcon = FindCatalogueIcon(hub, ComponentName);
    if (ClassRecord* cls = FindCatalogueWidgetClass(hub, NameValue(kLabelWidgetEntry), ActorLabelWidget::StaticClass()))
      LabelWidgetClass = cls;
  }
  Actor* owner = GetOwnerActor();
  if (owner) {
    auto* part = owner->CreateComponent<WorldWidgetPart>(NameValue("StateLabel"));
    // A second state component of the owner finds the name taken: its part gets its own.
    if (!part) part = owner->CreateComponent<WorldWidgetPart>();
    part->AttachTo(this, AttachmentRules::KeepRelative());
    part->SetWidgetClass(LabelWidgetClass);
    part->RegisterComponent();
    part->SetRelativeLocation(LabelOffset);
    part->SetRelativeScale(LabelScale);
    LabelPart = part;
    if (Widget* widget = part->InitWidget()) LabelWidget = widget;
    // Comes after LabelWidget is set, because the image is shown through it; without an icon this
    // does nothing and the label keeps its text.
    AttachToLabelWidget(ComponentIcon.Get());
  }
  World* world = GetWorld();
  LocalControl = world ? world->GetFirstLocalPlayerControl() : nullptr;
  if (!LocalOf(LocalControl)) LocalControl = nullptr;
  // The handle tests keep a repeated start of play from binding the same handler twice, which
  // would run it twice per overlap.
  if (!beginOverlapBinding_.IsValid()) beginOverlapBinding_ = AddWeakMember(onBeginOverlap, this, &ActorStateComponent::HandleOverlapStart);
  if (!endOverlapBinding_.IsValid()) endOverlapBinding_ = AddWeakMember(onEndOverlap, this, &ActorStateComponent::HandleOverlapEnd);
  // A character spawned inside the component overlaps it before any control takes it: the
  // control's taking counts as the overlap's start.
  if (NamedBindingList* handlers = GetControlControlledCharacterHandlers(LocalOf(LocalControl)))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(u"ActorStateComponent::OnControlledCharacterChanged"));
  if (PlayerControl* control = LocalControl.Get()) OnControlledCharacterChanged(control->GetControlledCharacter());
  if (TimerService* timers = GetWorldTimerService(this)) {
    const float delay = static_cast<float>(std::rand()) * kRefreshDelayScale * kRefreshDelayFactor + kRefreshDelayBase;
    timers->StartTimer(RefreshTimer, TimerCallable::Weak(this, &ActorStateComponent::RefreshComponentFlag), delay);
  }
}

void ActorStateComponent::OnEndPlay(EndPlayReason reason) {
  SetComponentInputEnabled(false);
  RemoveFromNearbyList();
  // Timed entries of the component never run after it is gone.
  MarkContextEntriesOfObject(this, this);
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(RefreshTimer);
  // The part was created on the owner, so it is destroyed here explicitly rather than left to go
  // with this component.
  if (WorldWidgetPart* part = LabelPart.Get()) part->DestroyComponent(true);
  LabelPart = nullptr;
  Super::OnEndPlay(reason);
}

// --- The nearby list

void ActorStateComponent::AddToNearbyList() {
  if (NotListed) return;
  DynamicArray<WeakObjectPtr<ObjectBase>>* list = GetControlReadyEntryList(LocalOf(LocalControl));
  if (!list) return;
  for (const WeakObjectPtr<ObjectBase>& entry : *list)
    if (entry.GetEvenIfDestroying() == this) return;
  list->Add(WeakObjectPtr<ObjectBase>(this));
}

void ActorStateComponent::RemoveFromNearbyList() {
  DynamicArray<WeakObjectPtr<ObjectBase>>* list = GetControlReadyEntryList(LocalOf(LocalControl));
  if (!list) return;
  // Removal during the walk works because it runs from the end: for [A, this, B] the swap at index
  // 1 puts B there, which was checked already, and the walk goes on at 0. GetEvenIfDestroying lets
  // the component match its own entry even while it is being destroyed.
  for (int32_t i = list->Num() - 1; i >= 0; --i)
    if ((*list)[i].GetEvenIfDestroying() == this) list->RemoveAtSwap(i);
}

// --- Overlaps

void ActorStateComponent::HandleOverlapStart(ShapeComponent*, Actor* other, ShapeComponent*) {
  // A character's own state component is not for itself.
  if (!other || other == GetOwnerActor() || !IsPlayerControlled(other)) return;
  if (IsGameCharacterObject(other) && IsGameCharacterDisabled(other) && !ForcedUsable) return;
  // Another kind of player-controlled actor still switches the tick on but leaves no owner, so the
  // view tests find no viewer and nothing is selected.
  OwningCharacter = IsGameCharacterObject(other) ? other : nullptr;
  Reachable = true;
  SetComponentTickEnabled(true);
  AddToNearbyList();
}

void ActorStateComponent::OnControlledCharacterChanged(ObjectBase* character) {
  auto* actor = CastObject<Actor>(character);
  if (actor && IsOverlappingActor(actor)) HandleOverlapStart(this, actor, nullptr);
}

void ActorStateComponent::HandleOverlapEnd(ShapeComponent*, Actor* other, ShapeComponent*) {
  // An actor counts as leaving if it is the recorded owner or may use the component. With no owner
  // recorded, a null actor equals the null owner and passes this test, so the next line still has
  // to check for null.
  if (!CanBeUsedBy(other) && other != OwningCharacter.Get()) return;
  if (!other || !IsPlayerControlled(other)) return;
  // With the tick off UsableState is no longer recomputed, so it is cleared here; otherwise
  // Activate would still be accepted after the character has left.
  SetComponentTickEnabled(false);
  UsableState = false;
  RemoveFromNearbyList();
  ApplyActivatedState(1);
}

void ActorStateComponent::ClearReachable(bool notify) {
  Reachable = false;
  if (AlwaysActive) return;
  SetStateB(false);
  if (notify) SetStateA(false);
}

// --- The use tests

Transform ActorStateComponent::ViewerViewPoint(bool& found) const {
  // Callers must test found before they use the transform: without a pawn, or with a pawn that has
  // no controller, the result is a default transform and not a view.
  found = false;
  auto* pawn = CastObject<Pawn>(OwningCharacter.Get());
  if (!pawn || !pawn->GetController()) return Transform();
  found = true;
  return pawn->GetViewPointTransform();
}

float ActorStateComponent::GetViewerDistance2D() const {
  bool found = false;
  const Transform view = ViewerViewPoint(found);
  if (!found) return kNoViewerDistance;
  const Vector3 d = GetWorldLocation() - view.GetLocation();
  // Height is left out: an offset of (3, 4, 50) counts as 5.
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Uses the smallest axis of the world scale, so a stretched capsule gains no reach from its longer
// sides: with scale (2, 1, 1), radius 100 and factor 1, a viewer at 99 is in reach and one at 100
// is not. Absolute values keep a mirrored scale from giving a negative reach.
bool ActorStateComponent::IsInReach() const {
  const Vector3 scale = GetWorldScale();
  const float smallest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return smallest * GetReachB() * ReachFactor > GetViewerDistance2D();
}

bool ActorStateComponent::IsWithinActivationDistance() const {
  return MaxActivationDistance <= 0.0f || GetViewerDistance2D() < MaxActivationDistance;
}

bool ActorStateComponent::IsFacingViewer() const {
  bool found = false;
  const Transform view = ViewerViewPoint(found);
  if (!found) return false;
  const Vector3 d = UnitOrZero(view.GetLocation(), GetWorldLocation());
  const Actor* owner = OwningCharacter.Get();
  const Vector3 ownerForward = owner && owner->GetRootComponent() ? owner->GetForwardVector() : Vector3(1.0f, 0.0f, 0.0f);
  // Owner, view and component are tested in turn against d, the way from the view point to the
  // component. The threshold of 0 refuses a component exactly sideways of the owner, and also one
  // at the view point itself, for which d is zero.
  if (Vector3::Dot(ownerForward, d) <= kOwnerFacingThreshold) return false;
  // With the default tolerance of 0.1 the dot product must exceed 0.9, a cone of about 26 degrees
  // around the view direction.
  if (Vector3::Dot(view.GetRotation().GetForwardVector(), d) <= 1.0f - ConeTolerance) return false;
  // d points away from the viewer, so a component that looks back at the viewer gives a negative
  // product: with FacingLimit 0.6, -0.8 passes while -0.6 and 0.3 do not.
  if (OrientedUse && Vector3::Dot(GetForwardVector(), d) >= -FacingLimit) return false;
  return true;
}

bool ActorStateComponent::CanActivateNow() const {
  bool found = false;
  const Transform view = ViewerViewPoint(found);
  if (MaxViewDistance > 0.0f && found && (GetWorldLocation() - view.GetLocation()).Length() >= MaxViewDistance) return false;
  if (LocalPlayerControl* control = LocalOf(LocalControl); control && !IsControlFollowingOwnCharacter(control)) return false;
  if (IsPlayerControlled(GetOwnerActor())) return false;
  if (!IsInReach()) return false;
  return CanBeUsedBy(OwningCharacter.Get());
}

bool ActorStateComponent::CanBeUsedBy(Actor* character) const {
  if (!character || !IsGameCharacterObject(character)) return false;
  if (IsGameCharacterDisabled(character) && !ForcedUsable) return false;
  if (IsUserHeldOrPoseLocked(character)) return false;
  if (!IsWithinActivationDistance()) return false;
  // A class list that is not empty decides alone: UsableTest and UserMayUseObjects are asked only
  // when it is empty. Null entries are skipped, so a list of nothing but nulls refuses every
  // character.
  if (UserClasses.Num() > 0) {
    for (ClassRecord* cls : UserClasses)
      if (cls && ClassDerivesFrom(character->GetClass(), cls)) return true;
    return false;
  }
  const bool own = UserMayUseObjects(character);
  if (!UsableTest.IsBound()) return own;
  // The test answers one byte: bit 0 set when it handled the question, bit 1 its answer.
  const uint8_t answer = CallFunctionByName<uint8_t>(UsableTest.object.Get(), UsableTest.functionName, static_cast<ObjectBase*>(character));
  const bool handled = (answer & 1) != 0;
  const bool value = (answer & 2) != 0;
  // An answer of 3 means usable and 1 not usable, whatever UserMayUseObjects says; an unhandled 2
  // leaves the choice to it, and 0 refuses.
  return handled ? value : (value && own);
}

// Scores the listed components by the cosine between the view direction and the way to each, and
// returns the highest one let through by the test in the loop; null without a viewer, a list or
// such an entry.
ActorStateComponent* ActorStateComponent::FindBestNearby() {
  bool found = false;
  const Transform view = ViewerViewPoint(found);
  if (!found) return nullptr;
  DynamicArray<WeakObjectPtr<ObjectBase>>* list = GetControlReadyEntryList(LocalOf(LocalControl));
  if (!list) return nullptr;
  const Vector3 direction = view.GetRotation().GetForwardVector();
  ActorStateComponent* best = nullptr;
  float bestValue = kBestStart;
  // Walking backwards allows removal on the way: with four entries and a gone one at index 2, only
  // index 3, already scored, moves down, and the walk goes on at 1.
  for (int32_t i = list->Num() - 1; i >= 0; --i) {
    auto* entry = CastObject<ActorStateComponent>((*list)[i].Get());
    if (!entry) {
      // A gone entry leaves the list at once; the ones behind it close up.
      list->RemoveAt(i);
      continue;
    }
    const float s = Vector3::Dot(UnitOrZero(view.GetLocation(), entry->GetWorldLocation()), direction);
    // The comparison is strict, so of two equal scores the one nearer the list's end, met first,
    // wins. It stands before CanBeUsedBy to spare that longer test, which may call a script
    // function.
    if (s > bestValue && (AlwaysActive || entry->CanBeUsedBy(OwningCharacter.Get()))) {
      best = entry;
      bestValue = s;
    }
  }
  return best;
}

// --- Activation and release

void ActorStateComponent::Activate() {
  // The tick sets UsableState, so this succeeds only if the component was the best nearby entry
  // and passed SelectionTest at that time; a repeat before Release is ignored.
  if (Activated || !UsableState || !ActivationOption) return;
  if (const HeldObjectComponent* holder = GetUserHolder(OwningCharacter.Get()); holder && holder->HasPendingTarget) return;
  if (MaxActivationDistance > 0.0f && !(GetViewerDistance2D() < MaxActivationDistance)) return;
  // Set before the broadcast, so a handler that calls Activate again is turned back instead of
  // recursing. ApplyActivatedState gets 1 with the default StaysActivated and 0 without it.
  Activated = true;
  if (ForwardsOnActivate) ApplyActivatedState(StaysActivated ? 1 : 0);
  ObjectBase* self = this;
  BroadcastNamedBindings(ComponentActivatedHandlers, &self);
  SetUserContactCooldown(OwningCharacter.Get(), 2.0f);
}

void ActorStateComponent::Release() {
  if (!Activated) return;
  Activated = false;
  ObjectBase* self = this;
  BroadcastNamedBindings(ComponentReleasedHandlers, &self);
  if (!StaysActivated) RefreshComponentFlag();
}

// --- Label and flag

void ActorStateComponent::SetComponentLabelText(const DisplayText& text) {
  // Stored on the component first, so the text is kept while there is no label widget; the tick
  // passes it on again at the next selection.
  ComponentLabelText = text;
  if (auto* widget = CastObject<ActorLabelWidget>(LabelWidget.Get())) {
    widget->LabelText = text;
    widget->TextChanged = true;
    widget->RefreshLabelText();
  }
}

void ActorStateComponent::AttachToLabelWidget(ObjectBase* image) {
  if (!image) return;
  if (auto* widget = CastObject<ActorLabelWidget>(LabelWidget.Get())) widget->ShowObjectImage(image);
}

void ActorStateComponent::SetLabelMarker(bool shown) {
  auto* widget = CastObject<ActorLabelWidget>(LabelWidget.Get());
  CodedImageWidget* marker = widget ? widget->GetMarker() : nullptr;
  if (!marker) return;
  if (marker->KeyShown != shown) marker->KeyShown = shown;
  if (shown) marker->ApplyImageSet(GetSessionOption3(GetProgramSession()));
}

void ActorStateComponent::SetComponentActive(bool active) {
  Active = active;
  if (!active) {
    RemoveFromNearbyList();
    return;
  }
  AddToNearbyList();  // nothing when NotListed
  // A copy is passed because SetComponentLabelText assigns to ComponentLabelText, and its
  // reference parameter would otherwise refer to the very field being assigned.
  const DisplayText text = ComponentLabelText;
  SetComponentLabelText(text);
  ApplyActivatedState(1);
  SetStateA(true);
  SetStateB(true);
}

void ActorStateComponent::SetComponentInputEnabled(bool enable) {
  if (!InputAllowed) return;
  if (!enable) {
    if (InputComponent* input = InputPart.Get()) {
      // Popped before it is destroyed, so the control does not keep an input part that is gone.
      if (PlayerControl* control = LocalControl.Get()) control->PopInputComponent(input);
      input->DestroyComponent(false);
    }
    InputPart = nullptr;
    return;
  }
  if (InputPart) return;
  Actor* owner = GetOwnerActor();
  if (!owner) return;
  auto* input = owner->CreateComponent<InputComponent>(NameValue("StateInput"));
  input->RegisterComponent();
  InputPart = input;
  InputActionBinding* pressed = input->BindActionForObject(NameValue(kInputPressAction), InputEvent::Pressed, this,
                                                           [this] { OnInputPressed(); });
  // Clearing the consume flag lets the same key press go on to other input components below this
  // one on the stack.
  if (pressed) pressed->flags &= ~InputBindingFlag::kConsumeInput;
  InputActionBinding* released = input->BindActionForObject(NameValue(kInputReleaseAction), InputEvent::Released, this,
                                                            [this] { OnInputReleased(); });
  if (released) released->flags &= ~InputBindingFlag::kConsumeInput;
  World* world = owner->GetWorld();
  if (PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr) control->PushInputComponent(input);
}

void ActorStateComponent::SetComponentSelected(bool selected) {
  WorldWidgetPart* visual = LabelPart.Get();
  if (selected && visual) {
    // A shown label shows at once, at full alpha (a label faded out before would stay unseen).
    if (!visual->IsHiddenInGame()) {
      visual->SetFlagModeA(true, 1);
      if (Widget* widget = visual->GetWidget()) widget->SetRenderOpacity(1.0f);
      // Stops a running fade-out, whose next step would otherwise lower the alpha again.
      LabelFade.Active = false;
      Selected = true;
      return;
    }
    visual->SetFlagModeA(false, 1);
  }
  Selected = selected;
  const Widget* widget = visual ? visual->GetWidget() : nullptr;
  LabelFade.Start(widget ? widget->GetRenderOpacity() : (selected ? 0.0f : 1.0f), selected ? 1.0f : 0.0f,
                  kSelectionFadeSeconds);
  if (visual) visual->SetRelativeScale(LabelScale);
}

void ActorStateComponent::ApplyLabelFade(float value) {
  WorldWidgetPart* visual = LabelPart.Get();
  if (!visual) return;
  if (Widget* widget = visual->GetWidget()) {
    LinearColour colour = widget->GetColour();
    colour.A = value;
    widget->SetColour(colour);
  }
  // Applies to a fade-out only: while Selected is set, an alpha of 0 is just the start of a
  // fade-in, and the label must stay.
  if (!Selected && value <= 0.0f) visual->SetFlagModeA(false, 1);
}

void ActorStateComponent::SetComponentFlagBits(bool on) {
  FlagState = on;
  renderMarkedA = on;
  renderMarkedB = on;
  // Switching the flag on also ends an activation, without raising the released event; switching
  // it off leaves Activated alone.
  if (on) Activated = false;
}

void ActorStateComponent::RefreshComponentFlag() {
  Activated = false;
  Actor* owner = OwningCharacter.Get();
  if (!owner) return;
  Reachable = CanActivateNow();
  if (IsGameCharacterDisabled(owner) && !ForcedUsable) Reachable = false;
  if (NotListed || !Reachable) return;
  const HeldObjectComponent* holder = GetUserHolder(owner);
  // The flag goes off while the character holds the very actor this component belongs to, so an
  // object in the hand is not marked.
  const bool holdsOwnActor = holder && holder->Held.Get() && static_cast<Actor*>(holder->Held.Get()) == GetOwnerActor();
  SetComponentFlagBits(!holdsOwnActor);
}

bool ActorStateComponent::IsLabelFading() const {
  const WorldWidgetPart* part = LabelPart.Get();
  const Widget* widget = part ? part->GetWidget() : nullptr;
  if (!widget) return false;
  const float opacity = widget->GetRenderOpacity();
  return opacity != 0.0f && opacity != 1.0f;
}

bool ActorStateComponent::ShouldBeSelected() const {
  Actor* character = OwningCharacter.Get();
  if (!character) return false;
  // A character whose motion blocks it, or that is hidden, sees nothing selected.
  if (GetUserMotionFlag(character) || character->IsHidden()) return false;
  // Two ways lead to selection, and both need FlagState: being set active while the user is not
  // busy, which skips the view tests, or being reachable and passing SelectionTest.
  const bool byActivity = Active && FlagState && !IsUserBusy(character);
  const bool byTest = Reachable && SelectionTest() && FlagState;
  if (!byActivity && !byTest) return false;
  // The tick stores the best nearby component before it asks this, so the comparison uses the
  // present choice and not that of the tick before.
  return OwnerOnly || GetUserCurrentComponent(character) == this;
}

void ActorStateComponent::UpdatePointerPrompt(float deltaSeconds) {
  if (!PromptEnabled || !ModuleRegistry::Instance().IsLoaded(NameValue(kPromptModule))) return;
  if (GetSessionOption8(GetProgramSession()) <= 0) return;
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  PlayerInput* input = control ? control->GetPlayerInput() : nullptr;
  float pointerX = 0.0f, pointerY = 0.0f;
  if (!input || !input->HasPointer() || !input->GetPointerPosition(pointerX, pointerY)) return;
  const Actor* owner = GetOwnerActor();
  const PlacedComponent* root = owner ? owner->GetRootComponent() : nullptr;
  const Vector3 location = root ? root->GetWorldLocation() : Vector3{};
  // A point behind the view is as far from the pointer as can be.
  Vector2 screen;
  const bool projected = control->ProjectWorldToScreen(location, screen);
  const float dx = screen.x - pointerX, dy = screen.y - pointerY;
  const float distance = projected ? std::sqrt(dx * dx + dy * dy) : kNoViewerDistance;
  float radius = kPromptFixedRadius;
  Actor* character = OwningCharacter.Get();
  if (character) {
    auto* pawn = CastObject<Pawn>(character);
    auto* view = pawn ? CastObject<PlayerControl>(pawn->GetController()) : nullptr;
    if (!view) view = control;
    int32_t width = 0, height = 0;
    view->ScreenSize(width, height);
    // A viewport 1080 pixels high gives a radius of 54: hovering starts within 54 pixels and ends
    // beyond 81. Without a character the fixed radius gives 40 and 60.
    radius = static_cast<float>(height) * kPromptRadiusShare;
  }
  // Between the two circles nothing changes, which keeps a pointer trembling on the edge from
  // switching the hover on and off. With ticks of 0.25 seconds inside, the second reaches 0.5,
  // which does not yet exceed the hover time, and the third tells the hover.
  if (distance <= radius * kHoverInner) {
    HoverTime += deltaSeconds;
    // Our choice: the hover is told once, when the rest first exceeds the hover time.
    if (HoverTime > kHoverSeconds && !Hovered) {
      Hovered = true;
      OnPointerHover();
    }
  }
  if (Hovered && distance > radius * kHoverOuter) {
    Hovered = false;
    HoverTime = 0.0f;
    if (character) OnPointerUnhover();
  }
}

void ActorStateComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  UpdatePointerPrompt(deltaSeconds);
  // The best of the nearby components for the owning character's view is its current one.
  Actor* character = OwningCharacter.Get();
  ActorStateComponent* best = character ? FindBestNearby() : nullptr;
  if (character) SetUserCurrentComponent(character, best);
  // It may be activated while it is reachable, passes its own test and is the best nearby.
  UsableState = Reachable && best == this && SelectionTest();
  // Catches up when InitWidget gave no widget at the start of play; the label calls have nothing
  // to work on until this is set.
  if (!LabelWidget) {
    if (WorldWidgetPart* part = LabelPart.Get())
      if (auto* widget = CastObject<ActorLabelWidget>(part->GetWidget())) LabelWidget = widget;
  }
  const bool shouldSelect = ShouldBeSelected();
  // Hiding is settled before the selection, because SetComponentSelected reads it: a label
  // unhidden here shows at full alpha at once instead of fading in.
  if (WorldWidgetPart* part = LabelPart.Get()) part->SetHiddenInGame(!shouldSelect);
  if (shouldSelect && !Selected) {
    const DisplayText text = ComponentLabelText;
    SetComponentLabelText(text);
    SetComponentSelected(true);
    SetStateB(true);
  } else if (!shouldSelect && Selected) {
    SetComponentSelected(false);
    SetStateB(false);
  }
  float alpha = 0.0f;
  if (LabelFade.Step(deltaSeconds, alpha)) ApplyLabelFade(alpha);
}

Actor* GetActorComponentOwner(ObjectBase* actor) {
  auto* game = CastObject<GameActorBase>(actor);
  ActorStateComponent* component = game ? game->GetStateComponent() : nullptr;
  return component ? component->OwningCharacter.Get() : nullptr;
}

// The strings are the names under which the members and functions are described. OnStartPlay binds
// OnControlledCharacterChanged by name, so that entry and the name in the binding have to change
// together.
GW_DESCRIBE_CLASS(ActorStateComponent, d) {
  d.Member("ComponentName", &ActorStateComponent::ComponentName)
      .Member("ReachFactor", &ActorStateComponent::ReachFactor)
      .Member("ConeTolerance", &ActorStateComponent::ConeTolerance)
      .Member("LabelOffset", &ActorStateComponent::LabelOffset)
      .Member("OrientedUse", &ActorStateComponent::OrientedUse)
      .Member("FacingLimit", &ActorStateComponent::FacingLimit)
      .Member("MaxViewDistance", &ActorStateComponent::MaxViewDistance)
      .Member("LabelScale", &ActorStateComponent::LabelScale)
      .Member("MaxActivationDistance", &ActorStateComponent::MaxActivationDistance)
      .Member("StaysActivated", &ActorStateComponent::StaysActivated)
      .Member("NotListed", &ActorStateComponent::NotListed)
      .Member("ForwardsOnActivate", &ActorStateComponent::ForwardsOnActivate)
      .Member("ForcedUsable", &ActorStateComponent::ForcedUsable)
      .Member("AlwaysActive", &ActorStateComponent::AlwaysActive)
      .Member("FlagState", &ActorStateComponent::FlagState)
      .Member("InputAllowed", &ActorStateComponent::InputAllowed)
      .Member("LabelWidgetClass", &ActorStateComponent::LabelWidgetClass)
      .Member("PromptEnabled", &ActorStateComponent::PromptEnabled)
      .Member("OwnerOnly", &ActorStateComponent::OwnerOnly)
      .Function("SetComponentActive", &ActorStateComponent::SetComponentActive, {"Active"})
      .Function("SetComponentInputEnabled", &ActorStateComponent::SetComponentInputEnabled, {"Enable"})
      .Function("SetComponentSelected", &ActorStateComponent::SetComponentSelected, {"Selected"})
      .Function("SetLabelMarker", &ActorStateComponent::SetLabelMarker, {"Shown"})
      .Function("AttachToLabelWidget", &ActorStateComponent::AttachToLabelWidget, {"Image"})
      .Function("GetComponentStateByte", &ActorStateComponent::GetComponentStateByte)
      .Function("RefreshComponentFlag", &ActorStateComponent::RefreshComponentFlag)
      .Function("Activate", &ActorStateComponent::Activate)
      .Function("Release", &ActorStateComponent::Release)
      .Function("OnControlledCharacterChanged", &ActorStateComponent::OnControlledCharacterChanged, {"Character"});
  // The four events are raised by the base versions of the OnInput and OnPointer virtuals, so an
  // override has to call its base to keep them.
  d.Event(ActorStateComponent::InputPressedEvent).Event(ActorStateComponent::InputReleasedEvent);
  d.Event(ActorStateComponent::PointerHoverEvent).Event(ActorStateComponent::PointerUnhoverEvent);
}
