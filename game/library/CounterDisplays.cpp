#include <algorithm>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/DualCounterItem.h"
#include "game/library/LabelledGameActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

void RefreshRulesEffects(Actor* item) {
  World* world = item->GetWorld();
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr) RefreshEffects(rules);
}

}  // namespace

void DualCounterItem::AddToFirstCounter(int32_t amount) {
  const int32_t next = std::clamp(FirstCounter + amount, 0, std::max(FirstMax, 0));
  if (next == FirstCounter) return;
  FirstCounter = next;
  ++ChangeEvents;
  RefreshRulesEffects(this);
}

void DualCounterItem::AddToSecondCounter(int32_t amount) {
  const int32_t next = std::clamp(SecondCounter + amount, 0, std::max(SecondMax, 0));
  if (next == SecondCounter) return;
  SecondCounter = next;
  RefreshRulesEffects(this);
  if (SecondCounter >= SecondMax) ++FilledEvents;
}

void DualCounterItem::RaiseEventIntA(int32_t value) {
  if (value > 0) {
    std::vector<Actor*> parts;
    CollectWorldActorsOfClass(this, LabelledGameActor::StaticClass(), parts);
    SecondMax = std::min(value, static_cast<int32_t>(parts.size()));
    ++SetUpEvents;
    AddToSecondCounter(0);
  }
  ++SetUpEvents;
}

GW_DESCRIBE_CLASS(DualCounterItem, d) {
  d.Member("FirstMax", &DualCounterItem::FirstMax).Member("SecondMax", &DualCounterItem::SecondMax);
}
GW_DESCRIBE_CLASS(LabelledGameActor, d) { (void)d; }
