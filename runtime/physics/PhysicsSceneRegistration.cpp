// The world's shapes and movers reach their world's scene through the collision interface
// (WorldCollisionInterface.h); this registers how the scene is found and made.
#include "runtime/physics/PhysicsScene.h"

namespace {

WorldCollisionInterface* FindScene(const World* world) { return PhysicsScene::Find(world); }

WorldCollisionInterface* InstallScene(World& world) { return &PhysicsScene::Install(world); }

const bool gSceneFunctionsSet = (SetCollisionSceneFunctions(&FindScene, &InstallScene), true);

}  // namespace
