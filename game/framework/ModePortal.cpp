#include "game/framework/ModePortal.h"

#include "game/central/CentralAccess.h"
#include "runtime/math/Transform.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

// How far back a linked part is sent on a reset (our choice).
static constexpr float kLinkedPartStepBack = 100.0f;

void ModePortal::GetAnchoredLocation(Vector3& out) const {
  const Level* level = GetLevel();
  const Transform* placed = level ? GetSubLevelTransform(level->GetScriptActor()) : nullptr;
  out = (placed ? placed->GetLocation() : Vector3::Zero()) + Offset;
}

Vector3 ModePortal::GetExitPlace() const {
  Vector3 place;
  GetAnchoredLocation(place);
  return place;
}

void ModePortal::Reset() {
  UsedFlag = 0;
  for (const WeakObjectPtr<Actor>& linked : LinkedParts) {
    if (Actor* part = linked.Get()) part->SetLocation(part->GetLocation() - part->GetForwardVector() * kLinkedPartStepBack);
  }
}

bool ModePortal::Use() {
  UsedFlag = 1;
  UsedEvent.Compact();
  if (UsedEvent.Num() == 0) return false;
  const NamedBinding binding = UsedEvent.Entries()[0];
  ObjectBase* target = binding.object.Get();
  if (!target) return false;
  CallFunctionByName(target, binding.functionName, static_cast<ObjectBase*>(this), GetName());
  return true;
}

namespace {

RunRules* RulesOf(const Actor* actor) {
  World* world = actor->GetWorld();
  return world ? AsRunRules(world->GetRulesObject()) : nullptr;
}

}  // namespace

void ModePortal::OnStartPlay() {
  Super::OnStartPlay();
  // The rules register the portals there are at their own start of play (after finding the
  // stations the portals link to); a portal of a later level piece registers itself.
  RegisterPortalWithStartedRules(RulesOf(this), this);
}

void ModePortal::OnEndPlay(EndPlayReason reason) {
  // The rules keep plain pointers to their portals: a portal that leaves (with its level piece)
  // is forgotten first.
  ForgetRulesPortal(RulesOf(this), this);
  Super::OnEndPlay(reason);
}

GW_DESCRIBE_CLASS(ModePortal, d) {
  d.Member("KindFlag", &ModePortal::KindFlag)
      .Member("Offset", &ModePortal::Offset)
      .Member("PortalRotation", &ModePortal::PortalRotation)
      .Member("ViewPlace", &ModePortal::ViewPlace);
}
