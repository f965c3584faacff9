#include "game/framework/ModePortal.h"

#include "game/central/HeldItemInfo.h"
#include "game/central/RunStations.h"
#include "game/central/RunRules.h"
#include "game/central/SubLevelScriptObject.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/Level.h"
#include "runtime/world/World.h"

// How far back a linked part is sent on a reset (our choice).
static constexpr float kLinkedPartStepBack = 100.0f;

Vector3 ModePortal::GetExitPlace() const {
  const Level* level = GetLevel();
  const auto* script = level ? CastObject<SubLevelScriptObject>(level->GetScriptActor()) : nullptr;
  return script ? Offset + script->LevelTransform.GetLocation() : Offset;
}

void ModePortal::Reset() {
  UsedFlag = 0;
  for (Actor* part : LinkedParts) {
    if (part && IsObjectUsable(part)) part->SetLocation(part->GetLocation() - part->GetForwardVector() * kLinkedPartStepBack);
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

void ModePortal::OnStartPlay() {
  Super::OnStartPlay();
  World* world = GetWorld();
  if (auto* rules = world ? CastObject<RunRules>(world->GetRulesObject()) : nullptr) RegisterPortal(rules, this);
}

void SetActorComponentFlag(ObjectBase* actor, bool on) {
  if (auto* portal = CastObject<ModePortal>(actor)) {
    portal->ComponentFlag = on ? 1 : 0;
    ++portal->FlagChanges;
  } else if (HeldItemInfo* holder = AsHeldItem(actor)) {
    holder->SetComponentFlag(on);
  }
}

GW_DESCRIBE_CLASS(ModePortal, d) {
  d.Member("KindFlag", &ModePortal::KindFlag)
      .Member("Offset", &ModePortal::Offset)
      .Member("PortalRotation", &ModePortal::PortalRotation)
      .Member("ViewPlace", &ModePortal::ViewPlace);
}
