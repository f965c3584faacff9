#include <algorithm>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/LabelledGameActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

GW_DESCRIBE_CLASS(LabelledGameActor, d) { (void)d; }
