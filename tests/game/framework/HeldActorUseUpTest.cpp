// A held actor used up by its holder, and a holdable's listeners told when it leaves the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/game/framework/LoggingHoldable.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Hears a holdable's forward handlers.
class LeftWorldListener : public ObjectBase {
  GW_CLASS(LeftWorldListener, ObjectBase)

 public:
  int heard = 0;
  void Heard() { ++heard; }
};

}  // namespace

GW_DESCRIBE_CLASS(LeftWorldListener, d) { d.Function("Heard", &LeftWorldListener::Heard); }

namespace {

struct HeldActorUseUpTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;
  HeldObjectComponent* holder = nullptr;

  HeldActorUseUpTest() {
    HoldableCallLog().clear();
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
    holder = CastObject<HeldObjectComponent>(player->HeldObjects);
  }
  LoggingHoldable* Holdable(const char* tag) {
    auto* actor = w.test.SpawnAt<LoggingHoldable>(Vector3{500.0f, 500.0f, 100.0f});
    actor->tag = tag;
    return actor;
  }
  void TakeIntoHand(HoldableActor* actor) {
    holder->Take(actor, false);
    holder->ShowStepMessages();
  }
};

// Consuming: the held actor is released, leaves the hand and the world, and the next queued one
// comes into the hand; each consume takes one, and with nothing held nothing happens.
TEST_F(HeldActorUseUpTest, ConsumingTheHeldActorRemovesItAndHandsOverTheNextQueuedOne) {
  ASSERT_NE(holder, nullptr);
  holder->QueueLimit = 2;
  LoggingHoldable* a = Holdable("a");
  LoggingHoldable* b = Holdable("b");
  TakeIntoHand(a);
  TakeIntoHand(b);  // b in the hand, a waits
  ASSERT_EQ(holder->Held.Get(), b);
  const WeakObjectPtr<LoggingHoldable> first(a), second(b);
  HoldableCallLog().clear();

  holder->ConsumeHeld();
  EXPECT_EQ(HoldableCallLog(), (std::vector<std::string>{"release b", "unequip b", "equip a"}));
  EXPECT_FALSE(second) << "the consumed actor leaves the world";
  EXPECT_EQ(holder->Held.Get(), a);
  ASSERT_EQ(holder->Queue.Num(), 1);
  EXPECT_EQ(holder->Queue[0].Get(), a);

  holder->ConsumeHeld();
  EXPECT_FALSE(first);
  EXPECT_FALSE(holder->Held);
  EXPECT_EQ(holder->Queue.Num(), 0);

  HoldableCallLog().clear();
  holder->ConsumeHeld();
  EXPECT_TRUE(HoldableCallLog().empty()) << "nothing held, nothing happens";
}

// A holdable leaving the world raises its forward event and tells its forward handlers once,
// whether it is destroyed on its own or consumed from the hand.
TEST_F(HeldActorUseUpTest, AHoldableLeavingTheWorldTellsItsForwardHandlersOnce) {
  ASSERT_NE(holder, nullptr);
  for (const bool consumed : {false, true}) {
    LoggingHoldable* actor = Holdable(consumed ? "consumed" : "destroyed");
    auto* listener = CreateObject<LeftWorldListener>(&w.test.world());
    AddUniqueDynamicBinding(actor->ForwardHandlers, listener, NameValue("Heard"));
    // The actor is gone when the count is read: its records are found by its name.
    ScriptEventLog& log = GetScriptEventLog(actor);
    const NameValue name = actor->GetName();
    auto raised = [&] {
      int32_t count = 0;
      for (const ScriptEventRecord& record : log.Entries())
        if (record.eventName == NameValue("ForwardEvent") && record.objectName == name) ++count;
      return count;
    };
    const int32_t raisedBefore = raised();
    EXPECT_EQ(listener->heard, 0) << consumed;
    if (consumed) {
      TakeIntoHand(actor);
      ASSERT_EQ(holder->Held.Get(), actor);
      holder->ConsumeHeld();
    } else {
      actor->Destroy();
    }
    w.test.Tick(0.01f);
    EXPECT_EQ(listener->heard, 1) << consumed;
    EXPECT_EQ(raised() - raisedBefore, 1) << consumed;
  }
}

}  // namespace
