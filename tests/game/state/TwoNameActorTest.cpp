// The path graph: nodes joined by sight, thinning of sight triangles, the search with its
// refusals, and the partial path when the goal cannot be reached.
#include "game/state/TwoNameActor.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/library/NavigationQueries.h"
#include "game/state/GraphNode.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

class NodeMarker : public Actor {
  GW_CLASS(NodeMarker, Actor)

 public:
  NodeMarker() {
    AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root")));
    tags.Add(NameValue("PathNode"));
  }
};

class Wall : public Actor {
  GW_CLASS(Wall, Actor)

 public:
  Wall() {
    auto* box = CreateDefaultSubobject<BoxVolume>(NameValue("Box"));
    box->SetBoxExtent(Vector3(20, 400, 200));
    AssignRootComponent(box);
  }
};

GW_DESCRIBE_CLASS(NodeMarker, d) { (void)d; }
GW_DESCRIBE_CLASS(Wall, d) { (void)d; }

struct GraphFixture {
  TestWorld test;
  TwoNameActor* graph = nullptr;
  GraphFixture() {
    PhysicsScene::Install(test.world());
    graph = test.SpawnAt<TwoNameActor>(Vector3());
  }
  NodeMarker* Node(float x, float y) { return test.SpawnAt<NodeMarker>(Vector3(x, y, 100)); }
  void Build() {
    if (!test.world().HasBegunPlay()) test.BeginPlay();
    graph->BuildRequested = 1;
    test.Tick(0.05f);
  }
  GraphNode* N(int i) { return graph->Nodes[i]; }
};

TEST(TwoNameActor, WithoutTaggedActorsNothingIsBuiltAndTheRequestIsCleared) {
  GraphFixture f;
  f.Build();
  EXPECT_EQ(f.graph->Nodes.Num(), 0);
  EXPECT_EQ(f.graph->BuildRequested, 0);
  EXPECT_EQ(f.graph->GetRandomNodeActor(), nullptr);
}

TEST(TwoNameActor, TheLongestSideOfASightTriangleGoesUnlessItIsThePairExamined) {
  GraphFixture f;
  f.Node(0, 0);      // A
  f.Node(1000, 0);   // B: A-B is the longest side
  f.Node(400, 300);  // C
  f.Build();
  ASSERT_EQ(f.graph->Nodes.Num(), 3);
  EXPECT_FALSE(f.N(0)->HasNeighbour(f.N(1)));
  EXPECT_FALSE(f.N(1)->HasNeighbour(f.N(0)));
  EXPECT_TRUE(f.N(0)->HasNeighbour(f.N(2)));
  EXPECT_TRUE(f.N(1)->HasNeighbour(f.N(2)));
  EXPECT_TRUE(f.N(2)->HasNeighbour(f.N(0)) && f.N(2)->HasNeighbour(f.N(1)));
  // The search goes round by C, from the start point to the destination.
  DynamicArray<Vector3> path;
  ASSERT_TRUE(f.graph->FindPath(path, Vector3(-100, 0, 100), Vector3(1100, 0, 100), true));
  ASSERT_EQ(path.Num(), 5);
  EXPECT_EQ(path[0], Vector3(-100, 0, 100));
  EXPECT_EQ(path[2], f.N(2)->Location);
  EXPECT_EQ(path[4], Vector3(1100, 0, 100));
  // A destination within the end distance of the goal node is not appended again.
  ASSERT_TRUE(f.graph->FindPath(path, Vector3(-100, 0, 100), Vector3(1010, 0, 100), true));
  EXPECT_EQ(path.Last(), f.N(1)->Location);
  EXPECT_EQ(f.N(0)->G, 0.0f) << "searches leave the graph as it is";
}

TEST(TwoNameActor, AWallBlocksSightUnlessItIsIgnoredOrSeeThrough) {
  enum class Way { Blocks, Ignored, Tagged };
  for (const Way way : {Way::Blocks, Way::Ignored, Way::Tagged}) {
    GraphFixture f;
    f.Node(0, 0);
    f.Node(1000, 0);
    auto* wall = f.test.SpawnAt<Wall>(Vector3(500, 0, 100));
    if (way == Way::Ignored) f.graph->IgnoredActors.Add(wall);
    if (way == Way::Tagged) wall->tags.Add(NameValue("SeeThrough"));
    f.Build();
    ASSERT_EQ(f.graph->Nodes.Num(), 2);
    EXPECT_EQ(f.N(0)->HasNeighbour(f.N(1)), way != Way::Blocks) << static_cast<int>(way);
  }
}

TEST(TwoNameActor, RefusalsAndTheBestPartialPath) {
  GraphFixture f;
  f.Node(0, 0);
  f.Node(600, 0);
  f.Node(3000, 0);  // behind the wall: unreachable
  f.test.SpawnAt<Wall>(Vector3(1800, 0, 100));
  f.Build();
  DynamicArray<Vector3> path;
  path.Add(Vector3(1, 1, 1));
  EXPECT_FALSE(f.graph->FindPath(path, Vector3(10, 0, 100), Vector3(20, 0, 100), true)) << "same node";
  EXPECT_EQ(path.Num(), 0);
  // The goal node cannot be reached: the path to the node nearest the destination is kept.
  EXPECT_FALSE(f.graph->FindPath(path, Vector3(-50, 0, 100), Vector3(3000, 0, 100), true));
  ASSERT_EQ(path.Num(), 2);
  EXPECT_EQ(path.Last(), f.N(1)->Location);
  // From beyond the destination a partial path would lead no nearer: dropped.
  EXPECT_FALSE(f.graph->FindPath(path, Vector3(600, 0, 100), Vector3(3100, 0, 100), true));
  EXPECT_EQ(path.Num(), 0);
  // With sight tests no node is seen from behind the wall's far side of the start: no start.
  TwoNameActor* empty = f.test.SpawnAt<TwoNameActor>(Vector3());
  EXPECT_FALSE(empty->FindPath(path, Vector3(), Vector3(100, 0, 0), false));
}

TEST(TwoNameActor, ARebuildReplacesTheNodesAndOldLinksAreNotRead) {
  GraphFixture f;
  f.Node(0, 0);
  auto* second = f.Node(500, 0);
  f.Build();
  ASSERT_EQ(f.graph->Nodes.Num(), 2);
  second->Destroy();
  f.Build();
  ASSERT_EQ(f.graph->Nodes.Num(), 1);
  EXPECT_EQ(f.N(0)->Neighbours.Num(), 0);
}

}  // namespace

namespace {
// The graph registers with the local player's control; the path-point query takes its complete
// route as it stands (first point dropped, nothing raised) and ends a partial one at the goal.
TEST(TwoNameActor, ThePathPointQueryUsesTheRegisteredGraphsRoute) {
  LocalControlWorld w;
  PhysicsScene::Install(w.test.world());
  auto* graph = w.test.SpawnAt<TwoNameActor>(Vector3());
  for (const float x : {0.0f, 600.0f, 1200.0f, 3000.0f}) w.test.SpawnAt<NodeMarker>(Vector3(x, 0, 100));
  w.test.SpawnAt<Wall>(Vector3(2100, 0, 100));
  w.BeginPlay();
  EXPECT_EQ(w.control->PathGraph.Get(), graph);
  graph->BuildRequested = 1;
  w.test.Tick(0.05f);
  struct Case {
    Vector3 goal;
    bool complete;
  };
  for (const Case c : {Case{{1200, 0, 100}, true}, Case{{3000, 0, 100}, false}}) {
    DynamicArray<Vector3> route;
    ASSERT_EQ(graph->FindPath(route, Vector3(-50, 0, 100), c.goal, false), c.complete);
    ASSERT_GE(route.Num(), 2);
    if (!c.complete) route.Add(c.goal);  // no navigation here: the goal ends the partial route
    DynamicArray<Vector3> points;
    NavigationQueries::FindPathPoints(&w.test.world(), points, Vector3(-50, 0, 100), c.goal);
    ASSERT_EQ(points.Num(), route.Num() - 1) << c.goal.x;
    for (int32_t i = 0; i < points.Num(); ++i) EXPECT_EQ(points[i], route[i + 1]) << c.goal.x;
  }
}
}  // namespace
