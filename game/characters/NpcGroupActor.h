#pragma once
// NpcGroupActor: a pack of custom-motion characters with the waypoints they roam between. At its
// start of play it gathers its members (the characters carrying MemberTag) and waypoints (the
// actors carrying WaypointTag) and assigns itself to each member's NpcControllerVariantC; the
// members then ask it which of them may attack (one at a time: the one that has circled
// longest). Members, waypoints, candidates and the attacker are held weakly.
#include <vector>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class NpcControllerVariantC;

class NpcGroupActor : public Actor {
  GW_CLASS(NpcGroupActor, Actor)

 public:
  NpcGroupActor();

  NameValue MemberTag;
  NameValue WaypointTag;
  std::vector<WeakObjectPtr<Actor>> Waypoints;
  std::vector<WeakObjectPtr<Actor>> MemberCharacters;
  std::vector<WeakObjectPtr<NpcControllerVariantC>> AttackCandidates;
  float EngageRange = 1500.0f;  // ours: a seen player within this makes a member circle
  ClassRecord* EffectTemplate = nullptr;
  ClassRecord* DamageType = nullptr;
  WeakObjectPtr<NpcControllerVariantC> Attacker;

  // A random waypoint (index min(count - 1, fraction x count)); null without any.
  Actor* PickRandomWaypoint();
  // False while another member attacks; else the asking controller joins the candidates and is
  // granted the attack when no candidate has circled longer and its way to the target is clear.
  bool TryClaimAttack(NpcControllerVariantC* controller);
  void RemoveCandidate(const NpcControllerVariantC* controller);
  // The members again from their tags, each member's controller told its group.
  void GatherMembers();

 protected:
  void OnStartPlay() override;
};
