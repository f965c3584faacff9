// The navigation layer: building the mesh of a 60 x 60-cell level of boxes (100-unit cells, a
// floor box per cell and a pillar in every fifth), and 10,000 path queries between the same
// seeded pairs of points through NavigationData::FindPath and directly on Detour's query object
// (projection of both ends, corridor search, corner list), so the ratio is our layer's overhead;
// and a piece of walls streaming in and out of the built level.
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "runtime/navigation/NavigationData.h"
#include "runtime/platform/Random.h"

namespace {

constexpr int kCells = 60;
constexpr float kCellSize = 100.0f;
constexpr int kQueries = 10000;

std::vector<NavigationBox> MakeLevel() {
  std::vector<NavigationBox> boxes;
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const float x0 = static_cast<float>(x) * kCellSize, y0 = static_cast<float>(y) * kCellSize;
      boxes.push_back(NavigationBox::FromMinMax({x0, y0, -50.0f}, {x0 + kCellSize, y0 + kCellSize, 0.0f}));
      if ((x * 7 + y * 3) % 5 == 0)
        boxes.push_back(NavigationBox::FromMinMax({x0 + 30.0f, y0 + 30.0f, 0.0f}, {x0 + 70.0f, y0 + 70.0f, 200.0f}));
    }
  }
  return boxes;
}

struct Level {
  std::unique_ptr<NavigationData> data;
  std::vector<Vector3> from, to;
};

const Level& SharedLevel() {
  static const Level level = [] {
    Level made;
    made.data = std::make_unique<NavigationData>(NavigationAgent{});
    made.data->SetGeometrySource(1, MakeLevel());
    SeedRuntimeRandom(12345);
    const float span = static_cast<float>(kCells) * kCellSize;
    for (int i = 0; i < kQueries; ++i) {
      made.from.push_back({static_cast<float>(RuntimeRandomFraction()) * span,
                           static_cast<float>(RuntimeRandomFraction()) * span, 0.0f});
      made.to.push_back({static_cast<float>(RuntimeRandomFraction()) * span,
                         static_cast<float>(RuntimeRandomFraction()) * span, 0.0f});
    }
    return made;
  }();
  return level;
}

void BM_NavigationBuild60x60(benchmark::State& state) {
  const std::vector<NavigationBox> boxes = MakeLevel();
  for (auto _ : state) {
    NavigationData data{NavigationAgent{}};
    benchmark::DoNotOptimize(data.SetGeometrySource(1, boxes));
    state.counters["tiles"] = static_cast<double>(data.GetTileCount());
  }
}
BENCHMARK(BM_NavigationBuild60x60)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 x 10-cell piece streaming in and out of the built level: only its tiles are rebuilt.
void BM_NavigationPieceInAndOut(benchmark::State& state) {
  NavigationData data{NavigationAgent{}};
  data.SetGeometrySource(1, MakeLevel());
  std::vector<NavigationBox> piece;
  for (int i = 0; i < 10; ++i)
    piece.push_back(NavigationBox::FromMinMax({2000.0f + 100.0f * i, 2000.0f, 0.0f}, {2050.0f + 100.0f * i, 3000.0f, 200.0f}));
  size_t tiles = 0;
  for (auto _ : state) {
    tiles = data.SetGeometrySource(2, piece).size();
    data.RemoveGeometrySource(2);
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_NavigationPieceInAndOut)->Unit(benchmark::kMillisecond);

void BM_PathQueriesOurLayer(benchmark::State& state) {
  const Level& level = SharedLevel();
  NavigationPath path;
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (int i = 0; i < kQueries; ++i) found += level.data->FindPath(level.from[i], level.to[i], path) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
}
BENCHMARK(BM_PathQueriesOurLayer)->Unit(benchmark::kMillisecond);

void BM_PathQueriesDetourDirect(benchmark::State& state) {
  const Level& level = SharedLevel();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(level.data->GetDetourMesh(), 2048);
  dtQueryFilter filter;
  const float half[3] = {NavigationData::kDefaultExtentHorizontal, NavigationData::kDefaultExtentVertical,
                         NavigationData::kDefaultExtentHorizontal};
  dtPolyRef polys[512];
  float corners[256 * 3];
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (int i = 0; i < kQueries; ++i) {
      // Recast is Y up: the world's (x, y, z) is (x, z, y) there.
      const float a[3] = {level.from[i].x, level.from[i].z, level.from[i].y};
      const float b[3] = {level.to[i].x, level.to[i].z, level.to[i].y};
      dtPolyRef startRef = 0, endRef = 0;
      float start[3], end[3];
      query->findNearestPoly(a, half, &filter, &startRef, start);
      query->findNearestPoly(b, half, &filter, &endRef, end);
      if (!startRef || !endRef) continue;
      int polyCount = 0;
      query->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, 512);
      if (polyCount == 0) continue;
      if (polys[polyCount - 1] != endRef) query->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
      int cornerCount = 0;
      query->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount, 256);
      found += cornerCount > 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
  dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathQueriesDetourDirect)->Unit(benchmark::kMillisecond);

}  // namespace
