#include "game/central/LevelPopulation.h"

#include <algorithm>
#include <cmath>

#include "game/central/RandomPick.h"
#include "game/central/RunRules.h"

int32_t SpawnGroupCopies(const SpawnGroup& group, int32_t counter) {
  const float grown = static_cast<float>(counter) * group.LevelWeight * kSpawnGrowthFactor + 0.5f;
  int32_t copies = group.Base + (static_cast<int32_t>(std::nearbyint(grown)) >> 1);
  if (group.Cap > 0) copies = std::min(copies, group.Cap);
  return std::max(copies, 0);
}

void SwitchRandomCandidates(RunRules* rules) {
  if (!rules) return;
  int32_t left = rules->RowSwitchCount();
  int32_t count = 0;
  ObjectBase* previous = nullptr;
  DynamicArray<ObjectBase*>& candidates = rules->SwitchCandidates;
  while (left >= 1 && !candidates.IsEmpty()) {
    const int32_t at = RandomIndexBelow(candidates.Num());
    ObjectBase* pick = candidates[at];
    if (pick != previous) {
      if (auto* switchable = dynamic_cast<SwitchableActorInfo*>(pick)) switchable->SwitchOn();
      candidates.RemoveAt(at);
      --left;
      ++count;
    }
    previous = pick;
  }
  rules->SwitchedCount = count;
  candidates.Empty();
}

void UnlockAllModes(RunRules* rules) {
  if (!rules) return;
  for (uint8_t index = 1; index <= 4; ++index) {
    RulesTableRow* row = rules->FindRow(index);
    if (!row) continue;
    row->LevelIndex = 23;
    row->FlaggedLevelIndex = 23;
    row->SeenOnce = 1;
  }
}
