// The script library's item walks: the material items of an actor's mesh parts that pass a class
// filter, the replay of a shape's current overlaps to its handlers, and the record book's last
// list index.
#include <vector>

#include "game/library/GameScriptLibrary.h"
#include "game/library/RecordBook.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"

void GameScriptLibrary::CollectOutsideClassItems(DynamicArray<ObjectBase*>& out, Actor* container, ClassRecord* filter,
                                                 int32_t mode) {
  if (!container || !filter) return;
  const bool firstTest = mode == -1 || mode == 0;
  const bool secondTest = mode == -1 || mode == 1;
  for (ActorComponent* component : container->GetComponents()) {
    const auto* mesh = CastObject<SkeletalMeshComponent>(component);
    if (!mesh) continue;
    for (int32_t slot = 0; slot < mesh->GetMaterialCount(); ++slot) {
      ObjectBase* item = mesh->GetMaterial(slot);
      if (!item) continue;
      const auto* material = CastObject<MaterialVariant>(item);
      const MaterialVariant* source = material ? material->GetSource() : nullptr;
      const bool passes = (firstTest && item->IsA(filter)) || (secondTest && source && source->IsA(filter));
      if (passes) out.Add(item);
    }
  }
}

void GameScriptLibrary::CopyBytesOfActor(ObjectBase* component) {
  auto* shape = CastObject<ShapeComponent>(component);
  if (!shape) return;
  std::vector<ShapeComponent*> current;
  shape->GetOverlappingComponents(current);
  // A handler may end overlaps, destroy the other part or this one: the copy is held weakly.
  const std::vector<WeakObjectPtr<ShapeComponent>> copy(current.begin(), current.end());
  const WeakObjectPtr<ShapeComponent> self(shape);
  for (const WeakObjectPtr<ShapeComponent>& each : copy) {
    if (ShapeComponent* other = each.Get()) shape->onEndOverlap.Broadcast(shape, other->GetOwnerActor(), other);
    if (!self) return;
    if (ShapeComponent* other = each.Get()) shape->onBeginOverlap.Broadcast(shape, other->GetOwnerActor(), other);
    if (!self) return;
  }
}

int32_t GameScriptLibrary::GetTrackValueAtLastSlot(RecordBook* book) { return book ? book->Lists.Num() - 1 : -1; }
