#pragma once
// The eleven goal classes of a run's timed effects. Each sets its target, countdown and label for
// a level; seven of them replace the per-frame update. Our choices where the classes are open:
// - updates: HeldCountEffectA counts the current row's row rewards, HeldCountEffectB follows the
//   held item's charge, ScaledHeldCountEffect and HeldCountEffectC look for their word in the
//   rules' last event text (set / raise), SingleTargetEffect follows run counter C,
//   TripleTargetEffect keeps its progress at Count / Target, RowLimitEffect follows run counter D;
// - RangeEffectA is the character-counting goal and RandomCountEffect the event-counting one;
// - FlatRewardEffect and SingleTargetEffect ask for an unflagged row and the extra offer,
//   TripleTargetEffect (the untimed key goal) keeps the base test;
// - the held item classes are 1 to 4 in the order of the HeldCount classes.
#include "game/state/TimedEffect.h"

// Fixed factors of RandomCountEffect's target and reward (our choice).
inline constexpr float kRandomCountBase = 10.0f;
inline constexpr float kRandomCountSpread = 4.0f;
inline constexpr float kRandomCountLevelFactor = 2.0f;
// The words the status-text goals look for in the rules' last event text (our choice).
inline constexpr char16_t kStatusWordSet[] = u"Relic";     // 5 characters
inline constexpr char16_t kStatusWordRaise[] = u"Crystal"; // 7 characters

#define GW_TIMED_GOAL(Name)                  \
  class Name : public TimedEffect {          \
    GW_CLASS(Name, TimedEffect)              \
                                             \
   public:                                   \
    TimedEffect* SetLevel(int32_t level) override; \
    bool IsAvailable() const override;

GW_TIMED_GOAL(HeldCountEffectA)
  void Update() override;
};
GW_TIMED_GOAL(HeldCountEffectB)
  void Update() override;
  float GetProgress() const override { return Progress; }
};
GW_TIMED_GOAL(ScaledHeldCountEffect)
  float Scale = 60.0f;
  void Update() override;
};
GW_TIMED_GOAL(RandomCountEffect)
  float Scale = 20.0f;
};
GW_TIMED_GOAL(HeldCountEffectC)
  void Update() override;
};
GW_TIMED_GOAL(FlatRewardEffect)
  float Scale = 250.0f;
};
GW_TIMED_GOAL(SingleTargetEffect)
  float Scale = 500.0f;
  void Update() override;
};
GW_TIMED_GOAL(TripleTargetEffect)
  TripleTargetEffect() { BaseValue = 1000; }
  void Update() override;
  float GetProgress() const override { return Progress; }
};
GW_TIMED_GOAL(RangeEffectA)
  float Scale = 45.0f;
  float Bonus = 50.0f;
};
GW_TIMED_GOAL(RangeEffectB)
  float Scale = 45.0f;
  float Bonus = 50.0f;
};
GW_TIMED_GOAL(RowLimitEffect)
  float Scale = 20.0f;
  void Update() override;
};

#undef GW_TIMED_GOAL

// The classes the list's event counters raise.
using CharacterCountingEffect = RangeEffectA;
using EventCountingEffect = RandomCountEffect;
