#pragma once
// FrontEndScene: what the front-end level does for its menus when play starts. It lets the
// screen manager collect the level's camera points, makes the actor tagged MenuCamera the
// manager's view object, lists the actors tagged FlightWaypoint as the travel flight's waypoints
// (in the order of their names: the flight takes the last first), and sends the camera to the
// point of the menu that is up. Each frame it runs the manager's travel flight, so a chosen level
// is flown to and opened.
#include "runtime/world/Actor.h"

class FrontEndScene : public Actor {
  GW_CLASS(FrontEndScene, Actor)

 public:
  FrontEndScene();

  static constexpr const char* kCameraTag = "MenuCamera";
  static constexpr const char* kWaypointTag = "FlightWaypoint";

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;
  // The set-up above; nothing without a world or a screen manager.
  void PrepareMenus();
};
