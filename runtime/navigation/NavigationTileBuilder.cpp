/*
 * Turns the boxes reaching one tile into a Detour tile blob. Each box is cut into vertical spans
 * by a line-against-box test at every column centre, and Recast then filters, erodes, partitions
 * and outlines those spans into polygons for Detour. The steps run in a fixed order, each
 * consuming the result of the one before, and any failure leaves by returning the empty result.
 * World (x, y, z) becomes Recast (x, z, y), so index 1 of the bounds is height and index 2 is the
 * world's y.
 */
#include "runtime/navigation/NavigationTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Recast objects must go back through their own matching free functions. As unique_ptr deleters
// these also cover the early returns of the build.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Rounds up so erosion is never narrower than the agent: radius 34 with cells of 10 gives 4 cells,
// not 3.
int WalkableRadiusCells(const NavigationAgent& agent, const NavigationBuildSettings& build) {
  return static_cast<int>(std::ceil(agent.radius / build.cellSize));
}

// Recast's tuning left to us: the usual values for character-sized agents.
constexpr float kMaxSimplificationError = 1.3f;
// Both region limits count cells, so the area they stand for grows with the square of the cell
// size: 64 cells of 10 units cover 6400 square units.
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;
// Must not exceed Detour's DT_VERTS_PER_POLYGON (6 by default), or dtCreateNavMeshData refuses the
// tile.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6.0f;
constexpr float kDetailMaxErrorCells = 1.0f;

// The part of the vertical line at (x, y) inside the box, and whether the face it leaves by on top
// is walkable (its outward normal is at least walkableUp upward). False when the line misses.
bool VerticalSpanInBox(const NavigationBox& box, float x, float y, float walkableUp, float& low, float& high,
                       bool& walkable) {
  const Vector3 axes[3] = {box.axisX, box.axisY, box.axisZ};
  const float half[3] = {box.halfExtent.x, box.halfExtent.y, box.halfExtent.z};
  // The line starts at z = 0 and runs straight up, so its parameter is world height and low and
  // high need no conversion. For an upright box centred at z 100 with half height 20, o is -100
  // and d is 1, giving 80 to 120.
  const Vector3 offset = Vector3{x, y, 0.0f} - box.center;
  low = -FLT_MAX;
  high = FLT_MAX;
  float exitUp = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(offset, axes[i]);
    const float d = axes[i].z;
    // The line runs parallel to this pair of faces: it is either outside them for its whole length
    // or not limited by them, and dividing by d would be meaningless.
    if (std::fabs(d) < 1e-6f) {
      if (std::fabs(o) > half[i]) return false;
      continue;
    }
    float enter = (-half[i] - o) / d;
    float leave = (half[i] - o) / d;
    // An axis pointing downward meets its two faces in the opposite order.
    if (enter > leave) std::swap(enter, leave);
    low = std::max(low, enter);
    if (leave < high) {
      high = leave;
      exitUp = std::fabs(d);  // the exit face's normal is this axis, turned upward
    }
    if (low > high) return false;
  }
  // With a 45 degree limit walkableUp is about 0.707. A box tilted by 30 degrees is walkable where
  // the line leaves by its top (0.866), but not where it leaves by the raised side (0.5).
  walkable = exitUp >= walkableUp;
  return low <= high;
}

// A column gets a span only when its centre line passes through the box. False means Recast could
// not add a span; a box wholly outside the field gives an empty range and true.
bool FillBoxColumns(rcContext& context, rcHeightfield& field, const rcConfig& cfg, const NavigationBox& box,
                    float walkableUp) {
  float reach[3] = {0.0f, 0.0f, 0.0f};
  // The largest corner offsets give the half size of the footprint seen from above, whatever the
  // box's rotation.
  for (int c = 0; c < 8; ++c) {
    const Vector3 corner = box.Corner(c) - box.center;
    reach[0] = std::max(reach[0], std::fabs(corner.x));
    reach[1] = std::max(reach[1], std::fabs(corner.y));
  }
  // Clamping keeps only the columns inside this field. With bmin at -70, cells of 10, centre 0 and
  // reach 20, the range is columns 5 to 9.
  const int x0 = std::max(0, static_cast<int>(std::floor((box.center.x - reach[0] - cfg.bmin[0]) / cfg.cs)));
  const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((box.center.x + reach[0] - cfg.bmin[0]) / cfg.cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((box.center.y - reach[1] - cfg.bmin[2]) / cfg.cs)));
  const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((box.center.y + reach[1] - cfg.bmin[2]) / cfg.cs)));
  for (int cz = z0; cz <= z1; ++cz) {
    for (int cx = x0; cx <= x1; ++cx) {
      const float x = cfg.bmin[0] + (static_cast<float>(cx) + 0.5f) * cfg.cs;
      const float y = cfg.bmin[2] + (static_cast<float>(cz) + 0.5f) * cfg.cs;
      float low = 0.0f, high = 0.0f;
      bool walkable = false;
      if (!VerticalSpanInBox(box, x, y, walkableUp, low, high, walkable)) continue;
      // Rounds outward and keeps the top at least one cell above the bottom, so a flat box still
      // makes a span. With bmin 75 and cells of 5, heights 80 to 120 become 1 to 9.
      const int bottom = std::clamp(static_cast<int>(std::floor((low - cfg.bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
      const int top = std::clamp(static_cast<int>(std::ceil((high - cfg.bmin[1]) / cfg.ch)), bottom + 1, RC_SPAN_MAX_HEIGHT);
      // Where spans overlap with tops within walkableClimb of each other, the merged span keeps
      // the walkable area.
      if (!rcAddSpan(&context, field, cx, cz, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top),
                     walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, cfg.walkableClimb))
        return false;
    }
  }
  return true;
}

}  // namespace

// Must match borderSize times the cell size in BuildNavigationTile: geometry gathered with a
// smaller margin would be absent from the border voxels, and neighbouring tiles could disagree at
// their shared edge.
float NavigationTileBorder(const NavigationAgent& agent, const NavigationBuildSettings& build) {
  return static_cast<float>(WalkableRadiusCells(agent, build) + 3) * build.cellSize;
}

NavigationTileData BuildNavigationTile(const NavigationAgent& agent, const NavigationBuildSettings& build, int tileX,
                                       int tileY, const NavigationTileGeometry& geometry) {
  NavigationTileData out;
  if (geometry.boxes.empty()) return out;

  // 1. Configuration: the tile's square plus its border, the geometry's height range.
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = build.cellSize;
  cfg.ch = build.cellHeight;
  cfg.walkableSlopeAngle = agent.maxSlopeDegrees;
  // Height rounds up and climb rounds down, so the agent never gets more headroom or step than it
  // has: with cells of 10, height 176 needs 18 cells and climb 45 allows 4.
  cfg.walkableHeight = static_cast<int>(std::ceil(agent.height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(agent.maxClimb / cfg.ch));
  cfg.walkableRadius = WalkableRadiusCells(agent, build);
  cfg.maxEdgeLen = cfg.walkableRadius * 8;
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.tileSize = build.tileSizeCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
  cfg.detailSampleMaxError = cfg.ch * kDetailMaxErrorCells;

  const float tileSize = build.TileWorldSize();
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The field starts one border before the tile's square and ends one border after it: tile 1 with
  // a tile size of 1000 and a border of 70 covers 930 to 2070.
  cfg.bmin[0] = static_cast<float>(tileX) * tileSize - border;
  cfg.bmin[1] = geometry.minZ - cfg.ch;
  cfg.bmin[2] = static_cast<float>(tileY) * tileSize - border;
  cfg.bmax[0] = static_cast<float>(tileX + 1) * tileSize + border;
  cfg.bmax[1] = geometry.maxZ + agent.height;
  cfg.bmax[2] = static_cast<float>(tileY + 1) * tileSize + border;

  rcContext context(false);

  // 2. Fill the voxel field with the boxes as solids (each column from the box's bottom to its top).
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return out;
  // The slope limit as the smallest upward part of a unit normal; a steeper face has a smaller
  // one.
  const float walkableUp = std::cos(agent.maxSlopeDegrees * 3.14159265f / 180.0f);
  for (const NavigationBox* box : geometry.boxes)
    if (!FillBoxColumns(context, *solid, cfg, *box, walkableUp)) return out;

  // 3. Filter what the agent cannot stand on: low overhangs, ledges, too little headroom.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  // The overhang filter can make spans walkable again, so it has to run before the ledge and
  // headroom filters, which only take walkability away.
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  // 4. Compact field, eroded by the agent's radius, split into regions.
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return out;
  // The compact field holds what the later steps need, so the voxels are freed early to lower peak
  // memory.
  solid.reset();
  // Erosion comes before the regions so that polygon edges already keep the agent's centre a
  // radius away from walls and drops.
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) return out;
  // rcBuildRegions grows its regions from this distance field and cannot run without it.
  if (!rcBuildDistanceField(&context, *compact)) return out;
  if (!rcBuildRegions(&context, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

  // 5. Contours, polygons and the height detail.
  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return out;
  if (contours->nconts == 0) return out;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *mesh)) return out;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&context, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return out;
  // A tile over the polygon limit gives the same empty result as one with no polygons.
  if (mesh->npolys == 0 || mesh->npolys > build.maxPolysPerTile) return out;

  // 6. Detour tile data: every walkable polygon gets the walkable flag.
  for (int i = 0; i < mesh->npolys; ++i) {
    // A polygon whose flags stay 0 matches no include bit, so Detour's standard filter would skip
    // it.
    if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->flags[i] = kNavigationWalkableFlag;
  }
  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike the cell counts in cfg.
  params.walkableHeight = agent.height;
  params.walkableRadius = agent.radius;
  params.walkableClimb = agent.maxClimb;
  params.tileX = tileX;
  params.tileY = tileY;
  params.tileLayer = 0;
  // The mesh's bounds, not cfg's: Recast has already taken the border off them, and the vertices
  // are relative to this corner.
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // On success the caller holds the buffer until a mesh takes it over.
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out = NavigationTileData{};
  }
  return out;
}
