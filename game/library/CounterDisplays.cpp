/*
 * Keeps two counters within their maximums and passes each real change on to the rules object's
 * effects. AddToFirstCounter reports a change through its event; AddToSecondCounter calls
 * RaiseUsedUp once its maximum is reached. RaiseEventIntA sets the second maximum first and then
 * adds 0, so that the count is fitted to it.
 */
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

// Does nothing when the item has no world or the rules object is not a RunRules.
void RefreshRulesEffects(Actor* item) {
  World* world = item->GetWorld();
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr) RefreshEffects(rules);
}

}  // namespace

void DualCounterItem::AddToFirstCounter(int32_t amount) {
  // The upper bound is raised to at least 0 because std::clamp needs its low bound not above its
  // high one.
  const int32_t next = std::clamp(FirstCounter + amount, 0, std::max(FirstMax, 0));
  if (next == FirstCounter) return;
  FirstCounter = next;
  ++ChangeEvents;
  OnFirstCounterChanged.Raise(this, FirstCounter);
  RefreshRulesEffects(this);
}

void DualCounterItem::AddToSecondCounter(int32_t amount) {
  const int32_t next = std::clamp(SecondCounter + amount, 0, std::max(SecondMax, 0));
  if (next == SecondCounter) return;
  SecondCounter = next;
  RefreshRulesEffects(this);
  if (SecondCounter >= SecondMax) RaiseUsedUp();
}

void DualCounterItem::RaiseUsedUp() {
  ++FilledEvents;
  OnUsedUp.Raise(this);
}

void DualCounterItem::RaiseEventIntA(int32_t value) {
  if (value > 0) {
    std::vector<Actor*> parts;
    CollectWorldActorsOfClass(this, LabelledGameActor::StaticClass(), parts);
    // With value 5 and 3 labelled actors in the world the maximum is 3.
    SecondMax = std::min(value, static_cast<int32_t>(parts.size()));
    ++SetUpEvents;
    OnCountersSetUp.Raise(this, SecondMax);
    AddToSecondCounter(0);
  }
  ++SetUpEvents;
}

GW_DESCRIBE_CLASS(DualCounterItem, d) {
  d.Member("FirstMax", &DualCounterItem::FirstMax).Member("SecondMax", &DualCounterItem::SecondMax);
  d.Function("RaiseUsedUp", &DualCounterItem::RaiseUsedUp, {})
      .Function("GetFirstCounterFraction", &DualCounterItem::GetFirstCounterFraction, {})
      .Function("GetSecondCounterFraction", &DualCounterItem::GetSecondCounterFraction, {});
  d.Event(DualCounterItem::OnFirstCounterChanged).Event(DualCounterItem::OnUsedUp).Event(DualCounterItem::OnCountersSetUp);
}
