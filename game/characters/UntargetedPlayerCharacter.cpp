#include "game/characters/UntargetedPlayerCharacter.h"

#include "game/characters/CharacterDamageTypes.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(UntargetedPlayerCharacter, d) {
  d.Member("MarkerBudget", &UntargetedPlayerCharacter::MarkerBudget)
      .Member("MarkersEnabled", &UntargetedPlayerCharacter::MarkersEnabled);
}

void UntargetedPlayerCharacter::SetOrAddMarkerBudget(float value, bool add) {
  if (!MarkersEnabled) return;
  MarkerBudget = add ? MarkerBudget + value : value;
}

float UntargetedPlayerCharacter::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController,
                                            Actor* causer) {
  (void)amount, (void)instigatorController, (void)causer;
  if (IsDamageTypeOf(event.damageTypeClass, LethalDamageType::StaticClass())) SetOrAddMarkerBudget(0.0f, false);
  return 0.0f;
}
