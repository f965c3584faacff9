#pragma once
// Level: a set of actors inside a world. Every world has a persistent level; streamed levels come
// and go beside it. A level owns its actors (their object owner), and its world owns it.
#include <vector>

#include "runtime/object/ObjectBase.h"

class Actor;

class Level : public ObjectBase {
  GW_CLASS(Level, ObjectBase)

 public:
  World* GetWorld() const override { return world_; }
  bool IsPersistentLevel() const;

  // The level's actors in spawn order; entries of destroyed actors are null until the world
  // tidies the list at the end of its tick.
  const std::vector<Actor*>& GetActorEntries() const { return actors_; }
  int32_t GetActorCount() const;

 private:
  friend class World;
  World* world_ = nullptr;
  std::vector<Actor*> actors_;
};
