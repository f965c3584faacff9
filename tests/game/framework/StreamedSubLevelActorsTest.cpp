// Actors of a streamed sub-level: a portal's exit place is its offset from the sub-level's place,
// and a holder takes a holdable of the sub-level as a copy made in the main level (the sub-level may go
// while it is held), a holdable of the main level as it is.
#include <gtest/gtest.h>

#include <memory>

#include "game/central/SubLevelScriptObject.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/framework/ModePortal.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

struct StreamedSubLevelTest : testing::Test {
  std::unique_ptr<LocalControlWorld> w;  // first: the hub is made while the shipped data is in place
  std::unique_ptr<ScopedDataFolder> data;
  PlayerCharacterPlain* player = nullptr;
  Level* subLevel = nullptr;

  void SetUp() override {
    w = std::make_unique<LocalControlWorld>();
    data = std::make_unique<ScopedDataFolder>();
    data->Write("levels/SubLevel.json", R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": [
      {"class": "ModePortal", "name": "Exit", "location": [0.0, 0.0, 100.0]},
      {"class": "HoldableActor", "name": "Box", "location": [300.0, 0.0, 100.0]}]})");
    player = w->test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w->control->Possess(player);
    w->BeginPlay();
    World& world = w->test.world();
    StreamingLevel* streamed = world.AddStreamingLevel(NameValue("SubLevel"), u"SubLevel");
    ASSERT_NE(streamed, nullptr);
    world.StreamInLevel(streamed, true, false, StreamingCompletion{});
    for (int frame = 0; frame < 20 && !streamed->IsLoaded(); ++frame) w->test.Tick(0.05f);
    ASSERT_TRUE(streamed->IsLoaded());
    subLevel = streamed->GetLoadedLevel();
    ASSERT_FALSE(subLevel->IsPersistentLevel());
  }
  template <class T>
  T* InSubLevel() const {
    for (Actor* actor : subLevel->GetActorEntries())
      if (auto* found = CastObject<T>(actor)) return found;
    return nullptr;
  }
};

TEST_F(StreamedSubLevelTest, APortalsExitPlaceIsItsOffsetFromThePlaceOfItsLevel) {
  auto* portal = InSubLevel<ModePortal>();
  ASSERT_NE(portal, nullptr);
  auto* script = CastObject<SubLevelScriptObject>(subLevel->GetScriptActor());
  ASSERT_NE(script, nullptr);
  script->LevelTransform.translation = Vector3{1000.0f, -200.0f, 50.0f};
  portal->Offset = Vector3{10.0f, 20.0f, 30.0f};
  Vector3 anchored{7.0f, 7.0f, 7.0f};  // overwritten, not added to
  portal->GetAnchoredLocation(anchored);
  EXPECT_EQ(anchored, (Vector3{1010.0f, -180.0f, 80.0f}));
  EXPECT_EQ(portal->GetExitPlace(), anchored);

  // The main level of this world carries no level script: the offset alone.
  auto* mainPortal = w->test.SpawnAt<ModePortal>(Vector3{500.0f, 0.0f, 100.0f});
  mainPortal->Offset = Vector3{10.0f, 20.0f, 30.0f};
  mainPortal->GetAnchoredLocation(anchored);
  EXPECT_EQ(anchored, (Vector3{10.0f, 20.0f, 30.0f}));
}

TEST_F(StreamedSubLevelTest, AHolderTakesASubLevelsHoldableAsACopyInTheMainLevelAndAMainLevelOneAsItIs) {
  auto* holder = CastObject<HeldObjectComponent>(player->HeldObjects);
  ASSERT_NE(holder, nullptr);
  holder->QueueLimit = 2;  // room for both
  auto* box = InSubLevel<HoldableActor>();
  ASSERT_NE(box, nullptr);
  box->Droppable = false;  // a member the copy carries over
  holder->Take(box, false);
  ASSERT_EQ(holder->Queue.Num(), 1);
  HoldableActor* taken = holder->Queue[0].Get();
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(taken, box);
  EXPECT_TRUE(box->IsPendingKill()) << "the sub-level's own actor goes";
  EXPECT_EQ(taken->GetClass(), box->GetClass());
  EXPECT_TRUE(taken->GetLevel()->IsPersistentLevel());
  EXPECT_FALSE(taken->Droppable);
  holder->ShowStepMessages();  // the take's sequence ends

  auto* mainBox = w->test.SpawnAt<HoldableActor>(Vector3{0.0f, 300.0f, 100.0f});
  holder->Take(mainBox, false);
  ASSERT_EQ(holder->Queue.Num(), 2);
  EXPECT_EQ(holder->Queue[1].Get(), mainBox);
  EXPECT_FALSE(mainBox->IsPendingKill());
}

}  // namespace
