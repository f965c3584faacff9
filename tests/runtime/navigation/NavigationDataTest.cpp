/*
 * Builds navigation meshes from lists of boxes and checks path, projection, raycast and random
 * point queries against plain 2D geometry. SetGeometrySource stores boxes under a source id and
 * returns the tiles it touched; queries then run on the mesh as it stands. The helpers measure
 * from the original boxes, so expected gaps allow for the agent radius and voxel rounding. Random
 * queries draw from the runtime generator, which has to be seeded first wherever answers must
 * repeat.
 */
#include "runtime/navigation/NavigationData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/navigation/NavigationMath.h"
#include "runtime/platform/Random.h"
#include "tests/support/LogCapture.h"

namespace {

// Small levels of boxes: floors are 50 thick with their walkable top at z = 0.
NavigationBox Floor(float x0, float y0, float x1, float y1) { return NavigationBox::FromMinMax({x0, y0, -50}, {x1, y1, 0}); }
NavigationBox Block(float x0, float y0, float x1, float y1, float height = 300.0f) {
  return NavigationBox::FromMinMax({x0, y0, 0}, {x1, y1, height});
}

// Whether the segment a-b passes through the rectangle of the box seen from above.
bool SegmentCrossesBox2D(const Vector3& a, const Vector3& b, const NavigationBox& box) {
  // Clips the segment against the x range and then the y range, keeping the stretch t0..t1 that
  // lies inside both. From (500,500) to (1500,500) against a box with x 950..1050 that stretch is
  // 0.45..0.55, so it crosses. Only the centre and half extents are read, so the box must be
  // axis-aligned.
  const float lo[2] = {box.center.x - box.halfExtent.x, box.center.y - box.halfExtent.y};
  const float hi[2] = {box.center.x + box.halfExtent.x, box.center.y + box.halfExtent.y};
  const float p[2] = {a.x, a.y};
  const float d[2] = {b.x - a.x, b.y - a.y};
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 2; ++i) {
    // A segment parallel to this axis would divide by almost zero. It either lies between the two
    // sides for its whole length or misses the box; lying exactly on a side counts as a miss.
    if (std::fabs(d[i]) < 1e-6f) {
      if (p[i] <= lo[i] || p[i] >= hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // An empty or single-point overlap is no crossing, so a path may touch a corner.
    if (t0 >= t1) return false;
  }
  return true;
}

// Horizontal distance from a point to the box's rectangle (0 inside).
float DistanceToBox2D(const Vector3& p, const NavigationBox& box) {
  // How far the point lies beyond the half extent on each axis, clamped to 0 within it. Like the
  // segment test, this ignores the box's own axes.
  const float dx = std::max(std::fabs(p.x - box.center.x) - box.halfExtent.x, 0.0f);
  const float dy = std::max(std::fabs(p.y - box.center.y) - box.halfExtent.y, 0.0f);
  return std::hypot(dx, dy);
}

// The agent is declared before nav because nav's initializer reads it, and members are initialized
// in declaration order. The wall leaves an opening from y = 1500 to 2000, which is the one way
// between the two halves.
struct NavigationDataTest : testing::Test {
  NavigationAgent agent;
  NavigationData nav{agent};
  // A 2000 x 2000 room; the wall runs from y = 0 to 1500 across its middle.
  NavigationBox wall = Block(950, 0, 1050, 1500);
  void BuildRoomWithWall() { nav.SetGeometrySource(1, {Floor(0, 0, 2000, 2000), wall}); }
};

}  // namespace

TEST_F(NavigationDataTest, PathGoesAroundTheWallWithBothEnds) {
  BuildRoomWithWall();
  const Vector3 from{500, 500, 0}, to{1500, 500, 0};
  NavigationPath path;
  ASSERT_TRUE(nav.FindPath(from, to, path));
  ASSERT_GE(path.points.size(), 3u);
  EXPECT_FALSE(path.IsPartial());
  EXPECT_FALSE(path.IsRejected());
  EXPECT_LT(HorizontalDistance(path.points.front(), from), 1.0f);
  EXPECT_LT(HorizontalDistance(path.points.back(), to), 1.0f);
  // The straight line is 1000 long. Going round the wall's end at y = 1500 takes at least about
  // 2290, so a margin of 500 rules out a shortcut without depending on the exact corners.
  EXPECT_GT(path.GetLength(), Vector3::Distance(from, to) + 500.0f);
  // Correct ends and a plausible length don't prove that the path is clear, so each leg is tested
  // against the wall.
  for (size_t i = 1; i < path.points.size(); ++i)
    EXPECT_FALSE(SegmentCrossesBox2D(path.points[i - 1], path.points[i], wall)) << "segment " << i;
}

TEST_F(NavigationDataTest, PointInsideAnObstacleProjectsToTheNearestWalkablePoint) {
  const NavigationBox pillar = Block(900, 900, 1100, 1100);
  nav.SetGeometrySource(1, {Floor(0, 0, 2000, 2000), pillar});
  Vector3 out{-1, -1, -1};
  // The point is 60 from the side at y = 1100, 100 from both x sides and 140 from y = 900, so the
  // answer must lie past y = 1100.
  ASSERT_TRUE(nav.ProjectPoint({1000, 1040, 50}, {400, 400, 100}, out));
  // The walkable edge lies one agent radius (rounded up to voxels) outside the pillar.
  const float gap = DistanceToBox2D(out, pillar);
  EXPECT_GE(gap, agent.radius - 10.0f);
  EXPECT_LE(gap, agent.radius + 30.0f);
  EXPECT_GT(out.y, 1100.0f);  // the nearest side
  EXPECT_NEAR(out.z, 0.0f, 10.0f);
  // Too small a box around the point finds nothing.
  EXPECT_FALSE(nav.ProjectPoint({1000, 1040, 50}, {20, 20, 20}, out));
}

TEST_F(NavigationDataTest, RandomReachablePointsAreReachableAndInRadius) {
  // Two floors with a gap between them: points on the far one are within the radius but not
  // reachable.
  nav.SetGeometrySource(1, {Floor(0, 0, 1000, 1000), Floor(1200, 0, 2200, 1000)});
  const Vector3 origin{900, 500, 0};
  const float radius = 600.0f;
  // A fixed seed makes the 60 draws repeat from run to run, so a failure can be reproduced.
  SeedRuntimeRandom(7);
  for (int i = 0; i < 60; ++i) {
    Vector3 point;
    ASSERT_TRUE(nav.RandomReachablePointInRadius(origin, radius, point)) << i;
    EXPECT_LE(HorizontalDistance(point, origin), radius) << i;
    NavigationPath path;
    ASSERT_TRUE(nav.FindPath(origin, point, path)) << i;
    // FindPath also answers true for a partial path, so its success alone wouldn't prove that the
    // point can be reached. The radius goes to x = 1500, well onto the second floor, which starts
    // at 1200.
    EXPECT_FALSE(path.IsPartial()) << i;
    EXPECT_LT(point.x, 1000.0f) << i;
  }
  Vector3 anywhere;
  EXPECT_TRUE(nav.RandomPoint(anywhere));
}

TEST_F(NavigationDataTest, UnreachableGoalGivesAPartialPathThatEndsNearest) {
  nav.SetGeometrySource(1, {Floor(0, 0, 1000, 1000), Floor(1200, 0, 2200, 1000)});
  NavigationPath path;
  // A goal on a separate floor still gives true and a usable path. Callers have to ask IsPartial
  // to learn that it stops short, here near the first floor's edge at x = 1000.
  ASSERT_TRUE(nav.FindPath({500, 500, 0}, {1700, 500, 0}, path));
  EXPECT_TRUE(path.IsPartial());
  EXPECT_TRUE(path.IsRejected());
  EXPECT_LT(path.points.back().x, 1000.0f);
  EXPECT_GT(path.points.back().x, 900.0f);
  // A goal off every floor has no path at all.
  EXPECT_FALSE(nav.FindPath({500, 500, 0}, {5000, 5000, 0}, path));
}

TEST_F(NavigationDataTest, RaycastStopsAtTheWallAndPassesOpenFloor) {
  BuildRoomWithWall();
  Vector3 hit;
  // True means the ray was blocked. The hit lies before the wall's face at x = 950, since the
  // walkable area ends about an agent radius short of it.
  ASSERT_TRUE(nav.Raycast({500, 500, 0}, {1500, 500, 0}, hit));
  EXPECT_LT(hit.x, 950.0f);
  EXPECT_GT(hit.x, 850.0f);
  // At y = 1800 the ray goes through the opening beyond the wall's end at y = 1500.
  EXPECT_FALSE(nav.Raycast({500, 1800, 0}, {1500, 1800, 0}, hit));
}

TEST_F(NavigationDataTest, NonFiniteInputAndMissingMeshAnswerFalse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  NavigationData empty{agent};
  BuildRoomWithWall();
  for (NavigationData* data : {&nav, &empty}) {
    const bool built = data == &nav;
    // Recognizable starting values: the refused calls below must leave both the point and the path
    // as they were, with a mesh or without one.
    Vector3 out{7, 7, 7};
    NavigationPath path;
    path.points = {{1, 2, 3}};
    EXPECT_FALSE(data->ProjectPoint({nan, 0, 0}, {}, out));
    EXPECT_FALSE(data->ProjectPoint({500, 500, 0}, {inf, 1, 1}, out));
    EXPECT_FALSE(data->FindPath({500, 500, 0}, {inf, 500, 0}, path));
    EXPECT_FALSE(data->FindPath({500, nan, 0}, {500, 500, 0}, path));
    EXPECT_FALSE(data->Raycast({nan, 500, 0}, {1500, 500, 0}, out));
    EXPECT_FALSE(data->RandomReachablePointInRadius({500, 500, nan}, 100, out));
    EXPECT_FALSE(data->RandomReachablePointInRadius({500, 500, 0}, nan, out));
    EXPECT_EQ(out, (Vector3{7, 7, 7}));
    EXPECT_EQ(path.points.size(), 1u);
    // With finite input the answer depends on the mesh alone, which shows that the refusals above
    // came from the bad numbers. These calls come last because they may write to the outputs.
    EXPECT_EQ(data->ProjectPoint({500, 500, 0}, {}, out), built);
    EXPECT_EQ(data->RandomPoint(out), built);
    EXPECT_EQ(data->FindPath({500, 500, 0}, {1500, 500, 0}, path), built);
  }
}

TEST_F(NavigationDataTest, SameSeedAndGeometryGiveTheSameAnswers) {
  // Reseeds, then gathers ten reachable points, ten points from anywhere and the corners of a path
  // to the last of them. Drawing in the same order each time matters, as both kinds of query use
  // the same generator.
  auto run = [&](NavigationData& data) {
    std::vector<Vector3> points;
    SeedRuntimeRandom(0);  // the runtime generator's seed under -fixed-seed
    for (int i = 0; i < 10; ++i) {
      Vector3 p;
      EXPECT_TRUE(data.RandomReachablePointInRadius({300, 300, 0}, 800, p));
      points.push_back(p);
      EXPECT_TRUE(data.RandomPoint(p));
      points.push_back(p);
    }
    NavigationPath path;
    EXPECT_TRUE(data.FindPath({500, 500, 0}, points.back(), path));
    points.insert(points.end(), path.points.begin(), path.points.end());
    return points;
  };
  BuildRoomWithWall();
  NavigationData again{agent};
  // Another instance and another source id with the same boxes: neither may influence the answers.
  again.SetGeometrySource(9, {Floor(0, 0, 2000, 2000), wall});
  const std::vector<Vector3> first = run(nav);
  // The comparison is exact, with no tolerance. The run after it repeats on the first instance, so
  // earlier queries must not have left anything behind that changes later ones.
  EXPECT_EQ(first, run(again));
  EXPECT_EQ(first, run(nav));
}

TEST_F(NavigationDataTest, APieceComingAndGoingRebuildsOnlyItsTiles) {
  BuildRoomWithWall();
  const NavigationBox far = Floor(8000, 8000, 9000, 9000);
  const std::vector<NavigationTileCoord> added = nav.SetGeometrySource(2, {far});
  ASSERT_FALSE(added.empty());
  const float tile = nav.GetBuildSettings().TileWorldSize();
  for (const NavigationTileCoord& t : added) {
    // (t.x + 1) * tile is the tile's far edge. It must reach to within one tile of the piece,
    // which permits a neighbouring tile at the border but none back at the room.
    EXPECT_GE(static_cast<float>(t.x + 1) * tile, 8000.0f - tile);
    EXPECT_GE(static_cast<float>(t.y + 1) * tile, 8000.0f - tile);
  }
  Vector3 out;
  EXPECT_TRUE(nav.ProjectPoint({8500, 8500, 0}, {}, out));
  const int32_t withPiece = nav.GetTileCount();

  // Removal reports the same tiles in the same order as the addition did. Removing the id once
  // more touches nothing and gives an empty list.
  EXPECT_EQ(nav.RemoveGeometrySource(2), added);
  EXPECT_FALSE(nav.ProjectPoint({8500, 8500, 0}, {}, out));
  EXPECT_LT(nav.GetTileCount(), withPiece);
  NavigationPath path;
  EXPECT_TRUE(nav.FindPath({500, 500, 0}, {1500, 500, 0}, path));
  EXPECT_TRUE(nav.RemoveGeometrySource(2).empty());

  // Replacing a source's boxes drops the old ones: the wall's gone once the room is set without it.
  nav.SetGeometrySource(1, {Floor(0, 0, 2000, 2000)});
  Vector3 hit;
  EXPECT_FALSE(nav.Raycast({500, 500, 0}, {1500, 500, 0}, hit));
}

TEST_F(NavigationDataTest, RotatedBoxesBlockAlongTheirOwnAxes) {
  // A wall turned 45 degrees about Z, long enough to cut the room's diagonal band.
  NavigationBox turned;
  turned.center = {1000, 1000, 150};
  turned.halfExtent = {1200, 50, 150};
  // The square root of one half gives both axes unit length. The thin axisY points along the
  // diagonal x = y, so the ray from (600,600) to (1400,1400) meets the wall's broad side.
  const float c = std::sqrt(0.5f);
  turned.axisX = {c, -c, 0};
  turned.axisY = {c, c, 0};
  nav.SetGeometrySource(1, {Floor(0, 0, 2000, 2000), turned});
  Vector3 hit;
  EXPECT_TRUE(nav.Raycast({600, 600, 0}, {1400, 1400, 0}, hit));
  EXPECT_LT(hit.x, 1000.0f);
  // The centre of the wall projects off its turned faces, not along the world axes.
  Vector3 out;
  ASSERT_TRUE(nav.ProjectPoint({1000, 1000, 0}, {30, 30, 30}, out));
  // The dot product with the unit axisY gives the offset across the wall's thickness, whichever
  // face the point came out on.
  EXPECT_GE(std::fabs(Vector3::Dot(out - turned.center, turned.axisY)), turned.halfExtent.y + agent.radius - 10.0f);
}

TEST_F(NavigationDataTest, BadBoxesAreLeftOutAndAnOversizedSourceIsRefusedWhole) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Three kinds of bad box: a negative half extent, a centre far out of range and a NaN in an
  // axis. The good floor listed with them must still be built.
  NavigationBox negative = Floor(0, 0, 100, 100);
  negative.halfExtent.x = -5.0f;
  NavigationBox farAway = Floor(0, 0, 100, 100);
  farAway.center.x = 1.0e30f;
  NavigationBox broken = Floor(0, 0, 100, 100);
  broken.axisX.y = nan;
  nav.SetGeometrySource(1, {Floor(0, 0, 1000, 1000), negative, farAway, broken});
  Vector3 out;
  EXPECT_TRUE(nav.ProjectPoint({500, 500, 0}, {}, out));

  // A floor a million units across would need far more tiles than the mesh holds.
  LogCapture log;
  EXPECT_TRUE(nav.SetGeometrySource(1, {Floor(-900000, -900000, 900000, 900000)}).empty());
  EXPECT_TRUE(log.HasError("more tiles than the mesh holds"));
  // The refused call left the source's earlier floor in place. The point at -5000 lies on the
  // oversized floor only, so finding nothing there shows that no part of it was built.
  EXPECT_TRUE(nav.ProjectPoint({500, 500, 0}, {}, out));
  EXPECT_FALSE(nav.ProjectPoint({-5000, -5000, 0}, {}, out));
}
