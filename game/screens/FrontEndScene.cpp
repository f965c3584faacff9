/*
 * Connects the front-end level to the screen manager. At start of play it has the tracked entries
 * collected, hands over the view object and the waypoints, and last selects the entry of a menu
 * that is already open; after that each frame advances the flight. Without a manager the steps are
 * skipped.
 */
#include "game/screens/FrontEndScene.h"

#include <algorithm>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

FrontEndScene::FrontEndScene() {
  primaryTick.canEverTick = true;
  // The flight runs while a menu pauses play as well.
  primaryTick.tickEvenWhenPaused = true;
}

void FrontEndScene::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (ScreenManager* manager = GetWorld() ? GetScreenManager(this) : nullptr) manager->TickTravelFlight(deltaSeconds);
}

void FrontEndScene::OnStartPlay() {
  Actor::OnStartPlay();
  PrepareMenus();
}

void FrontEndScene::PrepareMenus() {
  World* world = GetWorld();
  ScreenManager* manager = world ? GetScreenManager(this) : nullptr;
  if (!manager) return;
  manager->CollectTrackedEntries();
  static const NameValue cameraTag(kCameraTag), waypointTag(kWaypointTag);
  std::vector<Actor*> waypoints;
  world->ForEachActor([&](Actor* actor) {
    // With several tagged actors, each is handed over in turn, the last one visited coming last.
    if (actor->HasTag(cameraTag)) manager->SetViewObject(actor);
    if (actor->HasTag(waypointTag)) waypoints.push_back(actor);
  });
  // Names compare as text, not as numbers: "Point10" sorts before "Point2", so numbered names need
  // equal digit counts.
  std::sort(waypoints.begin(), waypoints.end(), [](const Actor* a, const Actor* b) {
    return a->GetName().ToString() < b->GetName().ToString();
  });
  // Replaces the old list, so preparing twice does not double the route.
  manager->FlightWaypoints.Empty();
  for (Actor* waypoint : waypoints) manager->FlightWaypoints.Add(waypoint);
  // The menu may have opened before the points were known.
  const ScreenBase* root = manager->RootMenu.Get();
  if (const GameWidgetBase* menu = root ? root->CurrentMenu.Get() : nullptr)
    manager->SelectTrackedEntry(menu->GetClass(), NameValue());
}

GW_DESCRIBE_CLASS(FrontEndScene, d) { d.Function("PrepareMenus", &FrontEndScene::PrepareMenus); }
