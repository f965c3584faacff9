#pragma once
// WorldObjectWalker: visits the actors of one class placed in one world: those there when the
// walk begins, then those spawned into the world while it runs. It lives on the caller's stack
// for one walk and holds a spawn handler registered with the world from Begin to End (the
// destructor ends a walk that is still active, so the world never keeps a handler of a walker
// that is gone). What it keeps between calls it keeps weakly: an actor destroyed during the walk,
// or a new one made in its table slot, is never visited as the old one.
//
//   WorldObjectWalker walker;
//   for (walker.BeginOfClass<NpcControllerBase>(world, cls); !walker.reachedEnd; walker.Advance()) use(walker.current);
//   walker.End();
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/World.h"

class WorldObjectWalker {
 public:
  WorldObjectWalker() = default;
  ~WorldObjectWalker() { End(); }
  WorldObjectWalker(const WorldObjectWalker&) = delete;
  WorldObjectWalker& operator=(const WorldObjectWalker&) = delete;

  // The runtime class whose actors are walked only in the persistent level; none by default, as
  // the runtime has no such class yet.
  static inline ClassRecord* ExcludedClass = nullptr;
  // Objects carrying this object flag are never collected (class default objects).
  static constexpr uint32_t ExcludedObjectFlags = ObjectFlag_ClassDefaultObject;

  WeakObjectPtr<World> world;
  DynamicArray<WeakObjectPtr<ObjectBase>> collected;
  int32_t index = -1;
  bool reachedEnd = false;
  int32_t considered = 0;
  WeakObjectPtr<ObjectBase> current;
  DynamicArray<WeakObjectPtr<ObjectBase>> spawned;
  ClassRecord* walkedClass = nullptr;  // the requested class when it is an actor class, else null
  SpawnHandlerHandle spawnHandle = 0;
  bool active = false;

  // Fills the walker and registers its spawn handler; the caller then advances once.
  WorldObjectWalker& Begin(World* walkWorld, ClassRecord* cls);
  // Moves to the next object that passes the filter; current null and reachedEnd at the end.
  void Advance();
  void OnObjectSpawned(ObjectBase* object);
  // Begin with the class kept only when it derives from Base, then the first advance.
  template <class Base>
  WorldObjectWalker& BeginOfClass(World* walkWorld, ClassRecord* cls) {
    return BeginKeptClass(walkWorld, cls && ClassDerivesFrom(cls, Base::StaticClass()) ? cls : nullptr);
  }
  // Unregisters the spawn handler and releases both arrays; nothing when not active.
  void End();

 private:
  WorldObjectWalker& BeginKeptClass(World* walkWorld, ClassRecord* cls);
  bool Accepts(ObjectBase* candidate) const;
};
