#pragma once
// Level: a set of actors inside a world. Every world has a persistent level; streamed levels come
// and go beside it. A level owns its actors (their object owner), and its world owns it.
#include <string>
#include <vector>

#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class Actor;
class JsonValue;
struct Transform;

class Level : public ObjectBase {
  GW_CLASS(Level, ObjectBase)

 public:
  World* GetWorld() const override { return world_; }
  bool IsPersistentLevel() const;

  // The level's actors in spawn order; entries of destroyed actors are null until the world
  // tidies the list at the end of its tick.
  const std::vector<Actor*>& GetActorEntries() const { return actors_; }
  int32_t GetActorCount() const;
  // The level's script object: the actor its file names under "script" (null without one).
  Actor* GetScriptActor() const;

 private:
  friend class World;
  World* world_ = nullptr;  // the level's owner
  std::vector<Actor*> actors_;  // owned: the level's actors, made under it
  WeakObjectRef scriptActor_;
  friend int SpawnLevelActors(World&, Level&, const JsonValue&, const std::string&, const Transform&,
                              std::vector<std::string>&);
};
