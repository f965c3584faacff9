#include "game/characters/NpcControllerVariantA.h"

#include "runtime/reflect/Describe.h"

NpcControllerVariantA::NpcControllerVariantA() {
  SubclassFlag = true;
  TargetSeenTime = 0.0f;
  KeepSpeeds = true;
  HearingReactRange = 400.0f;
}

NameValue NpcControllerVariantA::GetDecisionState() const {
  return StateMachine ? StateMachine->GetCurrentStateName() : NameValue();
}

void NpcControllerVariantA::ScoreStep(NameValue scoredState) {
  if (!StateMachine) return;
  StateMachine->ClearTransitionFlag();
  StateMachine->GoToState(scoredState);
}

GW_DESCRIBE_CLASS(NpcControllerVariantA, d) {
  d.Member("SpotOffset", &NpcControllerVariantA::SpotOffset)
      .Member("CloseSpotOffset", &NpcControllerVariantA::CloseSpotOffset)
      .Member("MinimumSearchDistance", &NpcControllerVariantA::MinimumSearchDistance)
      .Member("SearchRadius", &NpcControllerVariantA::SearchRadius)
      .Member("GiveUpTime", &NpcControllerVariantA::GiveUpTime)
      .Member("NoticeDistance", &NpcControllerVariantA::NoticeDistance)
      .Member("RareStrikeChance", &NpcControllerVariantA::RareStrikeChance)
      .Member("SpotReactionChance", &NpcControllerVariantA::SpotReactionChance)
      .Member("SpeedBoostFactor", &NpcControllerVariantA::SpeedBoostFactor)
      .Member("BoostTimePerCatch", &NpcControllerVariantA::BoostTimePerCatch)
      .Member("WaitTime", &NpcControllerVariantA::WaitTime)
      .Member("WalkSpeed", &NpcControllerVariantA::WalkSpeed)
      .Member("AttackRange", &NpcControllerVariantA::AttackRange);
}
