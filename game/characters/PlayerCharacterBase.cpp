#include "game/characters/PlayerCharacterBase.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(PlayerCharacterBase, d) {
  d.Member("Frozen", &PlayerCharacterBase::Frozen)
      .Member("CalmSpeed", &PlayerCharacterBase::CalmSpeed)
      .Member("AlertSpeed", &PlayerCharacterBase::AlertSpeed);
  d.Event(PlayerCharacterBase::AlertBegins).Event(PlayerCharacterBase::AlertEnds).Event(PlayerCharacterBase::TargetAcquired);
}
