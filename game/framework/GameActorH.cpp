#include "game/framework/GameActorH.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(GameActorH, d) {
  d.Member("ModeByte", &GameActorH::ModeByte).Member("StageByte", &GameActorH::StageByte).Member("Counter", &GameActorH::Counter);
}
