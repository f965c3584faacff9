// The reward actors whose collection does more than the base's: the movement boost, the prompt,
// the two run-row rewards, the falling part, and the styled popup of the look station.
#include <gtest/gtest.h>

#include <functional>

#include "game/central/RewardRecord.h"
#include "game/central/RunRules.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/central/WorldHub.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorDocks.h"
#include "game/framework/TierOneRewards.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/PromptScreenWidget.h"
#include "game/screens/ScreenManager.h"
#include "runtime/assets/DataTable.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/ShapeComponent.h"
#include "tests/support/BlankRulesRow.h"
#include "tests/support/LocalControlWorld.h"

namespace {

struct TierOneRewardsTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  // The player is possessed before play begins, so rewards spawned later find a controlled
  // character in a running world.
  TierOneRewardsTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  // Screens and popups opened by a test belong to the process-wide UI application; shutting it
  // down keeps them from reaching the next test.
  ~TierOneRewardsTest() override { UiApplication::Shutdown(); }
  template <class T>
  T* Spawn(const Vector3& at) {
    return w.test.SpawnAt<T>(at);
  }
  // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. A missing
  // manager is recorded as a failure and the pointer is returned all the same.
  ScreenManager* Manager() {
    ScreenManager* manager = w.hub->GetScreenManager();
    EXPECT_NE(manager, nullptr);
    return manager;
  }
  // The manager finds its widgets by name in this map, so a test registers the class before the
  // collection that opens the widget.
  void RegisterWidgetClass(const char16_t* name, const char16_t* className) {
    Manager()->WidgetClassMap.Add(NameValue(name), LazyObjectReference(WideText(className)));
  }
  // Creates the stats on first use only; later calls return the same object with the entries
  // already added.
  CompletionStats* Stats() {
    CompletionStats* stats = w.hub->GetCompletionStats();
    return stats ? stats : w.hub->CreateCompletionStats();
  }
};

CompletionEntry Entry(const char16_t* name, const char16_t* description) {
  CompletionEntry e;
  e.Name = WideText(name);
  e.Description = WideText(description);
  return e;
}

// An able owner spends the boost on its movement stat and gets its per-frame hook; a disabled
// main player character counts one instead; the boost's activation turns the hook off again.
TEST_F(TierOneRewardsTest, ABoostGoesToAnAbleOwnerAndCountsForADisabledMainCharacter) {
  auto* main = Spawn<PlayerCharacterMain>(Vector3{0.0f, 900.0f, 100.0f});
  main->IsDisabled = true;
  struct Case {
    const char* what;
    GameCharacter* owner;
    float statChange;
    int32_t counterChange;
    bool hook;
  };
  for (const Case c : {Case{"able", player, -10.0f, 0, true}, Case{"disabled main", main, 0.0f, 1, false}}) {
    SCOPED_TRACE(c.what);
    auto* boost = Spawn<TierOneMovementBoost>(Vector3{300.0f, 0.0f, 100.0f});
    // The owner is assigned directly, so the boost needs no overlap to know who collects it.
    boost->StateComponent->OwningCharacter = c.owner;
    // Cleared first, so that a set hook after Collect can only come from the collection.
    c.owner->TickHookEnabled = false;
    const float stat = c.owner->MovementStat;
    // Read from the main character in both cases: the able owner's collection must leave this
    // counter alone.
    const int32_t counter = main->ClampedCounter;
    boost->Collect();
    ASSERT_FALSE(boost->IsPendingKill()) << "the boost stays";
    EXPECT_FLOAT_EQ(c.owner->MovementStat, stat + c.statChange);
    EXPECT_EQ(main->ClampedCounter, counter + c.counterChange);
    EXPECT_EQ(c.owner->TickHookEnabled, c.hook);

    // Set by hand because the disabled case left it off, and the activation would otherwise have
    // nothing to turn off.
    c.owner->TickHookEnabled = true;
    boost->ActivateWithDelay(boost->StateComponent);
    EXPECT_FALSE(c.owner->TickHookEnabled);
  }

  // A fresh boost, not yet collected, shows what construction alone sets up.
  auto* boost = Spawn<TierOneMovementBoost>(Vector3{-300.0f, 0.0f, 100.0f});
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(boost->EffectPart->GetAttachParent(), boost->RootPart);
  // Bits 2 and 4 together, 4 + 16 = 20, and no other bit.
  EXPECT_EQ(boost->EffectPart->placementFlags, (1 << 2) | (1 << 4));
  ASSERT_EQ(boost->StateComponent->UserClasses.Num(), 1);
  EXPECT_EQ(boost->StateComponent->UserClasses[0], PlayerCharacterBase::StaticClass());
}

// The prompt shows the completion entry its reward's detail key names (kind 3 from category 4,
// other kinds from category 3), counts both categories on its meter and goes: kind 3 too, which
// the base collection keeps.
TEST_F(TierOneRewardsTest, APromptShowsItsEntryCountsItAndGoes) {
  RegisterWidgetClass(ScreenManager::PromptScreenName, u"PromptScreenWidget");
  CompletionStats* stats = Stats();
  ASSERT_NE(stats, nullptr);
  stats->GetCategoryArray(3).Add(Entry(u"Sign", u"From three"));
  stats->GetCategoryArray(4).Add(Entry(u"Sign", u"From four"));
  // A second entry whose name differs only in case. The prompt must still show the first, "From
  // four", while the count includes both.
  stats->GetCategoryArray(4).Add(Entry(u"sign", u"Second"));
  // Registered up front, so the meter exists when the prompt reports its count.
  w.hub->GetMeterStore()->RegisterMeter(NameValue(TierOnePrompt::kPromptMeter), 40.0f);
  struct Case {
    uint8_t kind;
    const char16_t* shown;
  };
  for (const Case c : {Case{3, u"From four"}, Case{5, u"From three"}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    auto* prompt = Spawn<TierOnePrompt>(Vector3{300.0f, 0.0f, 100.0f});
    prompt->Reward.Kind = c.kind;
    prompt->Reward.EntryText = WideText(u"Sign");
    prompt->Reward.DetailKey = NameValue("Sign");
    prompt->PromptIndex = 4;
    prompt->Collect();
    auto* screen = CastObject<PromptScreenWidget>(Manager()->PromptScreen.Get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Text.GetText().View(), std::u16string_view(c.shown));
    EXPECT_TRUE(prompt->IsPendingKill());
    const MeterValue* meter = w.hub->GetMeterStore()->FindMeter(NameValue(TierOnePrompt::kPromptMeter));
    ASSERT_NE(meter, nullptr);
    // Both passes expect 2 + 1 = 3. Were the count added to the meter, the second prompt would
    // leave 6, so the meter is set to the total each time.
    EXPECT_FLOAT_EQ(meter->Value, 3.0f) << "two of category 4 and one of category 3";
    // Hidden again so that the second case has to bring up the screen with its own text.
    Manager()->SetPromptScreenVisible(false, DisplayText(), 0);
  }
  auto* prompt = Spawn<TierOnePrompt>(Vector3{-300.0f, 0.0f, 100.0f});
  ASSERT_NE(prompt, nullptr);
  EXPECT_FLOAT_EQ(prompt->StateComponent->ReachFactor, 0.01f);
  EXPECT_EQ(prompt->Reward.Amount, 0);
}

// Under run rules the row part's reward is a run reward (its amount the row's value) and the row
// text's a row reward (its detail text the row's reward text); without run rules both only
// collect.
TEST_F(TierOneRewardsTest, TheRowRewardsGoToTheRunRulesRowFirst) {
  auto* rules = w.test.Spawn<RunRules>();
  auto* table = CreateObject<DataTable>(rules);
  // The row type has to be known before AddRow, which creates a row of that type.
  table->SetRowStruct(StructOf<RulesTableRow>());
  rules->RulesTable = table;
  // The pointer leads to the row inside the table, so values written through it are the ones the
  // rules read.
  RulesTableRow* row = &MakeBlankRulesRow(*static_cast<RulesTableRow*>(table->AddRow(NameValue("Row1"))));
  rules->SelectRow(1);
  row->StepFactor = 1.0f;
  row->RunRewardValue = 6;
  row->RowRewardValue = 4;

  struct Case {
    const char* what;
    // A function rather than a ready actor, so that each actor is spawned inside the loop, after
    // the rules object for that round is in place.
    std::function<GameActorTierOne*()> spawn;
    int32_t runRewards;
    int32_t rowRewards;
    int32_t amount;
  };
  const Case cases[] = {
      {"row part", [&] { return static_cast<GameActorTierOne*>(Spawn<TierOneTimedPart>(Vector3{300.0f, 0.0f, 100.0f})); }, 1, 0, 6},
      {"row text", [&] { return static_cast<GameActorTierOne*>(Spawn<TierOneRowText>(Vector3{300.0f, 0.0f, 100.0f})); }, 0, 1, 4},
  };
  for (const bool run : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (run ? " under run rules" : " without"));
      w.test.world().SetRulesObject(run ? static_cast<ObjectBase*>(rules) : nullptr);
      // Both lists are emptied for each case, so a count of 1 means this collection and not an
      // earlier one.
      rules->RunRewards.Empty();
      row->RowRewards.Empty();
      GameActorTierOne* actor = c.spawn();
      // Starts at 1, different from both row values: under run rules it becomes 6 for the row part
      // and 4 for the row text, without them it stays 1.
      actor->Reward.Amount = 1;
      // Collect marks the actor for destruction. The weak pointer confirms that the object still
      // exists before its fields are read below.
      const WeakObjectPtr<GameActorTierOne> held(actor);
      actor->Collect();
      ASSERT_TRUE(held.GetEvenIfDestroying());
      EXPECT_TRUE(actor->IsPendingKill()) << "collected and gone";
      EXPECT_EQ(rules->RunRewards.Num(), run ? c.runRewards : 0);
      EXPECT_EQ(row->RowRewards.Num(), run ? c.rowRewards : 0);
      EXPECT_EQ(actor->Reward.Amount, run ? c.amount : 1);
    }
  }
}

// A row part that starts simulating falls onto the floor and rests on it; its activation stops
// the simulation. One that does not start simulating keeps its time unset.
TEST_F(TierOneRewardsTest, ARowPartFallsOntoTheFloorUntilActivated) {
  auto* floor = w.test.SpawnAt<Actor>(Vector3{0.0f, 0.0f, -10.0f});
  auto* box = floor->CreateComponent<BoxVolume>(NameValue("Floor"));
  // Centred at z = -10 with an extent of 10, the box has its top at z = 0, the height that the
  // resting part is compared with.
  box->SetBoxExtent(Vector3{500.0f, 500.0f, 10.0f});
  floor->AssignRootComponent(box);
  box->RegisterComponent();

  auto* part = Spawn<TierOneTimedPart>(Vector3{300.0f, 300.0f, 200.0f});
  EXPECT_FLOAT_EQ(part->SimulateTime, TierOneTimedPart::kStartSimulateTime);
  ASSERT_TRUE(part->RootPart->IsSimulatingPhysics());
  // Fifty steps of 0.1 make five seconds, time enough to fall from 200 and come to rest.
  for (int i = 0; i < 50; ++i) w.test.Tick(0.1f);
  const float rest = part->RootPart->GetWorldLocation().z;
  EXPECT_GT(rest, 0.0f) << "on the floor, not through it";
  EXPECT_LT(rest, 200.0f) << "it fell";
  part->ActivateWithDelay(part->StateComponent);
  EXPECT_FALSE(part->RootPart->IsSimulatingPhysics());

  ActorSpawnParameters params;
  // The flag is cleared during spawning. Afterwards would be too late: the part above already
  // simulates when SpawnAt returns.
  params.prepare = [](Actor& actor) { static_cast<TierOneTimedPart&>(actor).StartsSimulating = false; };
  auto* still = w.test.SpawnAt<TierOneTimedPart>(Vector3{-300.0f, 300.0f, 200.0f}, Rotation(), params);
  EXPECT_FLOAT_EQ(still->SimulateTime, -1.0f);
  EXPECT_FALSE(still->RootPart->IsSimulatingPhysics());
}

// The look station's collection popup is styled; a plain dock's keeps the popup's own colour.
TEST_F(TierOneRewardsTest, TheLookStationStylesItsCollectionPopup) {
  RegisterWidgetClass(ScreenManager::PopupName, u"PopupWidget");
  auto* plain = Spawn<DockStationKind5>(Vector3{-300.0f, 0.0f, 100.0f});
  plain->Reward.EntryText = WideText(u"PlainDock");
  plain->Collect();
  auto* unstyled = CastObject<Widget>(plain->PopupWidget.Get());
  ASSERT_NE(unstyled, nullptr);
  // Copied as a number before the second dock is collected, so nothing done to the later popup can
  // alter it.
  const float plainGreen = unstyled->GetColour().G;
  auto* look = Spawn<DockStationLook>(Vector3{300.0f, 0.0f, 100.0f});
  look->Reward.EntryText = WideText(u"LookDock");
  look->Collect();
  auto* styled = CastObject<Widget>(look->PopupWidget.Get());
  ASSERT_NE(styled, nullptr);
  const LinearColour& colour = styled->GetColour();
  EXPECT_FLOAT_EQ(colour.R, ScreenManager::kStyledPopupColour[0]);
  EXPECT_FLOAT_EQ(colour.G, ScreenManager::kStyledPopupColour[1]);
  EXPECT_FLOAT_EQ(colour.B, ScreenManager::kStyledPopupColour[2]);
  // Guards the checks above: if a plain popup already had the styled green, they would pass
  // without any styling.
  EXPECT_NE(plainGreen, ScreenManager::kStyledPopupColour[1]);
}

}  // namespace
