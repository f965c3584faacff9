/*
 * Destroys the owner of a tagged shape, and this actor with it, when an overlap with the box
 * begins. OnStartPlay binds the event, and the handler passes the touching part to
 * TaggedOverlapDestroy, which gathers candidates and acts on the first tagged one.
 */
#include "game/library/TaggedOverlapActor.h"

#include <vector>

#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"

TaggedOverlapActor::TaggedOverlapActor() {
  Box = CreateDefaultSubobject<BoxVolume>(NameValue("Box"));
  Box->SetBoxExtent(Vector3(kBoxHalfSize));
  Box->SetResponseToAllChannels(CollisionResponse::Overlap);
  AssignRootComponent(Box);
}

void TaggedOverlapActor::OnStartPlay() {
  Super::OnStartPlay();
  // Bound at the start of play, so overlaps that begin earlier do not reach the handler.
  AddWeakMember(Box->onBeginOverlap, this, &TaggedOverlapActor::OnBoxBeginOverlap);
}

void TaggedOverlapActor::OnBoxBeginOverlap(ShapeComponent*, Actor*, ShapeComponent* otherPart) {
  TaggedOverlapDestroy(otherPart);
}

bool TaggedOverlapActor::TaggedOverlapDestroy(ShapeComponent* touching) {
  if (!Box) return true;
  std::vector<ShapeComponent*> shapes;
  for (PlacedComponent* child : Box->GetAttachChildren())
    if (auto* shape = CastObject<ShapeComponent>(child)) shapes.push_back(shape);
  std::vector<ShapeComponent*> overlapping;
  Box->GetOverlappingComponents(overlapping);
  shapes.insert(shapes.end(), overlapping.begin(), overlapping.end());
  // The shape whose overlap begins now is not in the box's set yet.
  shapes.push_back(touching);
  const NameValue tag(kRemoveTag);
  for (ShapeComponent* shape : shapes) {
    // The touching shape may be null and is filtered here, after it was added to the list.
    if (!shape || !shape->HasTag(tag)) continue;
    // The other actor goes first; this one follows even when it was that owner.
    const WeakObjectPtr<TaggedOverlapActor> self(this);
    // Destroying the owner can run other code that ends this actor too; the weak pointer is tested
    // afterwards so that Destroy is not called on a dead object.
    if (Actor* owner = shape->GetOwnerActor(); owner && owner != this) owner->Destroy();
    if (self) Destroy();
    // One match is enough: further tagged shapes keep their owners.
    break;
  }
  return true;
}

void TaggedOverlapActor::SelfDestroyIfFlagged() {
  if (RemoveFlag != 0) Destroy();
}

GW_DESCRIBE_CLASS(TaggedOverlapActor, d) {
  d.Member("RemoveFlag", &TaggedOverlapActor::RemoveFlag);
  d.Function("TaggedOverlapDestroy", &TaggedOverlapActor::TaggedOverlapDestroy, {"Touching"})
      .Function("SelfDestroyIfFlagged", &TaggedOverlapActor::SelfDestroyIfFlagged, {});
}
