/*
 * Runs a struggle between two characters as a meter that drains until it reaches one of its ends.
 * StartCharacterPairLink creates the link actor, hands it the player's input and announces state
 * 1. Once the state is 2, Tick calls RunStep at intervals; it applies the decay, adds what the
 * player earns and finishes with state 3 for a full meter or 4 for an empty one. State changes are
 * broadcast to both characters and their animation logic. The free functions find the link through
 * one weak reference, which must be cleared whenever a link goes away.
 */
#include "game/characters/CharacterPairLink.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PairLinkPrompt.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GlobalAcceptFilter.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/DamageEvent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {

// The one link of the process.
WeakObjectRef gLink;

// The link's acceptance test, the global filter's verdict while a link resolves.
bool LinkAccepts(const ObjectBase* object) {
  // Looks the link up on each call, so once it is gone the filter accepts nothing instead of using
  // a dead pointer.
  CharacterPairLink* link = GetCharacterPairLink();
  return link && link->IsMember(object);
}

void ShowMeterOn(GameCharacter* character, float meter) {
  // Either side can be missing: a link may start without a second character, and state 5 clears
  // both.
  if (character) character->ShowPairLinkMeter(meter);
}

// The main in-game widget while the link's world has a screen overlay (never made for the link).
Widget* PromptWidget(CharacterPairLink* link) {
  return GetPlayerScreenOverlay(link) ? GetPlayerMainWidget(link, false) : nullptr;
}

}  // namespace

GW_DESCRIBE_CLASS(CharacterPairLink, d) {
  d.Member("Paused", &CharacterPairLink::Paused)
      .Member("State", &CharacterPairLink::State)
      .Member("Gain", &CharacterPairLink::Gain)
      .Member("DecayRate", &CharacterPairLink::DecayRate)
      .Member("PlayerMode", &CharacterPairLink::PlayerMode)
      .Member("Stage", &CharacterPairLink::Stage)
      .Member("Meter", &CharacterPairLink::Meter);
  d.Function("StartCharacterPairLink", &StartCharacterPairLink, {"First", "Second"})
      .Function("SetCharacterPairLinkState", &SetCharacterPairLinkState, {"State"})
      .Function("IsCharacterPairLinkActive", &IsCharacterPairLinkActive)
      .Function("GetCharacterPairLinkStatus", &GetCharacterPairLinkStatus, {"Status"})
      .Function("EndCharacterPairLink", &EndCharacterPairLink)
      .Function("GetCharacterPairLink", &GetCharacterPairLink)
      .Function("SetCharacterPairLinkPaused", &SetCharacterPairLinkPaused, {"Paused"})
      .Function("GetPairedCharacter", &GetPairedCharacter, {"Link", "Second"})
      .Function("IsCharacterPairLinkMember", &IsCharacterPairLinkMember, {"Link", "Character"});
}

CharacterPairLink::CharacterPairLink() {
  // No shape of its own: nothing of the link collides.
  primaryTick.canEverTick = true;
}

NameValue CharacterPairLink::PairLinkStateChangedName() { return GameCharacter::PairLinkStateChanged.Name(); }
NameValue CharacterPairLink::StruggleAxisName() { return NameValue("MoveRight"); }
NameValue CharacterPairLink::StruggleActionName() { return NameValue("Jump"); }
// Any index other than 0 gives the second key; RunStep asks for 0 and 1.
NameValue CharacterPairLink::BonusKeyName(int32_t index) {
  return index == 0 ? NameValue("GamepadFaceBottom") : NameValue("GamepadFaceRight");
}

bool CharacterPairLink::IsMember(const ObjectBase* object) const {
  // An empty First or Second also yields null, so without this test a null object would count as a
  // member.
  if (!object) return false;
  return First.Get() == object || Second.Get() == object;
}

void CharacterPairLink::TellHandlers(uint8_t state) {
  struct {
    uint8_t state;
  } parameters{state};
  BroadcastNamedBindings(Handlers, &parameters);
}

// Sends no state itself and empties the bindings, so a caller that wants a last state heard must
// tell the handlers first. The global reference is cleared before Destroy, and only if it still
// points here, so a newer link is left alone.
void CharacterPairLink::TearDown() {
  World* world = GetWorld();
  if (PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr) control->DisableInputFor(this);
  Handlers.Entries().Empty();
  if (gLink.Get() == this) gLink.Reset();
  Destroy();
}

void CharacterPairLink::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // Outside state 2 or while paused the countdown stands still too, so a resumed link continues
  // the step it was in.
  if (Paused || State != 2) return;
  // At most one step runs per frame. RunStep sets the countdown afresh instead of adding to it, so
  // time overshot by a long frame is dropped, not caught up.
  if (StepCountdown <= 0.0f) RunStep();
  StepCountdown -= deltaSeconds;
}

void CharacterPairLink::RunStep() {
  using namespace PairLinkTuning;
  // The rate grows before it is used, so the drain changes with each step: after three steps it is
  // the starting rate plus three increments.
  DecayRate += DecayIncrement;
  StepCountdown = StepSeconds;
  Meter -= DecayRate * DecayFactor;
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  InputComponent* input = Input.Get();
  if (PlayerMode) {
    // The axis is sampled once per step, and only a change of sign between two samples earns
    // anything. Going from -1 to 1 gives a product of -1 and counts as a full reversal; -1, 0, 1
    // gives 0 twice and earns nothing.
    const float a = input ? input->GetAxisValue(StruggleAxisName()) : 0.0f;
    const bool alternative = GetHubInputDeviceFlag(this);
    if (a * LastAxisValue < 0.0f)
      Meter += std::fabs(a) * Gain * StepSeconds * (alternative ? ReversalFactorAlternative : ReversalFactor);
    if (control) SetStatusPromptMode(PromptWidget(this), true, alternative);
    // With the alternative device, holding either key pays on every step, with no reversal needed.
    if (alternative && control &&
        (control->TestKeyStateHeld(BonusKeyName(0)) || control->TestKeyStateHeld(BonusKeyName(1))))
      Meter += Gain * KeyBonus;
    LastAxisValue = a;
  }
  const int32_t band = Meter < BandLow ? 0 : (Meter < BandHigh ? 1 : 2);
  // The display is started again only when the band changes. The meter is not clamped yet, and one
  // that has reached the maximum is left out because the link finishes in this same step.
  if (band != Stage && Meter < MeterMax) {
    BandDisplay = Meter;
    GameScriptLibrary::SetObjectEntryFor(this, BandDisplay, Meter, BandDisplayValues[band],
                                         static_cast<int32_t>(BandTweenEasing), 0, nullptr);
    Stage = band;
  }
  // Brings an overshoot back to the exact end, so the characters are never shown a value outside 0
  // to MeterMax.
  Meter = std::clamp(Meter, 0.0f, MeterMax);
  if (PlayerMode && Meter > 0.0f && Meter < MeterMax) SetStatusChildProgress(PromptWidget(this), Meter);
  ShowMeterOn(Second.Get(), Meter);
  ShowMeterOn(First.Get(), Meter);
  GameCharacter* first = First.Get();
  if (Meter >= MeterMax || Meter <= 0.0f) {
    if (first) first->PairedInLink = false;
    // Ticking stops before the final state is announced, so no further step follows. The link
    // itself stays until state 5 or 6, EndCharacterPairLink or a new start tears it down.
    SetTickEnabled(false);
    SetCharacterPairLinkState(Meter >= MeterMax ? 3 : 4);
  }
  if (first && world) first->LastLinkTime = world->GetTimeSeconds();
}

CharacterPairLink* GetCharacterPairLink() { return gLink.GetAs<CharacterPairLink>(); }

// Needs a first character; the second may be null. The order matters: an old link goes before the
// new one is created, and the bindings are complete before state 1 is sent.
void StartCharacterPairLink(GameCharacter* first, GameCharacter* second) {
  using namespace PairLinkTuning;
  if (!first) return;
  // The reference the AI also will not act past (script's object on the character).
  if (first->IsDisabled && first->ScriptObjectRef && second && CastObject<PlayerCharacterAlt>(second)) {
    // Refused before the old link is touched, so a link already running carries on.
    second->ReactToPairLink(RefusedReaction);
    return;
  }
  World* world = first->GetWorld();
  // A second start ends the link that holds the player's input first, so it never keeps it.
  if (CharacterPairLink* old = GetCharacterPairLink()) old->TearDown();
  auto* link = world ? world->CreateActor<CharacterPairLink>(first->GetTransform()) : nullptr;
  if (!link) {
    gLink.Reset();
    return;
  }
  // Set before the filter is installed, because LinkAccepts finds its members through this
  // reference.
  gLink.Set(link);
  SetGlobalAcceptFilter(&LinkAccepts);
  if (auto* main = CastObject<PlayerCharacterMain>(first)) main->PrepareForPairLink();
  first->PairedInLink = true;
  first->BeginPairLink(second);
  PlayerControl* control = world->GetFirstLocalPlayerControl();
  InputComponent* input = nullptr;
  if (control) {
    // Input moves from the first character to the link. Without a local player the input stays
    // null, and the later input steps, here and in RunStep, are skipped.
    control->DisableInputFor(first);
    input = control->EnableInputFor(link);
  }
  link->First = first;
  link->Second = second;
  link->Input = input;
  if (input) {
    input->BindAxis(CharacterPairLink::StruggleAxisName());
    // The link's input stands over everything below it: while seized, nothing else the player
    // drives hears the player's input.
    input->blockInput = true;
  }
  const NameValue handler = CharacterPairLink::PairLinkStateChangedName();
  AddUniqueDynamicBinding(link->Handlers, first, handler);
  AddUniqueDynamicBinding(link->Handlers, second, handler);
  // The animation logics are bound beside their characters, so both hear each state under the same
  // handler name.
  if (CharacterAnimationLogic* logic = GetAnimationLogic(first)) AddUniqueDynamicBinding(link->Handlers, logic, handler);
  if (CharacterAnimationLogic* logic = second ? GetAnimationLogic(second) : nullptr)
    AddUniqueDynamicBinding(link->Handlers, logic, handler);
  if (IsObjectUsable(link)) {
    link->State = 1;
    link->TellHandlers(1);
  }
  // The struggle action is taken by the link (consumed) so the seized player's own jump does
  // not run meanwhile.
  if (input)
    if (InputActionBinding* action = input->BindActionForObject(CharacterPairLink::StruggleActionName(),
                                                                InputEvent::Pressed, link, [] {}))
      action->flags |= InputBindingFlag::kConsumeInput;
  // These starting values come after state 1 was announced, so a handler of that first call does
  // not see them yet.
  link->Gain = 1.0f;
  link->Stage = 1;
  link->Meter = 0.5f;
  // Read before the growth below, so this pairing uses the present factor and the next one with
  // the same second character uses it times PairingGrowth. A missing second counts as 1.
  const float factor = second ? second->PairLinkFactor : 1.0f;
  link->DecayRate = factor * DecayScale;
  // One of three conditions is enough: save flag 5 with a second character, a disabled first, or a
  // second who is the active main player.
  link->PlayerMode = (second && GetSaveFlag(second, 5)) || first->IsDisabled || IsPlayerMainActive(second);
  if (second) {
    second->PairLinkFactor *= PairingGrowth;
    ++second->PairLinkCount;
  }
  // Outside player mode RunStep adds nothing to the meter, so the decay alone decides how long the
  // link lasts.
  if (!link->PlayerMode) link->DecayRate *= PairingGrowth;
  first->ShowPairLinkMeter(link->Meter);
  if (second) second->ShowPairLinkMeter(link->Meter);
  first->RemoveOrClearAttachedList(nullptr);
  if (second) second->RemoveOrClearAttachedList(nullptr);
  if (world) first->LastLinkTime = world->GetTimeSeconds();
}

// Does nothing without a link. States 3, 4 and 5 put the prompt away, but only 5 and 6 tear the
// link down.
void SetCharacterPairLinkState(uint8_t state) {
  CharacterPairLink* link = GetCharacterPairLink();
  if (!link) return;
  // Stored first, so a handler that asks for the state gets the one it is being told about.
  link->State = state;
  link->TellHandlers(state);
  if (state == 2 && link->PlayerMode) SetStatusChildVisibility(PromptWidget(link), true);
  if (state >= 3 && state <= 5) {
    Widget* widget = PromptWidget(link);
    SetStatusChildVisibility(widget, false);
    SetStatusPromptMode(widget, false, true);
  }
  if (state == 5) {
    ShowMeterOn(link->First.Get(), PairLinkTuning::CancelledMeterDisplay);
    ShowMeterOn(link->Second.Get(), PairLinkTuning::CancelledMeterDisplay);
    // Cleared only after the meters above were shown, which still needs both characters.
    link->First = nullptr;
    link->Second = nullptr;
    link->TearDown();
  } else if (state == 6) {
    link->TearDown();
  }
}

bool IsCharacterPairLinkActive() {
  CharacterPairLink* link = GetCharacterPairLink();
  // States 3 and 4 still count as active: the struggle is decided, but the link exists.
  return link && link->State != 0 && link->State != 6;
}

// Returns the same value it writes to out: 0 without a link, otherwise 1 to 3. The second
// character is tested first, so 3 wins even when the first character is disabled.
uint8_t GetCharacterPairLinkStatus(uint8_t& out) {
  CharacterPairLink* link = GetCharacterPairLink();
  uint8_t status = 0;
  if (link) {
    if (IsPlayerMainActive(link->Second.Get()))
      status = 3;
    else if (IsGameCharacterDisabled(link->First.Get()))
      status = 2;
    else
      status = 1;
  }
  out = status;
  return status;
}

// Hits the second character, then the first, with lethal damage, and afterwards closes the link
// with state 0 if it is still there.
void EndCharacterPairLink() {
  CharacterPairLink* link = GetCharacterPairLink();
  if (!link) return;
  DamageEvent event;
  event.damageTypeClass = LethalDamageType::StaticClass();
  for (GameCharacter* character : {link->Second.Get(), link->First.Get()}) {
    if (!character) continue;
    // Cleared before the hit, so whatever the damage sets off already finds the character
    // unpaired.
    character->PairedInLink = false;
    character->TakeDamage(PairLinkTuning::EndDamage, event, nullptr, link);
  }
  // The hits may have ended the link already (a character's death runs script).
  link = GetCharacterPairLink();
  if (!link) return;
  link->State = 0;
  // Must come before TearDown, which empties the bindings this call goes through.
  link->TellHandlers(0);
  link->TearDown();
}

void SetCharacterPairLinkPaused(bool paused) {
  if (CharacterPairLink* link = GetCharacterPairLink()) link->Paused = paused ? 1 : 0;
}

GameCharacter* GetPairedCharacter(CharacterPairLink* link, bool second) {
  if (!link) return nullptr;
  return second ? link->Second.Get() : link->First.Get();
}

bool IsCharacterPairLinkMember(CharacterPairLink* link, const ObjectBase* character) {
  return link && link->IsMember(character);
}

void CharacterPairLink::OnEndPlay(EndPlayReason reason) {
  Handlers.Entries().Empty();
  // Also covers a link that ends without TearDown. The second test is for a link already being
  // destroyed, which the plain Get may no longer return.
  if (gLink.Get() == this || gLink.GetEvenIfDestroying() == this) gLink.Reset();
  Actor::OnEndPlay(reason);
}
