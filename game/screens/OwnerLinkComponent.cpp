/*
 * Target stays null until play starts; the owner is stored after the base step.
 */
#include "game/screens/OwnerLinkComponent.h"

#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"

void OwnerLinkComponent::OnStartPlay() {
  ActorComponent::OnStartPlay();
  Target = GetOwnerActor();
}

GW_DESCRIBE_CLASS(OwnerLinkComponent, d) { d.Member("Target", &OwnerLinkComponent::Target); }
