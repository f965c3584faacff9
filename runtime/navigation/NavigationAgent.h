#pragma once
// NavigationAgent: the size of the characters a navigation data is built for, and the voxel
// settings of its Recast build. The agent comes from the configuration ([Navigation] in engine.ini:
// AgentRadius, AgentHeight, AgentMaxClimb, AgentMaxSlope); a missing or unreadable key keeps the
// default below. Lengths are world units, angles degrees.
#include <cstdint>

struct NavigationAgent {
  // Our defaults: the runtime character's capsule (radius 42, half height 96).
  float radius = 42.0f;
  float height = 192.0f;
  float maxClimb = 45.0f;
  float maxSlopeDegrees = 45.0f;
};

struct NavigationBuildSettings {
  // Our choices: 10-unit voxels across, 5 up (half, as Recast advises), 64-voxel tiles (640 units),
  // so a piece of level touches few tiles and a rebuild stays small.
  float cellSize = 10.0f;
  float cellHeight = 5.0f;
  int32_t tileSizeCells = 64;
  // Tiles present at once and polygons per tile: 12 + 10 bits of Detour's 32-bit polygon
  // reference, leaving the 10 salt bits it needs.
  int32_t maxTiles = 4096;
  int32_t maxPolysPerTile = 1024;

  // A tile's width in world units.
  float TileWorldSize() const { return static_cast<float>(tileSizeCells) * cellSize; }
};

// Filter flags of a query: a polygon passes when it has one of include and none of exclude.
// Every walkable polygon carries kNavigationWalkableFlag.
inline constexpr uint16_t kNavigationWalkableFlag = 0x1;
struct NavigationFilterFlags {
  uint16_t include = 0xFFFF;
  uint16_t exclude = 0;
};

// The agent of the configuration (defaults where the store or a key is missing).
NavigationAgent ReadConfiguredNavigationAgent();
