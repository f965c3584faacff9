/*
 * Builds a graph of mutually visible points from tagged actors and searches it for paths between
 * world positions. Tick waits for BuildRequested, gathers the actors and calls BuildGraph, which
 * links pairs that pass IsSightClear and then lets ThinGraph cut long links. FindPath maps both
 * ends to their nearest nodes and expands SearchNode copies of them, so it finds nothing until a
 * build has filled Nodes. After a build Nodes[i] stands for NodeActors[i], and the same index
 * identifies a node in the open and closed lists.
 */
#include "game/state/TwoNameActor.h"

#include <deque>
#include <string>

#include "core/SortByFloatKey.h"
#include "core/WideText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/state/GraphNode.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"

namespace {
// Ours: the texts (their lengths are fixed) and the build notice's colour.
constexpr char16_t kBuiltText[] = u"Path graph built.";
constexpr char kNoStartText[] = "Path search: no start";
constexpr char kNoEndText[] = "Path search: no end";
constexpr char kSameNodeText[] = "Path search: the start and goal use the same node";
constexpr char kNotReachedText[] = "Path search: goal not reached.";
constexpr char kEndText[] = "Path end ";
constexpr char kNodesText[] = " away; nodes ";
constexpr char kDroppedText[] = "Path search: the partial path leads no nearer; dropped it";
// The sizes leave out the terminating zero; changing a text's length stops the build until the
// number here is changed too.
static_assert(sizeof(kBuiltText) / sizeof(char16_t) - 1 == 17 && sizeof(kNoStartText) - 1 == 21 && sizeof(kNoEndText) - 1 == 19);
static_assert(sizeof(kSameNodeText) - 1 == 49 && sizeof(kNotReachedText) - 1 == 30 && sizeof(kEndText) - 1 == 9);
static_assert(sizeof(kNodesText) - 1 == 13 && sizeof(kDroppedText) - 1 == 57);
constexpr uint32_t kBuiltColour = 0xFF00FF00u;

// A search's copy of a graph node: the graph itself is never written by a search.
struct SearchNode {
  int32_t index = -1;
  Vector3 location;
  const GraphNode* source = nullptr;
  // Null for the start node, which is where ChainFrom stops.
  const SearchNode* parent = nullptr;
  // Distance walked from the start node along the parents; f adds the straight distance still to
  // go to the goal point.
  float g = 0.0f;
  float f = 0.0f;
};

// Follows the parents back to the start node, then reverses the result: a node 7 reached from 4,
// itself reached from 2, gives the locations of 2, 4, 7.
DynamicArray<Vector3> ChainFrom(const SearchNode* node) {
  DynamicArray<Vector3> reversed;
  for (const SearchNode* at = node; at; at = at->parent) reversed.Add(at->location);
  DynamicArray<Vector3> path;
  for (int32_t i = reversed.Num() - 1; i >= 0; --i) path.Add(reversed[i]);
  return path;
}

// Compares indices, not pointers, because every SearchNode is a separate copy.
bool Holds(const DynamicArray<SearchNode*>& list, int32_t index) {
  for (int32_t i = 0; i < list.Num(); ++i)
    if (list[i]->index == index) return true;
  return false;
}

// FindPath expands open[0] next, so it depends on this order after every change to the list.
void SortOpen(DynamicArray<SearchNode*>& open) { SortByFloatKey(open, &SearchNode::f); }
}  // namespace

bool GraphNode::HasNeighbour(const GraphNode* node) const {
  for (int32_t i = 0; i < Neighbours.Num(); ++i)
    if (Neighbours[i].Get() == node) return true;
  return false;
}

// Cuts this side's link only. Going backwards keeps the entries still to be checked in place after
// a removal.
void GraphNode::RemoveNeighbour(const GraphNode* node) {
  for (int32_t i = Neighbours.Num() - 1; i >= 0; --i)
    if (Neighbours[i].Get() == node) Neighbours.RemoveAt(i);
}

GW_DESCRIBE_CLASS(GraphNode, d) {
  // Neighbours is left out; BuildGraph fills it anew. G and F are only zeroed there, as a search
  // keeps its costs in SearchNode.
  d.Member("Index", &GraphNode::Index).Member("Location", &GraphNode::Location).Member("G", &GraphNode::G).Member(
      "F", &GraphNode::F);
}

TwoNameActor::TwoNameActor() {
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("GraphRoot")));
  // BuildRequested is only looked at in Tick, so without ticking no graph would be built on
  // request.
  primaryTick.canEverTick = true;
}

bool TwoNameActor::IsSightClear(const Vector3& from, const Vector3& to, const Actor* extraA,
                                const Actor* extraB) const {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  // Without a physics scene nothing can block, so every pair of points counts as visible.
  if (!scene) return true;
  TraceQueryParams params;
  for (int32_t i = 0; i < IgnoredActors.Num(); ++i) params.ExcludeActor(IgnoredActors[i].Get());
  params.ExcludeActor(extraA);
  params.ExcludeActor(extraB);
  // Each see-through actor that is hit joins the excluded ones and the same line is traced again.
  // A hit without an actor blocks at once, and so does a line still hitting something see-through
  // after kMaxLookThrough traces.
  for (int32_t look = 0; look < kMaxLookThrough; ++look) {
    HitResult hit;
    if (!scene->LineTraceSingle(hit, from, to, CollisionChannel_Visibility, params)) return true;
    const Actor* blocker = hit.actor.GetAs<Actor>();
    const bool seeThrough =
        blocker && (ClassChainTest(blocker, PhysicsVolume::StaticClass()) || (!PassTag.IsNone() && blocker->HasTag(PassTag)));
    if (!seeThrough) return false;
    params.ExcludeActor(blocker);
  }
  return false;
}

void TwoNameActor::BuildGraph() {
  // Node objects are kept and reused by later builds (they live as long as this actor).
  Nodes.Empty();
  for (int32_t i = 0; i < NodeActors.Num(); ++i) {
    const Actor* actor = NodeActors[i].Get();
    // The pool grows by one node at a time and never shrinks, so a build with fewer actors simply
    // uses its first nodes.
    if (i == nodePool_.Num()) nodePool_.Add(CreateObject<GraphNode>(this));
    GraphNode* node = nodePool_[i];
    node->Neighbours.Empty();
    node->G = node->F = 0.0f;
    node->Index = i;
    // An actor that is gone or has no root still gets a node, at the origin, so that node and
    // actor indices stay in step.
    node->Location = actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3::Zero();
    Nodes.Add(node);
  }
  for (int32_t i = 0; i < Nodes.Num(); ++i) {
    for (int32_t j = i + 1; j < Nodes.Num(); ++j) {
      // Both node actors are excluded, or their own collision could block the line between them.
      // Each pair is tested once and linked in both directions.
      if (!IsSightClear(Nodes[j]->Location, Nodes[i]->Location, NodeActors[i].Get(), NodeActors[j].Get())) continue;
      Nodes[i]->Neighbours.Add(Nodes[j]);
      Nodes[j]->Neighbours.Add(Nodes[i]);
    }
  }
  ThinGraph();
  ShowScreenMessage(kBuiltColour, WideText(kBuiltText));
}

void TwoNameActor::ThinGraph() {
  for (int32_t si = 0; si < Nodes.Num(); ++si) {
    GraphNode* s = Nodes[si];
    for (int32_t pi = si + 1; pi < Nodes.Num(); ++pi) {
      GraphNode* p = Nodes[pi];
      // The common neighbours are collected first because the loop below removes entries from the
      // lists being read here.
      DynamicArray<GraphNode*> common;
      for (int32_t k = s->Neighbours.Num() - 1; k >= 0; --k) {
        GraphNode* e = s->Neighbours[k].Get();
        if (e && e != s && e != p && p->HasNeighbour(e)) common.Add(e);
      }
      for (int32_t k = 0; k < common.Num(); ++k) {
        GraphNode* e = common[k];
        const float a = Vector3::Distance(s->Location, e->Location);
        const float b = Vector3::Distance(p->Location, e->Location);
        const float c = Vector3::Distance(s->Location, p->Location);
        // With s-e 5, p-e 4 and s-p 3 long, s drops e. When the two longest sides are equal, or
        // s-p is the longest, nothing goes. Only the link held by s or p is cut; e's own link back
        // is left for a pair in which e is one of the two.
        if (a > b && a > c) {
          s->RemoveNeighbour(e);
        } else if (b > a && b > c) {
          p->RemoveNeighbour(e);
        }
      }
    }
  }
}

// Gives -1 when there are no nodes or none passes the sight test. Of equally near nodes the lowest
// index wins, as only a smaller distance replaces the best.
int32_t TwoNameActor::NearestNodeIndex(const Vector3& point, bool skipSightTests) const {
  float best = kMaxDistance;
  int32_t found = -1;
  for (int32_t i = 0; i < Nodes.Num(); ++i) {
    // NodeActors can be shorter than Nodes, for instance after a request that found no tagged
    // actor, hence the index check.
    if (!skipSightTests && !IsSightClear(Nodes[i]->Location, point, NodeActors.IsValidIndex(i) ? NodeActors[i].Get() : nullptr))
      continue;
    const float distance = Vector3::Distance(point, Nodes[i]->Location);
    if (distance < best) {
      best = distance;
      found = i;
    }
  }
  return found;
}

bool TwoNameActor::FindPath(DynamicArray<Vector3>& out, const Vector3& from, const Vector3& to, bool skipSightTests) {
  out.Empty();
  const int32_t startIndex = NearestNodeIndex(from, skipSightTests);
  const int32_t goalIndex = NearestNodeIndex(to, skipSightTests);
  if (startIndex < 0) {
    GW_LOG(LogPath, Log, "%s", kNoStartText);
    return false;
  }
  Vector3 goalPoint = to;
  // Without a goal node the search aims at the destination itself. No node has index -1, so it
  // runs through everything reachable and ends in the partial path below.
  if (goalIndex < 0) {
    GW_LOG(LogPath, Log, "%s", kNoEndText);
  } else {
    goalPoint = Nodes[goalIndex]->Location;
  }
  if (startIndex == goalIndex) {
    GW_LOG(LogPath, Log, "%s", kSameNodeText);
    return false;
  }
  // A deque keeps its elements where they are on push_back, which the parent pointers and both
  // lists need; a vector could move them.
  std::deque<SearchNode> pool;
  pool.push_back(SearchNode{startIndex, Nodes[startIndex]->Location, Nodes[startIndex], nullptr, 0.0f, 0.0f});
  SearchNode* start = &pool.back();
  start->f = Vector3::Distance(goalPoint, start->location);
  DynamicArray<SearchNode*> open;
  DynamicArray<SearchNode*> closed;
  open.Add(start);
  while (open.Num() > 0) {
    SearchNode* o = open[0];
    if (o->index == goalIndex) {
      const DynamicArray<Vector3> chain = ChainFrom(o);
      out.Add(from);
      for (int32_t i = 0; i < chain.Num(); ++i) out.Add(chain[i]);
      // A goal node 30 units from the destination ends the path; at 80 units the destination is
      // added as a last point.
      if (Vector3::Distance(out.Last(), to) > kEndDistance) out.Add(to);
      return true;
    }
    const GraphNode* graphNode = o->source;
    for (int32_t k = 0; graphNode && k < graphNode->Neighbours.Num(); ++k) {
      const GraphNode* neighbour = graphNode->Neighbours[k].Get();
      // A node in either list keeps the parent and cost it got first. The node being expanded is
      // still in the open list, so it cannot be added again.
      if (!neighbour || Holds(closed, neighbour->Index) || Holds(open, neighbour->Index)) continue;
      const float g = Vector3::Distance(neighbour->Location, o->location) + o->g;
      pool.push_back(SearchNode{neighbour->Index, neighbour->Location, neighbour, o, g,
                                g + Vector3::Distance(goalPoint, neighbour->Location)});
      if (neighbour->Index >= 0) {
        open.Add(&pool.back());
        SortOpen(open);
      }
    }
    closed.Add(o);
    // Sorting during the expansion may have moved this node from the front, so it is removed by
    // index and not by position.
    for (int32_t i = open.Num() - 1; i >= 0; --i)
      if (open[i]->index == o->index) open.RemoveAt(i);
    SortOpen(open);
  }
  GW_LOG(LogPath, Log, "%s", kNotReachedText);
  // Each closed node ends a possible partial path; the one ending nearest the destination is
  // taken. These paths begin at the start node, without the from point that a complete path has.
  float best = kMaxDistance;
  for (int32_t i = 0; i < closed.Num(); ++i) {
    DynamicArray<Vector3> path = ChainFrom(closed[i]);
    const float distance = Vector3::Distance(path.Last(), to);
    GW_LOG(LogPath, Log, "%s%f%s%d", kEndText, distance, kNodesText, path.Num());
    if (distance < best) {
      best = distance;
      out = path;
    }
  }
  // The end must be at least kStartDistance from the start node and no farther from the
  // destination than the from point is. With from 1000 away, an end 600 away passes the second
  // test and one 1100 away fails.
  const bool keep = out.Num() > 0 && Vector3::Distance(out.Last(), Nodes[startIndex]->Location) >= kStartDistance &&
                    Vector3::Distance(from, to) >= Vector3::Distance(out.Last(), to);
  if (!keep) {
    GW_LOG(LogPath, Log, "%s", kDroppedText);
    out.Empty();
  }
  return false;
}

Actor* TwoNameActor::GetRandomNodeActor() const {
  const int32_t count = NodeActors.Num();
  if (count == 0) return nullptr;
  // With 4 actors a fraction of 0.6 gives 2.4, so index 2. The limit covers a product that reaches
  // the count itself. The chosen actor may be gone, which gives null.
  const int32_t pick = std::min(count - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(count)));
  return NodeActors[pick].Get();
}

void TwoNameActor::OnStartPlay() {
  Actor::OnStartPlay();
  SetControlPathGraph(GetLocalPlayerControl(this), this);
}

void TwoNameActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // A request made before there is a world stays pending until a later tick.
  if (!BuildRequested || !GetWorld()) return;
  // Without a tag NodeActors is used as it was filled from elsewhere.
  if (!NodeTag.IsNone()) {
    NodeActors.Empty();
    GetWorld()->ForEachActor([this](Actor* actor) {
      if (actor->HasTag(NodeTag)) NodeActors.Add(actor);
    });
  }
  // When no actor was found the earlier graph stays, yet the request still counts as done.
  if (NodeActors.Num() > 0) BuildGraph();
  BuildRequested = 0;
}

GW_DESCRIBE_CLASS(TwoNameActor, d) {
  d.Member("BuildRequested", &TwoNameActor::BuildRequested)
      .Member("SecondFlag", &TwoNameActor::SecondFlag)
      .Member("NodeTag", &TwoNameActor::NodeTag)
      .Member("PassTag", &TwoNameActor::PassTag);
}
