// The player control's item hand-out: each use item made at the player's character and prepared
// with min(level + 1, 3) by its own call, the stored-count item's three in order.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/ItemHandOut.h"
#include "game/characters/GameCharacter.h"
#include "game/library/ChargeItem.h"
#include "game/library/CounterActorBase.h"
#include "game/library/DualCounterItem.h"
#include "game/library/PartUseItem.h"
#include "game/library/StoredCountItem.h"
#include "game/library/TimedPartActor.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/ActorComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

struct HandOutWorld {
  LocalControlWorldIn<TestWorld> game;
  GameCharacter* player = nullptr;
  HandOutWorld() {
    game.BeginPlay();
    player = game.test.SpawnAt<GameCharacter>(Vector3(200, 100, 100));
    game.control->Possess(player);
  }
  std::vector<NameValue> EventsOf(const ObjectBase* item) const {
    std::vector<NameValue> names;
    for (const ScriptEventRecord& record : GetScriptEventLog(item).Entries())
      if (record.object.Get() == item) names.push_back(record.eventName);
    return names;
  }
};

TEST(ItemHandOut, TheNumberIsTheLevelPlusOneUpToThree) {
  struct Case { int32_t level, number; };
  for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{7, 3}})
    EXPECT_EQ(HandOutItemNumber(c.level), c.number) << c.level;
}

TEST(ItemHandOut, EachUseItemIsMadeAtTheCharacterAndGetsItsOwnCalls) {
  HandOutWorld w;
  auto* stored = CastObject<StoredCountItem>(HandOutItem(w.game.control, StoredCountItem::StaticClass(), 1));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetLocation(), w.player->GetLocation());
  EXPECT_EQ(stored->StoredMax, 2);
  const std::vector<NameValue> events = w.EventsOf(stored);
  const std::vector<NameValue> order = {NameValue("OnStoredMaxSet"), NameValue("OnStoredEventB")};
  std::vector<NameValue> seen;
  for (const NameValue& name : events)
    if (name == order[0] || name == order[1]) seen.push_back(name);
  EXPECT_EQ(seen, order) << "the maximum first, then the event";
  EXPECT_GE(stored->DisplayedCount, 0) << "a count picked";

  auto* charged = CastObject<ChargeItem>(HandOutItem(w.game.control, ChargeItem::StaticClass(), 0));
  ASSERT_TRUE(charged);
  EXPECT_EQ(GetScriptEventLog(charged).Count(NameValue("OnReady"), charged), 1);

  auto* parts = CastObject<PartUseItem>(HandOutItem(w.game.control, PartUseItem::StaticClass(), 5));
  ASSERT_TRUE(parts);
  EXPECT_EQ(GetScriptEventLog(parts).Count(NameValue("OnPartLimitAsked"), parts), 1) << "asked with 3";

  auto* counted = CastObject<DualCounterItem>(HandOutItem(w.game.control, DualCounterItem::StaticClass(), 2));
  ASSERT_TRUE(counted);
  EXPECT_EQ(GetScriptEventLog(counted).Count(NameValue("OnPrepare"), counted), 1);
}

TEST(ItemHandOut, NothingWithoutAControlOrForANonActorClass) {
  HandOutWorld w;
  EXPECT_EQ(HandOutItem(nullptr, ChargeItem::StaticClass(), 0), nullptr);
  EXPECT_EQ(HandOutItem(w.game.control, nullptr, 0), nullptr);
  EXPECT_EQ(HandOutItem(w.game.control, ActorComponent::StaticClass(), 0), nullptr);
  PrepareHandedOutItem(nullptr, 3);  // nothing to prepare
  // A maximum of 0 makes a stored-count item full at once.
  auto* stored = CastObject<StoredCountItem>(HandOutItem(w.game.control, StoredCountItem::StaticClass(), -1));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->StoredMax, 0);
  EXPECT_EQ(stored->StoredFull, 1);
}

TEST(ItemHandOut, ASpawnersItemIsHandedOutForTheSavedLevelAndOnlyWithAPlayerControl) {
  HandOutWorld w;
  w.game.hub->GetGameStateManager()->GetSaveData()->Options.OptionLevel2 = 1;
  EXPECT_EQ(HandOutLevelOf(w.game.control), 1);
  auto* spawner = w.game.test.SpawnAt<CounterActorBase>(Vector3(-300, 0, 100));
  spawner->SpawnClass = StoredCountItem::StaticClass();
  auto* stored = CastObject<StoredCountItem>(spawner->Spawn());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetLocation(), spawner->GetLocation()) << "placed by the spawner";
  EXPECT_EQ(stored->StoredMax, 2) << "min(1 + 1, 3)";
  spawner->SpawnClass = TimedPartActor::StaticClass();
  EXPECT_TRUE(spawner->Spawn()) << "another class is made and left alone";

  TestWorld bare;  // no player control: the item is made but not handed out
  auto* lone = bare.Spawn<CounterActorBase>();
  lone->SpawnClass = ChargeItem::StaticClass();
  auto* charged = CastObject<ChargeItem>(lone->Spawn());
  ASSERT_TRUE(charged);
  EXPECT_EQ(GetScriptEventLog(charged).Count(NameValue("OnReady"), charged), 0);
}

}  // namespace
