/*
 * Adds its label to the actor's tags at start of play and can switch on its state component.
 * Activation later runs the base, sends the action record and removes one effect, in that order.
 */
#include "game/library/LabelledGameActor.h"

#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"

void LabelledGameActor::OnStartPlay() {
  Super::OnStartPlay();
  if (!Tag.IsNone() && !HasTag(Tag)) tags.Add(Tag);
  if (ComponentSwitchAtStart) {
    SwitchValue = 5.0f;
    StateComponent->SetActive(true);
  }
}

void LabelledGameActor::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<LabelledGameActor> self(this);
  Super::ActivateWithDelay(instigator);
  // The base activation may destroy this actor, so the weak pointer is tested before a member is
  // touched; the send below is followed by the same test.
  if (!self) return;
  auto* component = CastObject<ActorStateComponent>(instigator);
  if (!component) component = StateComponent;
  SendCharacterActionRecord(component->OwningCharacter.Get(), this, MessageText, ValueByte, Rotation(), Vector3(), 0, 0,
                            true);
  if (!self) return;
  for (ActorComponent* each : GetComponents())
    if (auto* effect = CastObject<EffectComponent>(each)) {
      effect->DestroyComponent(false);
      // The walk stops here because destroying a component can change the list being walked.
      break;
    }
}

GW_DESCRIBE_CLASS(LabelledGameActor, d) {
  d.Member("Tag", &LabelledGameActor::Tag)
      .Member("MessageText", &LabelledGameActor::MessageText)
      .Member("ValueByte", &LabelledGameActor::ValueByte)
      .Member("ComponentSwitchAtStart", &LabelledGameActor::ComponentSwitchAtStart);
}
