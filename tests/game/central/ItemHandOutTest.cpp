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

// Play begins before the character is spawned, and the control possesses it last. HandOutItem then
// finds a pawn through the control, and the tests have a known place, (200, 100, 100), to compare
// the items with.
struct HandOutWorld {
  LocalControlWorldIn<TestWorld> game;
  GameCharacter* player = nullptr;
  HandOutWorld() {
    game.BeginPlay();
    player = game.test.SpawnAt<GameCharacter>(Vector3(200, 100, 100));
    game.control->Possess(player);
  }
  // The log reached through an item can hold records of other objects too, so only the records
  // made for this very item are kept, in the order they were logged.
  std::vector<NameValue> EventsOf(const ObjectBase* item) const {
    std::vector<NameValue> names;
    for (const ScriptEventRecord& record : GetScriptEventLog(item).Entries())
      if (record.object.Get() == item) names.push_back(record.eventName);
    return names;
  }
};

TEST(ItemHandOut, TheNumberIsTheLevelPlusOneUpToThree) {
  struct Case { int32_t level, number; };
  // Level 2 is the first to reach 3, and 7 shows the bound: min(7 + 1, 3) = 3. There is no lower
  // bound at 1, as level -1 gives 0.
  for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{7, 3}})
    EXPECT_EQ(HandOutItemNumber(c.level), c.number) << c.level;
}

TEST(ItemHandOut, EachUseItemIsMadeAtTheCharacterAndGetsItsOwnCalls) {
  HandOutWorld w;
  // Level 1 gives min(1 + 1, 3) = 2, the value StoredMax must show below.
  auto* stored = CastObject<StoredCountItem>(HandOutItem(w.game.control, StoredCountItem::StaticClass(), 1));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetLocation(), w.player->GetLocation());
  EXPECT_EQ(stored->StoredMax, 2);
  const std::vector<NameValue> events = w.EventsOf(stored);
  const std::vector<NameValue> order = {NameValue("OnStoredMaxSet"), NameValue("OnStoredEventB")};
  // Filtering to the two names lets other events come before, between or after them. A missing,
  // repeated or swapped one still fails the comparison.
  std::vector<NameValue> seen;
  for (const NameValue& name : events)
    if (name == order[0] || name == order[1]) seen.push_back(name);
  EXPECT_EQ(seen, order) << "the maximum first, then the event";
  EXPECT_GE(stored->DisplayedCount, 0) << "a count picked";

  auto* charged = CastObject<ChargeItem>(HandOutItem(w.game.control, ChargeItem::StaticClass(), 0));
  ASSERT_TRUE(charged);
  EXPECT_EQ(GetScriptEventLog(charged).Count(NameValue("OnReady"), charged), 1);

  // Level 5 would give 6, so this item is the one that meets the upper bound of 3.
  auto* parts = CastObject<PartUseItem>(HandOutItem(w.game.control, PartUseItem::StaticClass(), 5));
  ASSERT_TRUE(parts);
  EXPECT_EQ(GetScriptEventLog(parts).Count(NameValue("OnPartLimitAsked"), parts), 1) << "asked with 3";

  auto* counted = CastObject<DualCounterItem>(HandOutItem(w.game.control, DualCounterItem::StaticClass(), 2));
  ASSERT_TRUE(counted);
  EXPECT_EQ(GetScriptEventLog(counted).Count(NameValue("OnPrepare"), counted), 1);
}

TEST(ItemHandOut, NothingWithoutAControlOrForANonActorClass) {
  HandOutWorld w;
  // A null control, a null class and a class that is not an actor's each give null instead of an
  // item.
  EXPECT_EQ(HandOutItem(nullptr, ChargeItem::StaticClass(), 0), nullptr);
  EXPECT_EQ(HandOutItem(w.game.control, nullptr, 0), nullptr);
  EXPECT_EQ(HandOutItem(w.game.control, ActorComponent::StaticClass(), 0), nullptr);
  PrepareHandedOutItem(nullptr, 3);  // nothing to prepare
  // A maximum of 0 makes a stored-count item full at once.
  auto* stored = CastObject<StoredCountItem>(HandOutItem(w.game.control, StoredCountItem::StaticClass(), -1));
  ASSERT_TRUE(stored);
  // Level -1 gives min(-1 + 1, 3) = 0.
  EXPECT_EQ(stored->StoredMax, 0);
  EXPECT_EQ(stored->StoredFull, 1);
}

TEST(ItemHandOut, ASpawnersItemIsHandedOutForTheSavedLevelAndOnlyWithAPlayerControl) {
  HandOutWorld w;
  w.game.hub->GetGameStateManager()->GetSaveData()->Options.OptionLevel2 = 1;
  EXPECT_EQ(HandOutLevelOf(w.game.control), 1);
  // The spawner stands away from the character, so the item's location tells whether the spawner
  // or the hand-out placed it.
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
  // The same class logs one OnReady when it is handed out directly, so 0 here shows that the
  // spawner skipped the hand-out.
  EXPECT_EQ(GetScriptEventLog(charged).Count(NameValue("OnReady"), charged), 0);
}

// The shipped item yard's spawner makes its stored-count item after its start delay, and the item
// is handed out for the player's level (0 without save data: a maximum of 1, where the placed
// one keeps the 2 its data gives).
TEST(ItemHandOut, TheShippedItemYardsSpawnerHandsItsItemOut) {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"ItemYard"};
  game.BeginPlay();
  CounterActorBase* spawner = nullptr;
  game.test.world().ForEachActor([&](Actor* actor) {
    if (auto* found = CastObject<CounterActorBase>(actor)) spawner = found;
  });
  ASSERT_NE(spawner, nullptr);
  // The ticks must cover the spawner's start delay. Otherwise only the placed item exists and the
  // size check below fails.
  game.test.Tick(0.1f, 15);
  std::vector<StoredCountItem*> items;
  game.test.world().ForEachActor([&](Actor* actor) {
    if (auto* found = CastObject<StoredCountItem>(actor)) items.push_back(found);
  });
  ASSERT_EQ(items.size(), 2u) << "the placed item and the spawned one";
  int32_t handedOut = 0;
  for (const StoredCountItem* item : items) {
    // Location is what tells the two items apart, because a spawner puts its item at its own
    // location.
    if (item->GetLocation() != spawner->GetLocation()) {
      EXPECT_EQ(item->StoredMax, 2) << "the placed item";
      continue;
    }
    ++handedOut;
    EXPECT_EQ(item->StoredMax, 1) << "min(0 + 1, 3)";
  }
  // Without this count the loop would also pass if neither item stood at the spawner and both had
  // a maximum of 2.
  EXPECT_EQ(handedOut, 1);
}

}  // namespace
