/*
 * Offers a use prompt to a player standing in a box and passes the key press on to scripts.
 * OnEnter records the visitor, takes the input and shows the popup; OnLeave undoes all three, and
 * OnUse raises the event only while the visitor still exists. CheckForVisitor feeds actors already
 * inside through OnEnter, so they meet the same conditions. Visitor and Prompt are weak, and each
 * use tests them first.
 */
#include "game/library/PartsActorD.h"

#include <vector>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/GameWidgetBase.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/InputBindingHelpers.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The prompt popup stays up until the visitor leaves (our choice: no timeout).
constexpr float kPromptPopupDuration = 0.0f;

// Gives null for an actor without a world, so callers test the result before using it.
PlayerControl* FirstPlayerControl(const Actor& actor) {
  World* world = actor.GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

}  // namespace

PartsActorD::PartsActorD() {
  primaryTick.canEverTick = false;
  PromptText = MakeKeyedText(WideText(kPromptZoneText));
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kPromptExtent, kPromptExtent, kPromptHalfHeight));
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  AddWeakMember(Volume->onBeginOverlap, this, &PartsActorD::OnEnter);
  AddWeakMember(Volume->onEndOverlap, this, &PartsActorD::OnLeave);
}

void PartsActorD::TakePlayerInput(bool take) {
  PlayerControl* control = FirstPlayerControl(*this);
  if (!control) return;
  if (take)
    control->EnableInputFor(this);
  else
    control->DisableInputFor(this);
}

void PartsActorD::OnStartPlay() {
  Actor::OnStartPlay();
  // The binding lives on the zone's own input component: it answers only while the zone holds
  // the player's input, and it consumes what it answers.
  if (PlayerControl* control = FirstPlayerControl(*this)) {
    // EnableInputFor returns the component to bind on, so input is taken for a moment just to get
    // it. Without the DisableInputFor below, the zone would hold the player's input from the start
    // of play.
    BindActionToMemberFunction(control->EnableInputFor(this), NameValue("Interact"), InputEvent::Pressed, this,
                               &PartsActorD::OnUse);
    control->DisableInputFor(this);
  }
}

void PartsActorD::StartVisitorCheck(float delay) {
  // The timer does not repeat: if the check finds nobody, another one needs a new call of
  // StartVisitorCheck.
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(VisitorCheckTimer, TimerCallable::Weak(this, &PartsActorD::CheckForVisitor), delay, false);
}

void PartsActorD::CheckForVisitor() {
  // A visitor already present keeps its place, and its popup is not rebuilt.
  if (Visitor || !Volume) return;
  std::vector<Actor*> inside;
  Volume->GetOverlappingActors(inside);
  for (Actor* actor : inside) {
    // OnEnter reports nothing back, so the loop sees success by Visitor being set. The first actor
    // that qualifies wins.
    OnEnter(Volume, actor, nullptr);
    if (Visitor) return;
  }
}

void PartsActorD::OnEndPlay(EndPlayReason reason) {
  ShowPrompt(false);
  Actor::OnEndPlay(reason);
}

void PartsActorD::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!IsPlayerControlled(other) || !IsPlayerMainActive(other)) return;
  Visitor = other;
  TakePlayerInput(true);
  ShowPrompt(true);
}

void PartsActorD::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) {
  // Leaving does not ask for IsPlayerMainActive, so a visitor that stopped being the active main
  // character inside the box still gives up the input and the popup.
  if (!IsPlayerControlled(other)) return;
  TakePlayerInput(false);
  Visitor = nullptr;
  if (Prompt) {
    ClearScreenReferencesTo(this, Prompt.Get());
    Prompt->RemoveWidgetFromParent();
    Prompt = nullptr;
  }
}

void PartsActorD::ShowPrompt(bool show) {
  // The old popup goes first even when a new one is wanted, so repeated calls cannot leave two of
  // them up.
  if (GameWidgetBase* current = Prompt.Get()) {
    ClearScreenReferencesTo(this, current);
    current->RemoveWidgetFromParent();
  }
  Prompt = nullptr;
  if (!show) return;
  DynamicArray<WideText> lines;
  lines.Add(PromptText.GetText());
  // Held weakly, so a popup destroyed elsewhere reads as null here and is skipped by the later
  // clean-up.
  Prompt = GameScriptLibrary::ShowPopupIfAllowed(this, std::move(lines), kPromptPopupDuration, 0, 0.0f, 0, 0);
}

void PartsActorD::OnUse() {
  if (Actor* visitor = Visitor.Get()) OnPromptUsed.Raise(this, visitor);
}

GW_DESCRIBE_CLASS(PartsActorD, d) {
  d.Member("PromptDelay", &PartsActorD::PromptDelay).Member("PromptText", &PartsActorD::PromptText);
  d.Event(PartsActorD::OnPromptUsed);
}
