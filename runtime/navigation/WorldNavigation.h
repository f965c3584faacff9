#pragma once
// WorldNavigation: a world's navigation service. It owns one NavigationData per configured agent
// (today the one agent of the configuration) and keeps each level's collision boxes in it as a
// geometry source, so that a level or level piece coming in or going out rebuilds only its tiles.
//
// Level geometry: the colliding box volumes (BoxVolume) of the level's actors, each an oriented
// box (its scaled extent under its world transform); CollectLevelBoxes gives the list.
//
// Every world gets its service on first ask (GetWorldNavigation), owned by the world and freed
// with it. Once a frame (a core ticker) it compares the world's loaded levels and their boxes with
// what it built and rebuilds what changed: a level streamed in or out, travel, a moved box.
// Queries take the data to ask (null answers false) and a query filter class where callers pass one.
#include <vector>

#include "core/StdUniquePtr.h"
#include "runtime/math/Vector3.h"
#include "runtime/navigation/NavigationBox.h"
#include "runtime/navigation/NavigationData.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/object/ObjectBase.h"

class Level;
class World;

class WorldNavigation : public ObjectBase {
  GW_CLASS(WorldNavigation, ObjectBase)

 public:
  WorldNavigation();
  ~WorldNavigation() override;

  World* GetWorld() const override;

  // --- Data per agent
  // The data built for the smallest agent that holds one of this radius and height; null when no
  // agent is big enough.
  NavigationData* GetDataForAgent(float radius, float height) const;
  // The data of the configuration's agent.
  NavigationData* GetDefaultData() const;

  // --- Level geometry (each rebuilds only the tiles the level's boxes reach)
  // Brings the data in line with the world's loaded levels; answers how many levels' geometry
  // changed (came, went or moved). The core ticker runs it every frame.
  int32_t SyncLevels();
  void RemoveLevel(Level* level);
  static std::vector<NavigationBox> CollectLevelBoxes(const Level& level);

  // --- Queries (false for null data; see NavigationData for the rest)
  bool ProjectPoint(const NavigationData* data, const Vector3& point, const Vector3& extent, Vector3& out) const;
  bool RandomWalkablePointNear(const NavigationData* data, const Vector3& origin, float radius, Vector3& out,
                               ClassRecord* filterClass = nullptr) const;
  bool RandomPoint(const NavigationData* data, Vector3& out, ClassRecord* filterClass = nullptr) const;
  bool FindPathSync(const NavigationData* data, const Vector3& from, const Vector3& to, NavigationPath& out,
                    ClassRecord* filterClass = nullptr) const;
  bool Raycast(const NavigationData* data, const Vector3& from, const Vector3& to, Vector3& hitLocation) const;

 protected:
  void OnMarkedForDestruction() override;

 private:
  friend WorldNavigation* CreateWorldNavigation(World* world, const NavigationAgent& agent);
  struct BuiltLevel {
    WeakObjectRef level;
    uint64_t sourceId = 0;
    std::vector<NavigationBox> boxes;
  };
  void SetLevelBoxes(uint64_t sourceId, const std::vector<NavigationBox>& boxes);

  std::vector<std::unique_ptr<NavigationData>> data_;
  std::vector<BuiltLevel> built_;
  uint64_t nextSourceId_ = 1;
  uint64_t tickerHandle_ = 0;
};

// The navigation service of the context object's world, made on first ask (with the configured
// agent, the world's levels built at once); null without a world.
WorldNavigation* GetWorldNavigation(const ObjectBase* context);
// Makes the world's service for the agent; a world that has one already keeps it (and it is
// answered). Null for null.
WorldNavigation* CreateWorldNavigation(World* world, const NavigationAgent& agent = ReadConfiguredNavigationAgent());
