#include "game/base/WorldObjectWalker.h"

#include "runtime/object/ObjectTable.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"

namespace {

// Whether the walk may visit a level's actors. The persistent level always; a streamed level when
// either of its two states is set: it is visible, or it is loaded to be shown. The world marks no
// level collections, so every level may be iterated.
bool LevelIsWalkable(const Level& level) {
  const World* world = level.GetWorld();
  if (!world) return false;
  if (level.IsPersistentLevel()) return true;
  for (const StreamingLevel* streaming : world->GetStreamingLevels()) {
    if (streaming && streaming->GetLoadedLevel() == &level) return streaming->IsVisible() || streaming->ShouldBeVisible();
  }
  return false;
}

}  // namespace

WorldObjectWalker& WorldObjectWalker::Begin(World* walkWorld, ClassRecord* cls) {
  world = walkWorld;
  collected.Empty();
  spawned.Empty();
  index = -1;
  reachedEnd = false;
  considered = 0;
  current = nullptr;
  walkedClass = cls && ClassDerivesFrom(cls, Actor::StaticClass()) ? cls : nullptr;
  if (walkedClass) {
    // The object table leaves out class default objects and objects being destroyed.
    for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(walkedClass)) {
      if (!object->HasAnyObjectFlags(ExcludedObjectFlags)) collected.Add(object);
    }
  }
  if (walkWorld) spawnHandle = walkWorld->AddSpawnHandler([this](Actor* actor) { OnObjectSpawned(actor); });
  return *this;
}

WorldObjectWalker& WorldObjectWalker::BeginKeptClass(World* walkWorld, ClassRecord* cls) {
  End();
  active = false;
  Begin(walkWorld, cls);
  active = world.Get() != nullptr;
  Advance();
  return *this;
}

void WorldObjectWalker::OnObjectSpawned(ObjectBase* object) {
  if (walkedClass && ClassChainTest(object, walkedClass)) spawned.Add(object);
}

bool WorldObjectWalker::Accepts(ObjectBase* candidate) const {
  // Only actors are collected (walkedClass derives from the actor class).
  Level* level = static_cast<Actor*>(candidate)->GetLevel();
  if (!level || !ClassChainTest(level, Level::StaticClass())) return false;
  if (!LevelIsWalkable(*level) || world != level->GetWorld()) return false;
  if (level->IsPersistentLevel()) return true;
  return !(ExcludedClass && ClassChainTest(candidate, ExcludedClass));
}

void WorldObjectWalker::Advance() {
  for (int32_t i = index + 1; i < collected.Num() + spawned.Num(); ++i) {
    ObjectBase* candidate = (i < collected.Num() ? collected[i] : spawned[i - collected.Num()]).Get();
    ++considered;
    // An object collected at the start may have been destroyed or even freed since.
    if (!candidate) continue;
    if (Accepts(candidate)) {
      current = candidate;
      index = i;
      return;
    }
  }
  current = nullptr;
  reachedEnd = true;
}

void WorldObjectWalker::End() {
  if (!active) return;
  active = false;
  // A world gone meanwhile took its handlers with it.
  if (World* walked = world.GetEvenIfDestroying()) walked->RemoveSpawnHandler(spawnHandle);
  spawned.Reset();
  collected.Reset();
}
