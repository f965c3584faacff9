/*
 * Fills, empties and tests the record of a collected object, and puts that object back on its Home
 * component. The constructor copies the tags, so a tag test can still answer after the object has
 * gone; Reset drops the object and leaves those tags in place. From construction on, IsActor
 * decides whether the actor or the component is meant, and the object is read through a weak
 * pointer that may have become null.
 */
#include "game/characters/ActionRecord.h"

#include <utility>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/Character.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/PlacedComponent.h"

GW_DESCRIBE_STRUCT(ActionRecord, d) {
  d.Member("IsActor", &ActionRecord::IsActor).Member("Message", &ActionRecord::Message);
  d.Member("State", &ActionRecord::State);
  d.Member("Placement", &ActionRecord::Placement).Member("Delay", &ActionRecord::Delay);
  d.Member("ValueA", &ActionRecord::ValueA).Member("ValueB", &ActionRecord::ValueB);
  d.Member("Tags", &ActionRecord::Tags);
}

// IsActor follows from the actor alone, so when both objects are given the actor is the one the
// record stands for.
ActionRecord::ActionRecord(Actor* actor, ActorComponent* component, WideText message, uint64_t valueA,
                           uint64_t valueB)
    : RecordActor(actor),
      RecordComponent(component),
      IsActor(actor ? 1 : 0),
      Message(std::move(message)),
      ValueA(valueA),
      ValueB(valueB) {
  State = StateCollected;
  // An actor that is given but not usable lets the component's tags in, while IsActor stays 1.
  if (actor && IsObjectUsable(actor)) Tags = actor->tags;
  else if (component && IsObjectUsable(component)) Tags = component->componentTags;
}

void ActionRecord::Reset() {
  RecordActor = nullptr;
  RecordComponent = nullptr;
  Message = WideText();
  IsActor = 0;
  State = StateCleared;
  Home = nullptr;
  Delay = -1.0f;
}

bool ActionRecord::HasTag(NameValue tag) const {
  if (Tags.Contains(tag)) return true;
  if (IsActor) return IsObjectUsable(RecordActor.Get()) && RecordActor->HasTag(tag);
  return IsObjectUsable(RecordComponent.Get()) && RecordComponent->HasTag(tag);
}

namespace {
// Detached keeping the relative placement; attached keeping the world placement and the scale.
constexpr DetachmentRules kLeaveRules(AttachmentRule::KeepRelative, AttachmentRule::KeepRelative,
                                      AttachmentRule::KeepRelative, true);
constexpr AttachmentRules kHomeRules(AttachmentRule::KeepWorld, AttachmentRule::KeepWorld, AttachmentRule::KeepRelative,
                                     false);
}  // namespace

ObjectBase* ActionRecord::GetObject() const {
  if (IsActor) return RecordActor.Get();
  return RecordComponent.Get();
}

void ActionRecord::ReturnToHome() const {
  PlacedComponent* home = Home.Get();
  if (!home) return;
  if (IsActor) {
    Actor* actor = RecordActor.Get();
    // A character is not attached anywhere: it stays where it stands.
    if (!actor || CastObject<Character>(actor)) return;
    actor->DetachFromActor(kLeaveRules);
    actor->AttachToComponent(home, kHomeRules);
    return;
  }
  auto* component = CastObject<PlacedComponent>(RecordComponent.Get());
  if (!component) return;
  component->DetachFromParent(kLeaveRules);
  // The component is unregistered while its parent and owner change; the registration at the end
  // then takes it up under the new ones.
  component->UnregisterComponent();
  component->AttachTo(home, kHomeRules);
  // The home's actor keeps it from now on.
  if (Actor* keeper = home->GetOwnerActor()) component->MoveToOwnerActor(keeper);
  component->RegisterComponent();
}
