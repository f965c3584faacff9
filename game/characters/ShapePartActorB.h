#pragma once
// ShapePartActorB: the group of custom-motion characters around a centre object. Gathering (at
// the start of play and on request) adds every custom-motion character within GatherRadius of
// the centre to the members, makes each member with a pack controller a peer of the others on
// its motion component and links its controller to this group. Before a member attacks, its
// controller asks MayAct: of the contenders only the one with the highest group score (its
// circling time; the first of equals) may, and only with sight of its target. Members,
// contenders and the centre are held weakly; members are never removed.
#include <vector>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class CustomMotionCharacter;
class NpcControllerVariantC;

class ShapePartActorB : public Actor {
  GW_CLASS(ShapePartActorB, Actor)
 public:
  ShapePartActorB();

  // Ours: the search radius around the centre and the root box's half size.
  static constexpr float GatherRadius = 2000.0f;
  static constexpr float RootExtent = 100.0f;

  // Switches the collision of every shape part of the group (the root box) on or off.
  void SetShapesCollisionEnabled(bool enabled);

  WeakObjectPtr<Actor> Centre;
  // The centre named in level data (level files hold no references): the actor of that name.
  NameValue CentreName;
  std::vector<WeakObjectPtr<CustomMotionCharacter>> Members;
  std::vector<WeakObjectPtr<NpcControllerVariantC>> Contenders;
  BoxVolume* RootPart = nullptr;  // owned
  int64_t Blocker = 0;            // while non-zero no member may act
  float TunedDistance = 15.0f;    // kept as given: nothing here reads it

  virtual void Gather();
  bool MayAct(NpcControllerVariantC* controller);

 protected:
  void OnStartPlay() override;
};
