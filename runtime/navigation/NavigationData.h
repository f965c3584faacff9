#pragma once
// NavigationData: the navigation mesh of one agent size, built with Recast from boxes of collision
// geometry and queried with Detour.
//
// Geometry comes in sources (a level, a streamed level piece), each a list of boxes under an id.
// The mesh is tiled on a fixed world grid: setting or removing a source rebuilds only the tiles
// that its old or new boxes reach, from every source's boxes that overlap them.
//
// Queries answer false for non-finite input, for points off the mesh and for an empty mesh; the
// out value is then left as it was. Random choices use the runtime's seeded generator, so the same
// seed and geometry give the same answers. Game thread only (one Detour query object inside).
#include <cstdint>
#include <map>
#include <vector>

#include "core/StdUniquePtr.h"
#include "runtime/navigation/NavigationAgent.h"
#include "runtime/navigation/NavigationBox.h"
#include "runtime/navigation/NavigationPath.h"
#include "runtime/math/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;

struct NavigationTileCoord {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const NavigationTileCoord&) const = default;
  auto operator<=>(const NavigationTileCoord&) const = default;
};

class NavigationData {
 public:
  // Our choice: the extent used for a zero or negative extent component, and for the ends of a
  // path search: half a metre across, two and a half up and down.
  static constexpr float kDefaultExtentHorizontal = 50.0f;
  static constexpr float kDefaultExtentVertical = 250.0f;

  explicit NavigationData(const NavigationAgent& agent, const NavigationBuildSettings& build = {});
  ~NavigationData();
  NavigationData(const NavigationData&) = delete;
  NavigationData& operator=(const NavigationData&) = delete;

  const NavigationAgent& GetAgent() const { return agent_; }
  const NavigationBuildSettings& GetBuildSettings() const { return build_; }

  // --- Geometry. Both answer the tiles rebuilt (sorted). Boxes with a non-finite or negative
  // size, or reaching beyond a million units from the origin, are left out of the build (logged);
  // a source with a box that spans more tiles than the mesh holds is refused whole (logged, the
  // old geometry of the source stays).
  std::vector<NavigationTileCoord> SetGeometrySource(uint64_t sourceId, std::vector<NavigationBox> boxes);
  std::vector<NavigationTileCoord> RemoveGeometrySource(uint64_t sourceId);
  bool HasGeometrySource(uint64_t sourceId) const { return sources_.count(sourceId) != 0; }
  // Tiles that hold at least one walkable polygon.
  int32_t GetTileCount() const;
  bool IsEmpty() const { return GetTileCount() == 0; }
  // The tile grid cell holding a world point.
  NavigationTileCoord TileAt(const Vector3& point) const;

  // --- Queries
  // The nearest walkable point within the box of half size extent around point.
  bool ProjectPoint(const Vector3& point, const Vector3& extent, Vector3& out,
                    NavigationFilterFlags filter = {}) const;
  // A random walkable point reachable from origin (projected with the default extent) whose
  // horizontal distance from origin is at most radius.
  bool RandomReachablePointInRadius(const Vector3& origin, float radius, Vector3& out,
                                    NavigationFilterFlags filter = {}) const;
  // A random walkable point anywhere on the mesh (polygons weighted by area).
  bool RandomPoint(Vector3& out, NavigationFilterFlags filter = {}) const;
  // Synchronous path search between the projections of from and to. True with a path (partial
  // when the goal cannot be reached: it then ends at the closest reachable point).
  bool FindPath(const Vector3& from, const Vector3& to, NavigationPath& out, NavigationFilterFlags filter = {}) const;
  // Walks the mesh surface from from toward to: true when an edge of the mesh stops the ray, with
  // hitLocation where it stops; false when the way is clear or from is off the mesh.
  bool Raycast(const Vector3& from, const Vector3& to, Vector3& hitLocation, NavigationFilterFlags filter = {}) const;

  // Detour's own objects (benchmarks and tests compare against them).
  const dtNavMesh* GetDetourMesh() const { return mesh_.get(); }

 private:
  struct Source {
    std::vector<NavigationBox> boxes;
    std::vector<float> bounds;  // Recast-space min xyz, max xyz per box
  };
  void RebuildTile(NavigationTileCoord tile);
  bool AddTouchedTiles(const Source& source, std::vector<NavigationTileCoord>& tiles) const;
  std::vector<NavigationTileCoord> RebuildTiles(std::vector<NavigationTileCoord> tiles);

  NavigationAgent agent_;
  NavigationBuildSettings build_;
  std::map<uint64_t, Source> sources_;
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
};
