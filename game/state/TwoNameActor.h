#pragma once
// TwoNameActor: turns the actors carrying NodeTag into a graph of GraphNodes joined where they
// can see one another, thins it (of each triangle of mutual sight the longest side goes, unless
// it is the pair being examined) and answers path queries between world points with an A*
// search that falls back to the best partial path. The graph is built once per request (set
// BuildRequested); a search works on copies and leaves the graph as it is. Every search ends:
// a node index enters the open list at most once.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class GraphNode;

class TwoNameActor : public Actor {
  GW_CLASS(TwoNameActor, Actor)

 public:
  TwoNameActor();

  // Ours: the nearest-node search's cap, the distance below which the destination is not
  // appended after the goal node, the least length of a kept partial path, the tags, and how
  // many times one sight test may look through an actor.
  static constexpr float kMaxDistance = 1.0e9f;
  static constexpr float kEndDistance = 50.0f;
  static constexpr float kStartDistance = 50.0f;
  static constexpr int32_t kMaxLookThrough = 64;

  uint8_t BuildRequested = 0;
  uint8_t SecondFlag = 1;
  DynamicArray<WeakObjectPtr<Actor>> NodeActors;
  NameValue NodeTag{"PathNode"};
  DynamicArray<GraphNode*> Nodes;  // the current build's nodes (owned by this actor)
  DynamicArray<WeakObjectPtr<Actor>> IgnoredActors;
  NameValue PassTag{"SeeThrough"};

  void BuildGraph();
  // False with an empty path when there is no start node or start and goal share a node; false
  // with the best partial path (or none) when the goal is not reached.
  bool FindPath(DynamicArray<Vector3>& out, const Vector3& from, const Vector3& to, bool skipSightTests);
  Actor* GetRandomNodeActor() const;
  // Whether nothing but ignored, see-through or extra actors lies between the points.
  bool IsSightClear(const Vector3& from, const Vector3& to, const Actor* extraA = nullptr,
                    const Actor* extraB = nullptr) const;

  void Tick(float deltaSeconds) override;

 protected:
  // Registers with the world's local player control, through which the path-point queries reach it.
  void OnStartPlay() override;

 private:
  void ThinGraph();
  int32_t NearestNodeIndex(const Vector3& point, bool skipSightTests) const;

  DynamicArray<GraphNode*> nodePool_;  // owned; Nodes is a prefix of it
};
