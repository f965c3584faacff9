#pragma once
// WorldNavigation: a world's navigation service. It owns one NavigationData per configured agent
// (today the one agent of the configuration) and keeps each level's collision boxes in it as a
// geometry source, so that a level or level piece coming in or going out rebuilds only its tiles.
//
// Level geometry is every colliding placed component with bounds on the level's actors, taken as
// an oriented box (its local bounds under its world transform); CollectLevelBoxes gives the list.
//
// The service is an object owned by its world and made by CreateWorldNavigation; a world without
// one answers null from GetWorldNavigation, and callers then run their fallbacks. Queries take the
// data to ask (null answers false) and a query filter class where the callers pass one.
#include <memory>
#include <vector>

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
  void AddLevel(Level* level);
  void RemoveLevel(Level* level);
  // Gathers a level's boxes again (its geometry moved or changed).
  void RefreshLevel(Level* level) { AddLevel(level); }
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
  std::vector<std::unique_ptr<NavigationData>> data_;
};

// The navigation service of the context object's world; null without a world or service.
WorldNavigation* GetWorldNavigation(const ObjectBase* context);
// Makes the world's service for the agent (the configured one by default) and adds the world's
// persistent level. A world that has one already keeps it (and it is answered). Null for null.
WorldNavigation* CreateWorldNavigation(World* world, const NavigationAgent& agent = ReadConfiguredNavigationAgent());
