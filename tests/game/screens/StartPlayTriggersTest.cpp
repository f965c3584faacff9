// The display trigger, the hint component and the level-data component in a world with a local
// player, and the hosted widget a host view shows.
#include <gtest/gtest.h>

#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/SimpleRootActor.h"
#include "game/screens/HostedWidgets.h"
#include "game/screens/StartPlayTriggers.h"
#include "game/screens/TuningSubComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Actors, components and widgets are made in a world with a possessed player character, and their
// entry points (OnEnter, TickComponent, OnStartPlay) are called directly. The trigger writes to
// the control's tuning component and its view; the hint goes through that view to the host view,
// which shows the hosted widget. SetUp leaves the tuning component without a view from these
// tests, so a test that needs one must set ViewWidget first. The level-data test depends on the
// save data instead, and the last test loads a map and only looks at what is placed in it.
class StartPlayTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiApplication::Get();
    hero = world.test.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    // Possession has to succeed here, because the trigger test tells the hero apart from other
    // actors only by its being under a player's control.
    ASSERT_TRUE(world.control->Possess(hero));
    tuning = world.control->TuningComponent;
  }
  // This runs before the fixture's members are destroyed, so the UI application shuts down while
  // the world still exists.
  void TearDown() override { UiApplication::Shutdown(); }
  template <class T>
  T* MakeWidget() {
    return CastObject<T>(CreateWidgetForPlayer(T::StaticClass(), world.control));
  }
  // A view registered with the tuning component whose host view has a panel.
  HostViewWidget* MakeHostedView() {
    auto* view = MakeWidget<TuningViewWidget>();
    auto* host = MakeWidget<HostViewWidget>();
    host->HostPanel = MakeWidget<CanvasPanel>();
    // 0.5 differs from a scale of 1, so the hosted widget's HostScale shows that it came from the
    // host.
    host->HostScale = 0.5f;
    view->HostView = host;
    // This assignment is what makes the host reachable from the tuning component. The hint test
    // ticks once before calling this helper to cover the case without a host.
    tuning->ViewWidget = view;
    return host;
  }

  LocalControlWorld world;
  PlayerCharacterMain* hero = nullptr;
  TuningSubComponent* tuning = nullptr;
};

TEST_F(StartPlayTriggersTest, TheTriggerHandsOnlyAPlayerItsValueAndObjectAndTheViewMarksOnlyAChange) {
  auto* view = MakeWidget<TuningViewWidget>();
  tuning->ViewWidget = view;
  auto* trigger = world.test.Spawn<DisplayTriggerActor>(Transform());
  Actor* shown = world.test.Spawn<SimpleRootActor>(Transform());
  trigger->HandsValue = 1;
  trigger->HandsObject = 1;
  // The value needs more than 32 bits, so a copy cut to its lower half, 0x55667788, would fail the
  // comparison below.
  trigger->StoredValue = 0x1122334455667788ull;
  trigger->StoredObject = shown;
  trigger->OnEnter(nullptr, shown, nullptr);
  EXPECT_EQ(tuning->StoredValue, 0u) << "an actor no player controls hands nothing";
  EXPECT_EQ(view->DisplayedObject.Get(), nullptr);
  trigger->OnEnter(nullptr, hero, nullptr);
  EXPECT_EQ(tuning->StoredValue, 0x1122334455667788ull);
  EXPECT_EQ(view->DisplayedObject.Get(), shown);
  EXPECT_EQ(view->DisplayDirty, 1);
  // The mark is cleared by hand so that the next call can show whether it sets it again.
  view->DisplayDirty = 0;
  view->SetDisplayedObject(shown);
  EXPECT_EQ(view->DisplayDirty, 0) << "the same object is no change";
  // Only the value flag is cleared. The object flag stays set, so the two are seen to work apart:
  // the 5 is held back, while the null object still replaces the shown one and counts as a change.
  trigger->HandsValue = 0;
  trigger->StoredValue = 5;
  trigger->StoredObject = nullptr;
  trigger->OnEnter(nullptr, hero, nullptr);
  EXPECT_EQ(tuning->StoredValue, 0x1122334455667788ull) << "the first flag is clear";
  EXPECT_EQ(view->DisplayedObject.Get(), nullptr);
  EXPECT_EQ(view->DisplayDirty, 1);
}

TEST_F(StartPlayTriggersTest, TheHintWaitsForAHostViewThenShowsItsWidgetCentredOnce) {
  auto* owner = world.test.Spawn<SimpleRootActor>(Transform());
  auto* hint = owner->CreateComponent<HintTriggerComponent>(NameValue("Hint"));
  hint->HostedClass = HostedWidget::StaticClass();
  hint->HostedByteA = 3;
  hint->HostedValue = 42;
  hint->HostedByteB = 7;
  hint->TickComponent(0.1f);
  EXPECT_EQ(hint->Done, 0) << "no host view yet: tried again next tick";
  HostViewWidget* host = MakeHostedView();
  hint->TickComponent(0.1f);
  EXPECT_EQ(hint->Done, 1);
  HostedWidget* shown = host->CurrentWidget.Get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->HostOwner.Get(), hint);
  EXPECT_EQ(shown->HostedValue, 42u);
  EXPECT_EQ(shown->HostScale, 0.5f);
  EXPECT_EQ(shown->HostedByteA, 3);
  EXPECT_EQ(shown->HostedByteB, 7);
  ASSERT_NE(shown->GetSlot(), nullptr);
  EXPECT_EQ(shown->GetSlot()->HorizontalAlignment, WidgetAlignment_Centre);
  EXPECT_EQ(shown->GetSlot()->VerticalAlignment, WidgetAlignment_Centre);
  hint->TickComponent(0.1f);
  EXPECT_EQ(host->CurrentWidget.Get(), shown) << "done: nothing shown twice";
  // A valid host is not enough: with both other pointers null the call returns null.
  EXPECT_EQ(ShowHostedWidget(host, nullptr, 0, 0, 0, nullptr), nullptr);
}

TEST_F(StartPlayTriggersTest, TheHintGivesUpForAMainActiveCharacterWhenToldTo) {
  // The host view exists before the tick, so an empty CurrentWidget at the end means the hint gave
  // up, not that it is still waiting for a host.
  MakeHostedView();
  auto* owner = world.test.Spawn<SimpleRootActor>(Transform());
  auto* hint = owner->CreateComponent<HintTriggerComponent>(NameValue("Hint"));
  hint->HostedClass = HostedWidget::StaticClass();
  hint->SkipWhenMainActive = 1;
  hint->TickComponent(0.1f);
  EXPECT_EQ(hint->Done, 1);
  EXPECT_FALSE(hint->IsComponentTickEnabled());
  EXPECT_EQ(tuning->ViewWidget->HostView->CurrentWidget.Get(), nullptr);
}

TEST_F(StartPlayTriggersTest, TheLevelDataPicksTheObjectAndPairOfTheSavedLevel) {
  GameSaveData* save = GetGameStateManager(world.control)->GetSaveData();
  ASSERT_NE(save, nullptr);
  auto* owner = world.test.Spawn<SimpleRootActor>(Transform());
  auto* data = owner->CreateComponent<LevelDataComponent>(NameValue("LevelData"));
  Actor* objects[5];
  for (int k = 0; k < 5; ++k) data->LevelObjects[k] = objects[k] = world.test.Spawn<SimpleRootActor>(Transform());
  data->TableStride = 2;
  // Seven pairs, indexes 0 to 6, each with a second value ten times the first. ItemYard is name 2
  // and reads entry 4, giving 5 and 50; PropYard would read entry 8, past the end, and gets zeros.
  for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 5.0f, 6.0f, 0.0f}) data->PairTable.Add({f, f * 10.0f});
  struct Case {
    const char16_t* level;
    int expectedObject;
    float expectedFirst;
  };
  // No current track item: the count is 0, so the k-th name reads entry 2k (GateYard a first of 0,
  // PropYard past the table).
  for (const Case c : {Case{u"frontend", 0, 1.0f}, Case{u"ITEMYARD", 2, 5.0f}, Case{u"ActorYard", 1, 3.0f},
                       Case{u"GateYard", 3, 0.0f}, Case{u"PropYard", 4, 0.0f}, Case{u"Elsewhere", 0, 0.0f}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.level)));
    save->Options.SecondOptionText = WideText(c.level);
    // The component is reused for each case, so the pair is overwritten first; an expected 0 must
    // then have been written by OnStartPlay.
    data->CurrentPair = {9.0f, 9.0f};
    data->OnStartPlay();
    EXPECT_EQ(data->CurrentObject.Get(), objects[c.expectedObject]);
    EXPECT_EQ(data->CurrentPair.First, c.expectedFirst);
    EXPECT_EQ(data->CurrentPair.Second, c.expectedFirst * 10.0f);
  }
}

}  // namespace

namespace {

class MotionYardMap : public TestWorld {
 public:
  // Members are initialised before the constructor's body runs, so problems is ready to be filled
  // although it is declared below.
  MotionYardMap() { world().LoadMap(u"MotionYard", &problems); }
  std::vector<std::string> problems;
};

TEST(StartPlayTriggersShipped, TheYardsStartTriggerCarriesItsHintAndLevelData) {
  LocalControlWorldIn<MotionYardMap> yard;
  EXPECT_TRUE(yard.test.problems.empty());
  DisplayTriggerActor* trigger = nullptr;
  yard.test.world().ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue("StartTrigger")) trigger = CastObject<DisplayTriggerActor>(actor);
  });
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->HandsValue, 1);
  EXPECT_EQ(trigger->StoredValue, 7u);
  bool hint = false, levelData = false;
  for (ActorComponent* component : trigger->GetComponents()) {
    hint = hint || CastObject<HintTriggerComponent>(component);
    // CastObject gives null for a component of another class, and the left operand keeps an
    // earlier find from being lost.
    levelData = levelData || CastObject<LevelDataComponent>(component);
  }
  EXPECT_TRUE(hint);
  EXPECT_TRUE(levelData);
}

}  // namespace
