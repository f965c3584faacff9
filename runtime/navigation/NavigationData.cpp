/*
 * Turns collision boxes into a tiled Detour navigation mesh and answers point, path and ray
 * queries on it. Each geometry source keeps its boxes beside their bounds in Recast's axes;
 * changing a source finds the tiles its old and new bounds touch and rebuilds just those from the
 * boxes of all sources. Queries convert to Recast's axes, snap the start to the nearest polygon,
 * ask Detour and convert back. They share one query object, which is null when set-up failed, and
 * they write their result only on success.
 */
#include "runtime/navigation/NavigationData.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "runtime/log/Log.h"
#include "runtime/navigation/NavigationMath.h"
#include "runtime/navigation/NavigationTileBuilder.h"
#include "runtime/platform/Random.h"

namespace {

// Our choices: Detour's search node pool, the longest polygon corridor and corner list of a path,
// and how many random samples a radius query draws before it falls back to a ray toward the last.
constexpr int kMaxSearchNodes = 2048;
// Also the size of the polygon arrays that the queries put on the stack.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxPathPoints = 256;
constexpr int kRandomPointTries = 16;
// Our bound on geometry coordinates: boxes reaching farther out are left out of the build (they
// would only overflow the tile grid's arithmetic).
constexpr float kMaxWorldCoordinate = 1.0e6f;

// Recast and Detour are Y up; the world is Z up.
void ToRecast(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.z;
  out[2] = v.y;
}
// Swapping the second and third component is its own inverse, so this mirrors ToRecast: world (1,
// 2, 3) becomes (1, 3, 2) and comes back as (1, 2, 3).
Vector3 FromRecast(const float* r) { return {r[0], r[2], r[1]}; }

// Zero half extents pass, so a flat box is allowed; a negative, infinite or NaN one is not.
bool IsUsableBox(const NavigationBox& box) {
  return IsFiniteVector(box.center) && IsFiniteVector(box.halfExtent) && IsFiniteVector(box.axisX) &&
         IsFiniteVector(box.axisY) && IsFiniteVector(box.axisZ) && box.halfExtent.x >= 0.0f &&
         box.halfExtent.y >= 0.0f && box.halfExtent.z >= 0.0f;
}

bool IsWithinWorld(const float* lo, const float* hi) {
  for (int i = 0; i < 3; ++i)
    if (lo[i] < -kMaxWorldCoordinate || hi[i] > kMaxWorldCoordinate) return false;
  return true;
}

// Detour asks for a number in [0, 1) through a plain function; the runtime's seeded stream gives it.
float NavigationRandomFraction() {
  // Narrowing to float can round a fraction just under one up to 1.0, which is outside the range
  // Detour expects; the largest float below one is used then.
  const float value = static_cast<float>(RuntimeRandomFraction());
  return value < 1.0f ? value : std::nextafter(1.0f, 0.0f);
}

// Area costs stay at Detour's defaults, so only the flags decide what a query may cross.
dtQueryFilter MakeFilter(NavigationFilterFlags flags) {
  dtQueryFilter filter;
  filter.setIncludeFlags(flags.include);
  filter.setExcludeFlags(flags.exclude);
  return filter;
}

}  // namespace

// Detour's objects come from its own allocator and have to go back through its free functions, not
// delete.
void NavigationData::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavigationData::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavigationData::NavigationData(const NavigationAgent& agent, const NavigationBuildSettings& build)
    : agent_(agent), build_(build), mesh_(dtAllocNavMesh()), query_(dtAllocNavMeshQuery()) {
  // The grid starts at the world origin, which TileAt and RebuildTile rely on: with the default
  // 640-unit tiles, tile (0, 0) covers 0 to 640 on both axes.
  dtNavMeshParams params{};
  params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
  params.tileWidth = build_.TileWorldSize();
  params.tileHeight = build_.TileWorldSize();
  params.maxTiles = build_.maxTiles;
  params.maxPolys = build_.maxPolysPerTile;
  if (!mesh_ || dtStatusFailed(mesh_->init(&params)) || !query_ ||
      dtStatusFailed(query_->init(mesh_.get(), kMaxSearchNodes))) {
    // Without Detour's objects every query answers false, as for a mesh with no tiles.
    query_.reset();
  }
}

NavigationData::~NavigationData() = default;

int32_t NavigationData::GetTileCount() const {
  if (!mesh_) return 0;
  int32_t count = 0;
  // Detour's public getTile(int) is the const overload, hence the pointer to const. Slots without
  // a header are unused and are not counted.
  const dtNavMesh* mesh = mesh_.get();
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header && tile->header->polyCount > 0) ++count;
  }
  return count;
}

NavigationTileCoord NavigationData::TileAt(const Vector3& point) const {
  const float size = build_.TileWorldSize();
  // Floor rather than a plain cast, which rounds toward zero: with 640-unit tiles x = -1 belongs
  // to tile -1, not to tile 0.
  return {static_cast<int32_t>(std::floor(point.x / size)), static_cast<int32_t>(std::floor(point.y / size))};
}

// Appends the tiles whose area, widened by the border, meets a box of the source; a tile may be
// listed more than once. On false the list may already hold tiles of earlier boxes, so the caller
// has to drop it.
bool NavigationData::AddTouchedTiles(const Source& source, std::vector<NavigationTileCoord>& tiles) const {
  const float size = build_.TileWorldSize();
  const float border = NavigationTileBorder(agent_, build_);
  for (size_t i = 0; i + 6 <= source.bounds.size(); i += 6) {
    // Six floats for each box: the minimum x, y, z and then the maximum x, y, z. With 640-unit
    // tiles and a border of, say, 60, a box from x 600 to 620 gives floor(540 / 640) = 0 and
    // floor(680 / 640) = 1, so the neighbour is rebuilt too although the box does not reach it.
    const float* b = &source.bounds[i];
    // Recast x is the world's x, Recast z the world's y: the tile grid's (x, y).
    const int x0 = static_cast<int>(std::floor((b[0] - border) / size));
    const int x1 = static_cast<int>(std::floor((b[3] + border) / size));
    const int y0 = static_cast<int>(std::floor((b[2] - border) / size));
    const int y1 = static_cast<int>(std::floor((b[5] + border) / size));
    // One box needing more tiles than the mesh can hold is refused before any is listed.
    if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > build_.maxTiles) return false;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) tiles.push_back({x, y});
  }
  return true;
}

std::vector<NavigationTileCoord> NavigationData::RebuildTiles(std::vector<NavigationTileCoord> tiles) {
  // A source's old and new places often overlap; sorting brings equal tiles together so that
  // unique leaves each one to be built once.
  std::sort(tiles.begin(), tiles.end());
  tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
  if (query_)
    for (const NavigationTileCoord& tile : tiles) RebuildTile(tile);
  return tiles;
}

// Replaces all boxes of the source and returns the tiles affected. An empty list leaves the source
// without geometry and clears it from its old tiles.
std::vector<NavigationTileCoord> NavigationData::SetGeometrySource(uint64_t sourceId,
                                                                   std::vector<NavigationBox> boxes) {
  std::vector<NavigationTileCoord> touched;
  // The tiles of the old boxes come first, since a tile the source has left must be rebuilt
  // without it.
  if (auto old = sources_.find(sourceId); old != sources_.end()) AddTouchedTiles(old->second, touched);
  Source source;
  int32_t leftOut = 0;
  for (const NavigationBox& box : boxes) {
    if (!IsUsableBox(box)) {
      ++leftOut;
      continue;
    }
    // Starts inverted so that the first corner sets both ends. Taking all eight corners gives a
    // rotated box its full axis-aligned bounds.
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int c = 0; c < 8; ++c) {
      float r[3];
      ToRecast(box.Corner(c), r);
      dtVmin(lo, r);
      dtVmax(hi, r);
    }
    if (!IsWithinWorld(lo, hi)) {
      ++leftOut;
      continue;
    }
    source.boxes.push_back(box);
    // Kept in step with boxes: the bounds of boxes[i] start at bounds[i * 6], and RebuildTile
    // depends on it.
    source.bounds.insert(source.bounds.end(), {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
  }
  if (leftOut > 0)
    GW_LOG(LogNavigation, Warning, "geometry source %llu: %d box(es) with a bad size or placement left out",
           static_cast<unsigned long long>(sourceId), leftOut);
  if (!AddTouchedTiles(source, touched)) {
    GW_LOG(LogNavigation, Error, "geometry source %llu: a box spans more tiles than the mesh holds; source not changed",
           static_cast<unsigned long long>(sourceId));
    // sources_ has not been touched yet, so the old geometry and its tiles stay as they were.
    return {};
  }
  // Stored before the rebuild, because RebuildTile gathers its boxes from sources_.
  sources_[sourceId] = std::move(source);
  return RebuildTiles(std::move(touched));
}

std::vector<NavigationTileCoord> NavigationData::RemoveGeometrySource(uint64_t sourceId) {
  auto found = sources_.find(sourceId);
  if (found == sources_.end()) return {};
  std::vector<NavigationTileCoord> touched;
  AddTouchedTiles(found->second, touched);  // a stored source always fits
  // The touched tiles are listed from the entry before it goes, and it goes before the rebuild so
  // that its boxes are no longer gathered.
  sources_.erase(found);
  return RebuildTiles(std::move(touched));
}

// Needs mesh_ to be set, which RebuildTiles ensures by testing query_.
void NavigationData::RebuildTile(NavigationTileCoord tile) {
  // The old tile goes first because addTile refuses a grid place that is taken. The null outputs
  // are fine as the tile was added with DT_TILE_FREE_DATA: Detour frees its data itself.
  if (const dtTileRef old = mesh_->getTileRefAt(tile.x, tile.y, 0)) mesh_->removeTile(old, nullptr, nullptr);

  const float size = build_.TileWorldSize();
  const float border = NavigationTileBorder(agent_, build_);
  const float minX = static_cast<float>(tile.x) * size - border;
  const float maxX = static_cast<float>(tile.x + 1) * size + border;
  // These two are Recast's z, the world's y, while geometry.minZ and maxZ below hold heights,
  // taken from Recast's y in b[1] and b[4].
  const float minZ = static_cast<float>(tile.y) * size - border;
  const float maxZ = static_cast<float>(tile.y + 1) * size + border;
  NavigationTileGeometry geometry;
  // With no box in reach the range stays inverted, minimum above maximum.
  geometry.minZ = FLT_MAX;
  geometry.maxZ = -FLT_MAX;
  for (const auto& [id, source] : sources_) {
    for (size_t i = 0; i < source.boxes.size(); ++i) {
      const float* b = &source.bounds[i * 6];
      // Skips a box lying wholly to one side of the widened tile; one that just touches the edge
      // is kept. Height plays no part, since a tile covers its whole column.
      if (b[3] < minX || b[0] > maxX || b[5] < minZ || b[2] > maxZ) continue;
      // Points into sources_, which must not change until the tile is built.
      geometry.boxes.push_back(&source.boxes[i]);
      geometry.minZ = std::min(geometry.minZ, b[1]);
      geometry.maxZ = std::max(geometry.maxZ, b[4]);
    }
  }
  NavigationTileData data = BuildNavigationTile(agent_, build_, tile.x, tile.y, geometry);
  // No data means there is nothing to add, and the place stays empty after the removal above.
  if (!data.data) return;
  if (dtStatusFailed(mesh_->addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
    // Detour takes over the data only when addTile succeeds; after a failure it is still ours to
    // free.
    dtFree(data.data);
    GW_LOG(LogNavigation, Error, "tile (%d, %d) does not fit in the navigation mesh (%d tiles at most)", tile.x,
           tile.y, build_.maxTiles);
  }
}

// Finds the nearest point of the mesh within a box of half size extent around point. A component
// that is zero or negative takes its default, so (0, 0, 500) widens only the vertical search.
bool NavigationData::ProjectPoint(const Vector3& point, const Vector3& extent, Vector3& out,
                                  NavigationFilterFlags flags) const {
  if (!query_ || !IsFiniteVector(point) || !IsFiniteVector(extent)) return false;
  // In Recast's order, so the world's z extent goes in the middle.
  const float half[3] = {extent.x > 0.0f ? extent.x : kDefaultExtentHorizontal,
                         extent.z > 0.0f ? extent.z : kDefaultExtentVertical,
                         extent.y > 0.0f ? extent.y : kDefaultExtentHorizontal};
  float center[3];
  ToRecast(point, center);
  const dtQueryFilter filter = MakeFilter(flags);
  dtPolyRef ref = 0;
  float nearest[3];
  // findNearestPoly also succeeds when it finds no polygon; a zero reference tells that case
  // apart.
  if (dtStatusFailed(query_->findNearestPoly(center, half, &filter, &ref, nearest)) || ref == 0) return false;
  out = FromRecast(nearest);
  return true;
}

// Snaps origin to the mesh, then draws random points until one lies within radius. If none does,
// it casts a ray toward the last one drawn.
bool NavigationData::RandomReachablePointInRadius(const Vector3& origin, float radius, Vector3& out,
                                                  NavigationFilterFlags flags) const {
  if (!query_ || !IsFiniteVector(origin) || !std::isfinite(radius) || radius < 0.0f) return false;
  const float half[3] = {kDefaultExtentHorizontal, kDefaultExtentVertical, kDefaultExtentHorizontal};
  float center[3];
  ToRecast(origin, center);
  const dtQueryFilter filter = MakeFilter(flags);
  dtPolyRef startRef = 0;
  float start[3];
  if (dtStatusFailed(query_->findNearestPoly(center, half, &filter, &startRef, start)) || startRef == 0)
    return false;

  // Detour's pick may lie outside the circle (it picks whole polygons): draw again a few times.
  float sample[3];
  bool sampled = false;
  for (int i = 0; i < kRandomPointTries; ++i) {
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findRandomPointAroundCircle(startRef, start, radius, &filter,
                                                           &NavigationRandomFraction, &ref, sample)))
      continue;
    // Marks that sample holds a point. A failed draw is skipped, and if all of them fail there is
    // no direction for the ray.
    sampled = true;
    const Vector3 point = FromRecast(sample);
    if (HorizontalDistance(point, origin) <= radius) {
      out = point;
      return true;
    }
  }
  if (!sampled) return false;

  // Then walk the surface from the start toward the last pick, stopped at the circle: whatever the
  // walk reaches is connected to the start.
  Vector3 direction = FromRecast(sample) - origin;
  // Only the horizontal direction counts, as the radius is a horizontal distance.
  direction.z = 0.0f;
  const float length = direction.Length();
  if (length <= 0.0f) return false;
  // Pulls the pick back onto the circle: with radius 100 and a pick 250 away the factor is 0.4, so
  // the goal lies 100 from origin in the same direction.
  const Vector3 goal = origin + direction * (radius / length);
  float end[3];
  ToRecast(goal, end);
  end[1] = start[1];
  float t = 0.0f;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  if (dtStatusFailed(query_->raycast(startRef, start, end, &filter, &t, normal, visited, &visitedCount,
                                     kMaxPathPolys)) ||
      visitedCount == 0)
    return false;
  float reached[3];
  // Detour sets t to FLT_MAX when no wall stops the ray; capped at 1 it gives the end itself. A t
  // of 0.3 stops 30 percent along the way.
  dtVlerp(reached, start, end, std::min(t, 1.0f));
  float height = reached[1];
  // The ray is level, so the height is taken from the last polygon it entered; if that fails, the
  // interpolated height stays.
  if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], reached, &height))) reached[1] = height;
  const Vector3 point = FromRecast(reached);
  // The ray leaves from the snapped start, which may lie off origin, so the reached point is
  // measured against origin once more.
  if (HorizontalDistance(point, origin) > radius) return false;
  out = point;
  return true;
}

bool NavigationData::RandomPoint(Vector3& out, NavigationFilterFlags flags) const {
  if (!query_) return false;
  const dtQueryFilter filter = MakeFilter(flags);
  dtPolyRef ref = 0;
  float point[3];
  if (dtStatusFailed(query_->findRandomPoint(&filter, &NavigationRandomFraction, &ref, point)) || ref == 0)
    return false;
  out = FromRecast(point);
  return true;
}

// Works in two steps: findPath gives the corridor of polygons from start to goal, then
// findStraightPath pulls it tight into corner points. Both ends must lie near the mesh, but a goal
// that cannot be reached still gives a path, marked partial.
bool NavigationData::FindPath(const Vector3& from, const Vector3& to, NavigationPath& out,
                              NavigationFilterFlags flags) const {
  if (!query_ || !IsFiniteVector(from) || !IsFiniteVector(to)) return false;
  const float half[3] = {kDefaultExtentHorizontal, kDefaultExtentVertical, kDefaultExtentHorizontal};
  const dtQueryFilter filter = MakeFilter(flags);
  float fromR[3], toR[3], start[3], end[3];
  ToRecast(from, fromR);
  ToRecast(to, toR);
  dtPolyRef startRef = 0, endRef = 0;
  if (dtStatusFailed(query_->findNearestPoly(fromR, half, &filter, &startRef, start)) || startRef == 0) return false;
  if (dtStatusFailed(query_->findNearestPoly(toR, half, &filter, &endRef, end)) || endRef == 0) return false;

  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const dtStatus status = query_->findPath(startRef, endRef, start, end, &filter, polys, &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return false;
  // The corridor is also partial when its last polygon is not the goal's, as when the way needs
  // more than kMaxPathPolys polygons.
  bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[polyCount - 1] != endRef;
  if (partial) {
    // The corridor stops short of the goal: end at its point nearest the goal.
    if (dtStatusFailed(query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr))) return false;
  }
  float corners[kMaxPathPoints * 3];
  int cornerCount = 0;
  const dtStatus straight = query_->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr,
                                                     &cornerCount, kMaxPathPoints);
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
  // A full corner list still holds a valid first stretch, so it is kept and marked partial.
  if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;
  // Cleared only now, so a failed search leaves the caller's earlier path alone.
  out.points.clear();
  out.points.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) out.points.push_back(FromRecast(&corners[i * 3]));
  out.partial = partial;
  return true;
}

// True only when a wall of the mesh stops the way from the snapped start to the target. False
// means a clear way as well as a start with no mesh near it.
bool NavigationData::Raycast(const Vector3& from, const Vector3& to, Vector3& hitLocation,
                             NavigationFilterFlags flags) const {
  if (!query_ || !IsFiniteVector(from) || !IsFiniteVector(to)) return false;
  const float half[3] = {kDefaultExtentHorizontal, kDefaultExtentVertical, kDefaultExtentHorizontal};
  const dtQueryFilter filter = MakeFilter(flags);
  float fromR[3], end[3], start[3];
  ToRecast(from, fromR);
  // The target is not snapped to the mesh: Detour walks the ray in the horizontal plane, so it may
  // lie beyond the edge.
  ToRecast(to, end);
  dtPolyRef startRef = 0;
  if (dtStatusFailed(query_->findNearestPoly(fromR, half, &filter, &startRef, start)) || startRef == 0) return false;
  float t = 0.0f;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  if (dtStatusFailed(query_->raycast(startRef, start, end, &filter, &t, normal, visited, &visitedCount,
                                     kMaxPathPolys)))
    return false;
  // FLT_MAX is Detour's sign that the end was reached without a wall; it must not get to the
  // interpolation below.
  if (t == FLT_MAX || visitedCount == 0) return false;
  float hit[3];
  dtVlerp(hit, start, end, t);
  float height = hit[1];
  // Puts the hit on the surface of the last polygon crossed, since the straight line between the
  // two heights may run above or below the ground.
  if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], hit, &height))) hit[1] = height;
  hitLocation = FromRecast(hit);
  return true;
}
