/*
 * Holds two function pointers that a collision layer registers through one setter and routes scene
 * lookup and scene creation to them; while a pointer is null, its call answers null instead of
 * failing.
 */
#include "runtime/world/WorldCollisionInterface.h"

namespace {
// Constant-initialised, so the layer's registration from its static initialiser always holds.
constinit FindCollisionSceneFunction gFindScene = nullptr;
constinit InstallCollisionSceneFunction gInstallScene = nullptr;
}  // namespace

void SetCollisionSceneFunctions(FindCollisionSceneFunction find, InstallCollisionSceneFunction install) {
  gFindScene = find;
  gInstallScene = install;
}

WorldCollisionInterface* FindCollisionScene(const World* world) { return gFindScene ? gFindScene(world) : nullptr; }

WorldCollisionInterface* InstallCollisionScene(World& world) { return gInstallScene ? gInstallScene(world) : nullptr; }
