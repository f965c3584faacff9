#pragma once
// The Recast build of one navigation tile. Internal to the navigation data. Recast is Y up: its
// (x, y, z) is the world's (x, z, y); the mesh's tile grid starts at the world origin.
#include <vector>

#include "runtime/navigation/NavigationAgent.h"
#include "runtime/navigation/NavigationBox.h"

// The boxes that reach a tile, with their world bounds (min z and max z give the field's height).
struct NavigationTileGeometry {
  std::vector<const NavigationBox*> boxes;
  float minZ = 0.0f;
  float maxZ = 0.0f;
};

struct NavigationTileData {
  unsigned char* data = nullptr;  // allocated with dtAlloc; the mesh frees it once added
  int size = 0;
};

// How far outside its own square a tile looks at geometry, in world units (Recast's border).
float NavigationTileBorder(const NavigationAgent& agent, const NavigationBuildSettings& build);

// Builds tile (tileX, tileY) from the geometry that overlaps it. An empty result (data null)
// means the tile holds no walkable polygon; a failed step of Recast gives an empty result too.
NavigationTileData BuildNavigationTile(const NavigationAgent& agent, const NavigationBuildSettings& build, int tileX,
                                       int tileY, const NavigationTileGeometry& geometry);
