/*
 * Finds a tool's tagged parts at the start of play and then works from two lists: ToolItems holds
 * the placed item parts, ToolSet the skeletal meshes among them with their starting x and z scale.
 * Tick multiplies those saved values by the four tool scales, so other code changes the look by
 * setting scales, not by touching the meshes. The items are destroyed through ClearToolItems,
 * reached from a clearing contact or from Tick once the effect is inactive. Parts are held weakly
 * and tested before use.
 */
#include "game/framework/HoldableTool.h"

#include <vector>

#include "game/base/NamedBindingListReflection.h"
#include "game/base/ShowScreenMessage.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"

namespace {

// Searches by class and tag, then casts to that class, so the caller gets a typed pointer to keep
// in its weak field.
template <class T>
T* TaggedPart(const Actor& actor, const char* tag) {
  return CastObject<T>(actor.FindComponentWithTag(T::StaticClass(), NameValue(tag)));
}

}  // namespace

// Tick drives the item scales, so ticking has to be allowed here; OnEquipped then switches it on.
HoldableTool::HoldableTool() { primaryTick.canEverTick = true; }

void HoldableTool::OnStartPlay() {
  ToolPartA = TaggedPart<EffectComponent>(*this, kEffectTag);
  ToolPartB = TaggedPart<ShapeComponent>(*this, kContactTag);
  ToolPartC = TaggedPart<ShapeComponent>(*this, kClearingTag);
  std::vector<ActorComponent*> items;
  GetComponentsByClassAndTag(PlacedComponent::StaticClass(), NameValue(kItemTag), items);
  for (ActorComponent* each : items) {
    auto* item = CastObject<PlacedComponent>(each);
    if (!item) continue;
    // Only skeletal meshes get saved scales and are driven by Tick; other placed parts are merely
    // carried and destroyed with the rest.
    if (item->IsA<SkeletalMeshComponent>())
      ToolSet.Add(SavedItem{item, item->GetRelativeScale().x, item->GetRelativeScale().z});
    ToolItems.Add(item);
  }
  if (ShapeComponent* clearing = ToolPartC.Get()) {
    // The clearing shape only overlaps: it finds what clears the items and blocks nothing.
    clearing->SetResponseToAllChannels(CollisionResponse::Overlap);
    // The handle test keeps a repeated start of play from binding the same handler twice, which
    // would run it twice per contact.
    if (!clearingBinding_.IsValid())
      clearingBinding_ = AddWeakMember(clearing->onBeginOverlap, this, &HoldableTool::OnClearingContact);
  } else {
    ShowScreenMessage(0xffffffffu, WideText((u"Holdable tool: no clearing " + GetName().ToString()).c_str()));
  }
  AddUniqueDynamicBinding(ReleasedHandlers, this, HandlerNameOf(u"HoldableTool::RearmOnRelease"));
  if (ShapeComponent* contact = ToolPartB.Get(); contact && !contactBinding_.IsValid())
    contactBinding_ = AddWeakMember(contact->onBeginOverlap, this, &HoldableTool::OnToolPartContact);
  // Tick takes an inactive effect to have run down and clears the items, so the effect is started
  // here.
  if (EffectComponent* effect = ToolPartA.Get()) effect->Activate();
  Super::OnStartPlay();  // the use test's forced use cleared, then the handlers bound
}

// Counts list entries, not live items: an entry stays until ClearToolItems empties the list.
bool HoldableTool::HasChargeAndItems() const { return ToolCharge > 0.0f && ToolItems.Num() > 0; }

void HoldableTool::ClearToolItems() {
  for (const WeakObjectPtr<PlacedComponent>& each : ToolItems) {
    PlacedComponent* item = each.Get();
    if (!item) continue;
    // Runs from the end because RemoveAt shifts later entries down; going forward would skip the
    // entry after a removed one.
    for (int32_t i = ToolSet.Num() - 1; i >= 0; --i)
      if (ToolSet[i].Item.GetEvenIfDestroying() == item) ToolSet.RemoveAt(i);
    item->DestroyComponent(false);
  }
  ArmedOnContact = false;
  ToolItems.Empty();
  SetActorComponentFlag(this, false);
}

void HoldableTool::OnClearingContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!other || !(other->HasActorFlagBit(0) || other->HasTag(NameValue(kClearingActorTag)))) return;
  ArmedOnContact = false;
  ClearToolItems();
}

void HoldableTool::OnToolPartContact(ShapeComponent*, Actor* other, ShapeComponent* otherComponent) {
  if (!other || other == this || other == GetOwningCharacter()) return;
  PartTouchedEvent.Raise(this, other, otherComponent);
}

// Zeroes x and z at once and keeps y. With B and D at 0 the next Tick computes the same result,
// for example 2 * 1 * 0 = 0, so the items do not spring back.
void HoldableTool::ResetToolSet() {
  for (const SavedItem& entry : ToolSet)
    if (PlacedComponent* item = entry.Item.Get()) {
      const Vector3 scale = item->GetRelativeScale();
      item->SetRelativeScale(Vector3(0.0f, scale.y, 0.0f));
    }
  ToolScaleB = ToolScaleD = 0.0f;
  if (ToolOwner.Get() != this) ToolScaleA = ToolScaleC = 1.0f;
}

void HoldableTool::RearmOnRelease() { ArmedOnContact = true; }

void HoldableTool::SetUseStep(uint8_t step) {
  if (step == 1) {
    ToolState.Counter = 0;
    // A negative index means nothing is stored, so the whole record starts afresh. The marker is
    // set afterwards because Reset would put it back to 0.
    if (ToolState.StoredIndex < 0) ToolState.Reset();
    ToolState.Marker = 1;
    ToolFlag = true;
  } else if (step == 3) {
    ToolFlag = false;
  }
  HoldableActor::SetUseStep(step);
}

void HoldableTool::OnEquipped() {
  HoldableActor::OnEquipped();
  SetTickEnabled(true);
  // The largest finite float, so the charge test in HasChargeAndItems passes from here on.
  ToolCharge = 3.402823466e+38f;
}

void HoldableTool::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  for (const SavedItem& entry : ToolSet)
    if (PlacedComponent* item = entry.Item.Get()) {
      // A saved x of 2 with A at 0.5 and B at 1 gives 1. Starting from the saved value, not the
      // current one, keeps the factors from compounding each frame.
      const Vector3 scale(entry.First * ToolScaleA * ToolScaleB, item->GetRelativeScale().y,
                          entry.Second * ToolScaleC * ToolScaleD);
      if (scale != item->GetRelativeScale()) item->SetRelativeScale(scale);
    }
  // The effect has run down: the items go with it.
  const EffectComponent* effect = ToolPartA.Get();
  // The test for remaining items makes this run once; after clearing, the list is empty and later
  // ticks pass by.
  if (effect && !effect->IsActive() && !ToolItems.IsEmpty()) {
    ClearToolItems();
    ToolCharge = 3.402823466e+38f;
  }
}

GW_DESCRIBE_CLASS(HoldableTool, d) {
  d.Member("ToolScaleA", &HoldableTool::ToolScaleA)
      .Member("ToolScaleB", &HoldableTool::ToolScaleB)
      .Member("ToolScaleC", &HoldableTool::ToolScaleC)
      .Member("ToolScaleD", &HoldableTool::ToolScaleD)
      .Member("ToolIndex", &HoldableTool::ToolIndex)
      .Member("ToolValue", &HoldableTool::ToolValue)
      .Function("HasChargeAndItems", &HoldableTool::HasChargeAndItems)
      .Function("ClearToolItems", &HoldableTool::ClearToolItems)
      .Function("ResetToolSet", &HoldableTool::ResetToolSet)
      .Function("RearmOnRelease", &HoldableTool::RearmOnRelease);
  d.Event(HoldableTool::PartTouchedEvent);
}
