/*
 * Gives each of several reward actors its defaults in the constructor and its extra step in
 * Collect, placed before or after the base collection as that step needs. The base call, and the
 * calls into the rules and the screen, can run code that ends the actor, so each Collect holds a
 * weak pointer to itself and tests it before touching members again. Counts come from the hub's
 * completion stats and go out as meter values.
 */
#include "game/framework/TierOneRewards.h"

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/ActorUserAccess.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

namespace {

// Our choices: the label texts.
constexpr char16_t kTokenLabel[] = u"Take";
constexpr char16_t kPromptLabel[] = u"Read";
constexpr char16_t kTimedPartLabel[] = u"Pick up";
constexpr char16_t kRowTextLabel[] = u"Claim";
// Our choice: the prompt's state component only reaches a hundredth as far (it is read by touch).
constexpr float kPromptReachFactor = 0.01f;

DisplayText LabelOf(const char16_t* text) { return MakeKeyedText(WideText(text)); }

// Null without a world; the callers hand the result on as it is.
RunRules* RulesOf(const Actor* actor) {
  World* world = actor->GetWorld();
  return world ? AsRunRules(world->GetRulesObject()) : nullptr;
}

}  // namespace

int32_t CountRewardCategory(GameActorTierOne* actor, int32_t category) {
  WorldHub* hub = GetWorldHub(actor);
  if (!hub) return 0;
  const ActorRewardRecord& r = actor->Reward;
  // The entry to look for is built from the reward's own text, detail and kind fields, so a change
  // to any of them changes what is counted.
  const TwoTextEntry record{r.EntryText, r.DetailText, r.DetailFlag, r.DetailKey, static_cast<int8_t>(r.EntryKind)};
  return CountCompletionStatsCategory(GetHubCompletionStats(hub), category, record);
}

void SetRewardCategoryMeter(GameActorTierOne* actor, const char* meter, int32_t category) {
  // Tested here although the count tests it too: without a hub the meter keeps its value instead
  // of being set to 0.
  if (!GetWorldHub(actor)) return;
  SetContextMeterValue(actor, NameValue(meter), static_cast<float>(CountRewardCategory(actor, category)));
}

// --- TierOneKind8

TierOneKind8::TierOneKind8() {
  LabelText = LabelOf(kTokenLabel);
  Reward.Kind = 8;
  Reward.Amount = 5;
  NeedsOwner = false;
  RemoveWhenCollected = true;
  ComponentOptionFlag = false;
}

void TierOneKind8::Collect() {
  const WeakObjectPtr<TierOneKind8> self(this);
  Super::Collect();
  // The count is taken after the base collection, so it includes whatever that call has recorded.
  if (!self.GetEvenIfDestroying()) return;
  SetRewardCategoryMeter(this, kCategoryOneMeter, 1);
}

// --- TierOneMovementBoost

TierOneMovementBoost::TierOneMovementBoost() {
  Reward.Kind = 6;
  RecordsCollection = true;
  RemoveWhenCollected = false;
  NeedsOwner = false;
  OptionC = true;
  EffectPart = CreateDefaultSubobject<EffectComponent>(NameValue("EffectPart"));
  EffectPart->AttachInConstructor(RootPart);
  // Or-ed in, so the flags that the effect part already has stay set.
  EffectPart->placementFlags |= kEffectPartFlags;
  // The class is found by name; if it is not registered when this constructor runs, the user list
  // simply gets no addition.
  if (ClassRecord* users = FindClassByName(std::u16string_view(kUserClassName))) StateComponent->UserClasses.Add(users);
}

void TierOneMovementBoost::Collect() {
  const WeakObjectPtr<TierOneMovementBoost> self(this);
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  // Read only after the base collection, and from the state component, not from an argument; with
  // no owning character there is nobody to boost.
  Actor* owner = StateComponent->OwningCharacter.Get();
  if (!owner) return;
  // Either the boost with the hook or the counter, never both: an able owner gets BoostAmount (10
  // by default) and its hook on, a disabled one gets a count of 1.
  if (!IsGameCharacterDisabled(owner)) {
    AdjustUserMovementStat(owner, BoostAmount, false);
    SetUserTickHookEnabled(owner, true);
  } else {
    AddUserClampedCounter(owner, 1);
  }
}

void TierOneMovementBoost::ActivateWithDelay(ObjectBase* instigator) {
  const WeakObjectPtr<TierOneMovementBoost> self(this);
  Super::ActivateWithDelay(instigator);
  if (!self.GetEvenIfDestroying()) return;
  // Undoes the hook that Collect switched on; the raised movement stat is left alone here.
  if (Actor* owner = StateComponent->OwningCharacter.Get()) SetUserTickHookEnabled(owner, false);
}

// --- TierOnePrompt

TierOnePrompt::TierOnePrompt() {
  LabelText = LabelOf(kPromptLabel);
  Reward.Kind = 3;
  Reward.Amount = 0;
  StateComponent->ReachFactor = kPromptReachFactor;
  StateComponent->ComponentName = NameValue(kComponentName);
  ComponentOptionFlag = false;
}

void TierOnePrompt::Collect() {
  const WeakObjectPtr<TierOnePrompt> self(this);
  WorldHub* hub = GetWorldHub(this);
  // Fetched before the base collection, so the prompt shows the entry as it stood before that call
  // changed anything. Kind 3, the constructor's default, looks in category 4 and the other kinds
  // in category 3.
  const DisplayText text = FindCompletionStatsEntryText(hub ? GetHubCompletionStats(hub) : nullptr, Reward.Kind == 3 ? 4 : 3,
                                                        WideText(Reward.DetailKey.ToString()));
  Super::Collect();
  if (!self.GetEvenIfDestroying()) return;
  if (GetWorldHub(this)) {
    ShowScreenManagerPrompt(GetScreenManager(this), text, PromptIndex);
    // Showing the prompt can end the actor as well, so the pointer is tested a second time before
    // the meter is set.
    if (!self.GetEvenIfDestroying()) return;
    SetContextMeterValue(this, NameValue(kPromptMeter),
                         static_cast<float>(CountRewardCategory(this, 4) + CountRewardCategory(this, 3)));
  }
  // Destroyed here only if the base collection has not already begun it, which avoids a second
  // Destroy.
  if (RemoveWhenCollected && !IsPendingKill()) Destroy();
}

// --- TierOneTimedPart

TierOneTimedPart::TierOneTimedPart() {
  LabelText = LabelOf(kTimedPartLabel);
  Reward.Kind = 10;
  RecordsCollection = false;
  NeedsOwner = false;
  // A falling part comes to rest on the level's ground (static geometry or a placed floor
  // volume) instead of passing through it.
  RootPart->SetResponseToChannel(CollisionChannel_StaticGeometry, CollisionResponse::Block);
  RootPart->SetResponseToChannel(CollisionChannel_Dynamic, CollisionResponse::Block);
}

void TierOneTimedPart::OnStartPlay() {
  Super::OnStartPlay();
  // A part that does not start falling keeps SimulateTime at its default of -1; one that does gets
  // 5 and physics on its root.
  if (!StartsSimulating) return;
  SimulateTime = kStartSimulateTime;
  RootPart->SetSimulatePhysics(true);
}

void TierOneTimedPart::Collect() {
  const WeakObjectPtr<TierOneTimedPart> self(this);
  // Goes first, while the reward is surely still there to be read; if the call ends the actor, the
  // base collection is left out.
  AddRulesRowReward(RulesOf(this), Reward);
  if (!self) return;
  Super::Collect();
}

// --- TierOneRowText

TierOneRowText::TierOneRowText() {
  LabelText = LabelOf(kRowTextLabel);
  Reward.Kind = 9;
  RecordsCollection = false;
  NeedsOwner = false;
}

void TierOneRowText::Collect() {
  const WeakObjectPtr<TierOneRowText> self(this);
  // Same order as in the timed part: the rules see the reward before the base collection can
  // remove the actor.
  ShowRulesRowRewardText(RulesOf(this), Reward);
  if (!self) return;
  Super::Collect();
}

GW_DESCRIBE_CLASS(TierOneKind8, d) { (void)d; }
GW_DESCRIBE_CLASS(TierOneMovementBoost, d) { d.Member("BoostAmount", &TierOneMovementBoost::BoostAmount); }
GW_DESCRIBE_CLASS(TierOnePrompt, d) { d.Member("PromptIndex", &TierOnePrompt::PromptIndex); }
GW_DESCRIBE_CLASS(TierOneTimedPart, d) {
  d.Member("StartsSimulating", &TierOneTimedPart::StartsSimulating).Member("SimulateTime", &TierOneTimedPart::SimulateTime);
}
GW_DESCRIBE_CLASS(TierOneRowText, d) { (void)d; }
