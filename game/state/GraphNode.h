#pragma once
// GraphNode: one node of a TwoNameActor's path graph, owned by that actor. Its neighbours are the
// nodes it can see after thinning (links may be one-way); they are held weakly, so a node freed
// with a rebuild is never read through an older one.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"

class GraphNode : public ObjectBase {
  GW_CLASS(GraphNode, ObjectBase)

 public:
  int32_t Index = -1;  // the node's place in the graph's nodes; -1 for a node made when none was found
  Vector3 Location;
  DynamicArray<WeakObjectPtr<GraphNode>> Neighbours;
  float G = 0.0f;  // path cost from the start (search copies only)
  float F = 0.0f;  // G plus the straight distance to the goal

  bool HasNeighbour(const GraphNode* node) const;
  void RemoveNeighbour(const GraphNode* node);
};
