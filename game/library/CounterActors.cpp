#include "game/library/BaseForCounterPartActor.h"
#include "game/library/CounterActorBase.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(CounterActorBase, d) { d.Member("ActiveByte", &CounterActorBase::ActiveByte); }
GW_DESCRIBE_CLASS(BaseForCounterPartActor, d) { (void)d; }
