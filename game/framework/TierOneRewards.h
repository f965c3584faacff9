#pragma once
// The tier-one reward actors whose collection does more than the base: one that counts its
// category on a meter, the movement boost, the prompt, and the two run-row rewards.
#include <cstdint>

#include "game/framework/GameActorBase.h"

class EffectComponent;

// The number of the hub's completion entries of the category that name the actor's reward; 0
// without a hub.
int32_t CountRewardCategory(GameActorTierOne* actor, int32_t category);
// The meter set to that count; nothing without a hub.
void SetRewardCategoryMeter(GameActorTierOne* actor, const char* meter, int32_t category);

// A token that needs no owner and goes once collected; its collection shows the category-1 count.
class TierOneKind8 : public GameActorTierOne {
  GW_CLASS(TierOneKind8, GameActorTierOne)

 public:
  TierOneKind8();
  void Collect() override;
  // Our choice: the meter key of the category-1 count.
  static constexpr const char* kCategoryOneMeter = "RewardCategoryOneCount";
};

// Raises the collecting character's movement stat by BoostAmount and switches its per-frame hook
// on; the actor stays.
class TierOneMovementBoost : public GameActorTierOne {
  GW_CLASS(TierOneMovementBoost, GameActorTierOne)

 public:
  TierOneMovementBoost();

  EffectComponent* EffectPart = nullptr;  // owned sub-object on the root
  float BoostAmount = 10.0f;
  // Our choices: the effect part's two option bits (bits 2 and 4 of its placement flags), and the
  // class the boost adds to its state component's users: the player's characters.
  static constexpr uint8_t kEffectPartFlags = (1u << 2) | (1u << 4);
  static constexpr const char16_t* kUserClassName = u"PlayerCharacterBase";

  // The collection, then the owner's boost: an able owner gets BoostAmount on its movement stat
  // and its per-frame hook on; a disabled main player character counts one instead.
  void Collect() override;
  // The tier-one activation, then the owner's per-frame hook off.
  void ActivateWithDelay(ObjectBase* instigator) override;
};

// Shows the completion entry that the reward names on the prompt screen.
class TierOnePrompt : public GameActorTierOne {
  GW_CLASS(TierOnePrompt, GameActorTierOne)

 public:
  TierOnePrompt();

  int32_t PromptIndex = 0;
  // Our choices: the state component's icon key, and the meter key of the category 3 and 4 count.
  static constexpr const char* kComponentName = "PromptIcon";
  static constexpr const char* kPromptMeter = "RewardCategoriesThreeAndFourCount";

  // The entry's text (kind 3: the category-4 entry of the detail key; other kinds: the
  // category-3 one), the collection, the prompt screen with the text and PromptIndex, the count of
  // categories 4 and 3 on its meter; a removable prompt then goes (kind 3 too).
  void Collect() override;
};

// A part of the run row's reward: under run rules the reward goes to the row first. It starts
// falling when StartsSimulating is set.
class TierOneTimedPart : public GameActorTierOne {
  GW_CLASS(TierOneTimedPart, GameActorTierOne)

 public:
  TierOneTimedPart();

  bool StartsSimulating = true;
  float SimulateTime = -1.0f;
  static constexpr float kStartSimulateTime = 5.0f;

  void Collect() override;

 protected:
  void OnStartPlay() override;
};

// The run row's reward text: under run rules the row shows its reward first.
class TierOneRowText : public GameActorTierOne {
  GW_CLASS(TierOneRowText, GameActorTierOne)

 public:
  TierOneRowText();
  void Collect() override;
};
