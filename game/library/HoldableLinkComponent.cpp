/*
 * Resolves the owner by a checked cast at each registration, so registering again refreshes the
 * link and another owner type clears it.
 */
#include "game/library/HoldableLinkComponent.h"

#include "game/framework/HoldableActor.h"
#include "runtime/reflect/Describe.h"

void HoldableLinkComponent::OnRegister() {
  Super::OnRegister();
  OwnerHoldable = CastObject<HoldableActor>(GetOwnerActor());
}

GW_DESCRIBE_CLASS(HoldableLinkComponent, d) { d.Member("OwnerHoldable", &HoldableLinkComponent::OwnerHoldable); }
