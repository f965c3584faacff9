#include "game/central/LevelRulesScript.h"

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RulesBase.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

void LevelRulesScript::OnStartPlay() {
  Super::OnStartPlay();
  World* world = GetWorld();
  if (!world || world->GetRulesObject() || !RulesClass) return;
  if (!ClassDerivesFrom(RulesClass, RulesBase::StaticClass())) {
    GW_LOG(LogWorld, Error, "level rules class %s is no rules class", RulesClass->name.ToNarrowString().c_str());
    return;
  }
  // The script is the level's first actor: every placed actor exists already, so the rules find
  // their stations and portals as their own start of play runs inside the spawn.
  ActorSpawnParameters parameters;
  parameters.level = GetLevel();
  auto* rules = CastObject<RulesBase>(world->CreateActorAt(RulesClass, Vector3{}, Rotation{}, parameters));
  if (!rules) return;
  rules->SpawnsPlayerCharacter = 1;
  world->SetRulesObject(rules);
  // A control that started before the rules existed takes its character and the rules' overlay
  // now; one spawned later (after a travel) takes them in its own start of play.
  if (LocalPlayerControl* control = GetLocalPlayerControl(this)) {
    control->TakeCharacterAtStart();
    control->MakeScreenOverlay();
  }
}

GW_DESCRIBE_CLASS(LevelRulesScript, d) { d.Member("RulesClass", &LevelRulesScript::RulesClass); }
