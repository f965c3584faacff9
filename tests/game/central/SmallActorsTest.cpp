/*
 * Exercises a marker actor that has just a root, and the alert object that passes a reported
 * location on to NPC controllers. The helper actors carry the alert object as a default subobject:
 * the plain one looks its controllers up in the world, while the recording one takes them from the
 * test and writes its notices down. The tests go from the binding made at the start of play,
 * through the two distance limits and the clear line, to whole alerts. An alert goes ahead when a
 * player's character stands at the reported location, and the distances are then measured from the
 * alert object's own actor.
 */
#include <gtest/gtest.h>

#include "game/central/LocationReportComponent.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/SimpleRootActor.h"
#include "game/central/TwoLimitObject.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// An actor with a location report component and an alert object, as placed actors carry them.
class ReportingActor : public Actor {
  GW_CLASS(ReportingActor, Actor)
 public:
  ReportingActor() {
    AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root")));
    reports = CreateDefaultSubobject<LocationReportComponent>(NameValue("Reports"));
    alert = CreateDefaultSubobject<TwoLimitObject>(NameValue("Alert"));
  }
  LocationReportComponent* reports = nullptr;
  TwoLimitObject* alert = nullptr;
};

// Has the alert object but no report component, so the start of play gives the alert nothing to
// bind to.
class SilentActor : public Actor {
  GW_CLASS(SilentActor, Actor)
 public:
  SilentActor() { alert = CreateDefaultSubobject<TwoLimitObject>(NameValue("Alert")); }
  TwoLimitObject* alert = nullptr;
};

// The alert object with the NPC controllers handed in by the test, recording whom it alerts.
class RecordingAlertObject : public TwoLimitObject {
  GW_CLASS(RecordingAlertObject, TwoLimitObject)
 public:
  std::vector<Controller*> npcs;
  // One pair per notice, in call order. The list keeps growing over several alerts, so a test that
  // judges a later alert by itself clears it first.
  std::vector<std::pair<Controller*, Actor*>> noticed;

 protected:
  // Takes the place of the world lookup, so plain Controller objects can serve as NPCs. What is
  // handed out here still has to pass the distance and clear line rules.
  void CollectNpcControllers(std::vector<Controller*>& out) const override { out = npcs; }
  // Does not call the base, so the notice ends here and the controller itself is not told.
  void NoticeActor(Controller& controller, Actor& actor) override { noticed.emplace_back(&controller, &actor); }
};

class AlertingActor : public Actor {
  GW_CLASS(AlertingActor, Actor)
 public:
  AlertingActor() {
    AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root")));
    alert = CreateDefaultSubobject<RecordingAlertObject>(NameValue("Alert"));
  }
  RecordingAlertObject* alert = nullptr;
};

// A controller that counts as the player's.
class PlayerSideController : public Controller {
  GW_CLASS(PlayerSideController, Controller)
 public:
  bool IsPlayerControl() const override { return true; }
};

// An NPC controller class that answers the alert through its notice operation.
class NoticingNpc : public NpcControllerBase {
  GW_CLASS(NoticingNpc, NpcControllerBase)
 public:
  // Does not call the base either; the list holds exactly what the alert handed over.
  void NoticeActor(Actor* actor) override { noticed.push_back(actor); }
  std::vector<Actor*> noticed;
};

}  // namespace

// The descriptions add nothing to d; the cast to void just keeps the unused parameter from raising
// a warning.
GW_DESCRIBE_CLASS(NoticingNpc, d) { (void)d; }
GW_DESCRIBE_CLASS(ReportingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(SilentActor, d) { (void)d; }
GW_DESCRIBE_CLASS(RecordingAlertObject, d) { (void)d; }
GW_DESCRIBE_CLASS(AlertingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(PlayerSideController, d) { (void)d; }

namespace {

TEST(SmallActorsTest, AMarkerActorHasOneRootAndNoTick) {
  TestWorld test;
  test.BeginPlay();
  auto* marker = test.Spawn<SimpleRootActor>(Transform(Rotation(), Vector3(10, 20, 30)));
  ASSERT_NE(marker->GetRootComponent(), nullptr);
  EXPECT_EQ(marker->GetRootComponent()->GetName(), NameValue(SimpleRootActor::RootName));
  EXPECT_FALSE(marker->primaryTick.canEverTick);
  EXPECT_EQ(marker->GetLocation().y, 20.0f);
}

// Both actors are spawned before play starts, so the handler count going from 0 to 1 shows that
// BeginPlay makes the binding, not the constructor or the spawn.
TEST(SmallActorsTest, TheAlertObjectBindsToItsActorsReportsAtTheStartOfPlay) {
  TestWorld test;
  auto* reporting = test.Spawn<ReportingActor>();
  auto* silent = test.Spawn<SilentActor>();
  EXPECT_EQ(reporting->reports->LocationReported.Num(), 0);
  test.BeginPlay();
  ASSERT_EQ(reporting->reports->LocationReported.Num(), 1);
  EXPECT_EQ(reporting->reports->LocationReported.Entries()[0].object.Get(), reporting->alert);
  EXPECT_EQ(reporting->reports->LocationReported.Entries()[0].functionName, NameValue("AlertControllersNear"));
  EXPECT_FALSE(silent->alert->componentTick.canEverTick);
  // Bound, not dormant: the handler is a reflected function of the alert object.
  EXPECT_NE(FindFunctionByName(reporting->alert, NameValue("AlertControllersNear")), nullptr);
  reporting->reports->ReportLocation(Vector3(1, 2, 3), 0.5f);  // nobody to alert: nothing happens
}

TEST(SmallActorsTest, TheTwoLimits) {
  TestWorld test;
  auto* actor = test.Spawn<ReportingActor>();
  const TwoLimitObject& alert = *actor->alert;
  EXPECT_EQ(alert.NearLimit, 2000.0f);
  EXPECT_EQ(alert.FarLimit, 25000.0f);
  // Both limits are exclusive. Below 2000 no clear line is needed, from 2000 up to but not
  // including 25000 one is, and at 25000 even a clear line does not help.
  EXPECT_TRUE(alert.ShouldAlert(1999.0f, false));
  EXPECT_FALSE(alert.ShouldAlert(2000.0f, false));  // exactly the near limit needs the far rule
  EXPECT_TRUE(alert.ShouldAlert(2000.0f, true));
  EXPECT_FALSE(alert.ShouldAlert(25000.0f, true));
  // A missing end on either side means no clear line, while an actor has one to itself.
  EXPECT_FALSE(alert.HasClearLine(nullptr, actor));
  EXPECT_FALSE(alert.HasClearLine(actor, nullptr));
  EXPECT_TRUE(alert.HasClearLine(actor, actor));
}

TEST(SmallActorsTest, AWallBetweenTheTwoActorsBlocksTheClearLine) {
  PhysicsTestLevel level;
  auto* source = level.Spawn<ReportingActor>(Transform(Vector3(0, 0, 0)));
  auto* target = level.Spawn<ReportingActor>(Transform(Vector3(600, 0, 0)));
  const TwoLimitObject& alert = *source->alert;
  EXPECT_TRUE(alert.HasClearLine(target, source));
  // The box is centred at x = 300, halfway between the actors at 0 and 600, so the wall alone
  // turns the same call from true to false.
  level.AddBox({300, 0, 0}, {10, 200, 200});
  EXPECT_FALSE(alert.HasClearLine(target, source));
}

// The alert object at the origin, a report location at (0, 5000, 0), a wall across the x axis at
// x = 2500 and one across the y axis at y = 1500.
struct AlertTest : testing::Test {
  PhysicsTestLevel level;
  AlertingActor* source = nullptr;
  Vector3 reportAt{0, 5000, 0};
  void SetUp() override {
    source = level.SpawnAt<AlertingActor>({0, 0, 0});
    level.AddBox({2500, 0, 0}, {10, 400, 400});
    level.AddBox({0, 1500, 0}, {400, 10, 400});
  }
  Character* CharacterWith(Controller* controller, const Vector3& at) {
    auto* character = level.SpawnAt<Character>(at);
    // EXPECT and not ASSERT, because the fatal macros of GoogleTest cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(controller->Possess(character));
    return character;
  }
  Controller* Npc(const Vector3& at) {
    auto* controller = level.Spawn<Controller>();
    CharacterWith(controller, at);
    // Being in this list is what makes the controller an NPC for the recording alert object;
    // spawning it is not enough.
    source->alert->npcs.push_back(controller);
    return controller;
  }
  std::vector<Controller*> Noticed() const {
    std::vector<Controller*> out;
    for (const auto& [controller, actor] : source->alert->noticed) {
      // The actor noticed is the one that owns the alert object, not the player's character that
      // set the alert off.
      EXPECT_EQ(actor, source);
      out.push_back(controller);
    }
    return out;
  }
};

TEST_F(AlertTest, OnlyAPlayersCharacterAtTheLocationAlertsAndOnlyOnce) {
  // At 1000 from the source it is inside the near limit, so neither distance nor a wall can
  // explain an empty result below.
  Controller* npc = Npc({1000, 0, 0});
  source->alert->AlertControllersNear(reportAt, 0);
  EXPECT_TRUE(Noticed().empty()) << "nobody at the location";
  CharacterWith(level.Spawn<Controller>(), reportAt);  // a character, but not the player's
  source->alert->AlertControllersNear(reportAt, 0);
  EXPECT_TRUE(Noticed().empty());
  // 1000 away from the first location, which keeps the character without a player, left at y =
  // 5000, out of this report.
  const Vector3 players(0, 6000, 0);
  CharacterWith(level.Spawn<PlayerSideController>(), players + Vector3(50, 0, 0));
  CharacterWith(level.Spawn<PlayerSideController>(), players - Vector3(50, 0, 0));
  source->alert->AlertControllersNear(players, 0);
  EXPECT_EQ(Noticed(), std::vector<Controller*>{npc}) << "two overlapping players alert each controller once";
  source->alert->noticed.clear();
  // Halfway between the character at y = 5000 and the pair at y = 6000, so about 500 from each of
  // them.
  source->alert->AlertControllersNear(Vector3(0, 5500, 0), 0);
  EXPECT_TRUE(Noticed().empty()) << "every character is beyond the sphere";
}

TEST_F(AlertTest, NearControllersAreAlertedAlwaysFarOnesOnlyWithAClearLine) {
  CharacterWith(level.Spawn<PlayerSideController>(), reportAt);
  struct Case {
    Vector3 at;
    bool alerted;
  };
  const Case cases[] = {
      {{1999, 0, 0}, true},      // near
      {{0, -2000, 0}, true},     // at the near limit with a clear line
      {{0, 2000, 0}, false},     // at the near limit behind the wall
      {{2600, 0, 0}, false},     // between the limits, behind the wall
      {{-2600, 0, 0}, true},     // between the limits, clear
      {{0, 0, -24999}, true},
      {{0, 0, 25000}, false},    // at the far limit
  };
  // Characters block the sight line too: no two cases share a direction.
  std::vector<Controller*> expected;
  // The controllers enter the alert's list in case order and the result is compared element by
  // element, so the notices must also come in that order.
  for (const Case& c : cases) {
    Controller* npc = Npc(c.at);
    if (c.alerted) expected.push_back(npc);
  }
  Controller* gone = level.Spawn<Controller>();  // a controller without a character is skipped
  source->alert->npcs.push_back(gone);
  source->alert->AlertControllersNear(reportAt, 0);
  EXPECT_EQ(Noticed(), expected);
}

TEST(SmallActorsTest, TheWorldsNpcControllersOfGameCharactersAreAlertedThroughTheirNoticeOperation) {
  PhysicsTestLevel level;
  auto* source = level.SpawnAt<ReportingActor>({0, 0, 0});
  auto possess = [&](Controller* controller, Pawn* pawn) {
    EXPECT_TRUE(controller->Possess(pawn));
    return controller;
  };
  // The casts are sound because the lambda returns the very controller it was given. This one and
  // plainPawn both stand 500 from the source, so only the class of the possessed character sets
  // them apart.
  auto* near = static_cast<NoticingNpc*>(possess(level.Spawn<NoticingNpc>(), level.SpawnAt<GameCharacter>({500, 0, 0})));
  auto* far = static_cast<NoticingNpc*>(possess(level.Spawn<NoticingNpc>(), level.SpawnAt<GameCharacter>({0, 30000, 0})));
  auto* plainPawn = static_cast<NoticingNpc*>(possess(level.Spawn<NoticingNpc>(), level.SpawnAt<Character>({0, -500, 0})));
  possess(level.Spawn<NpcControllerBase>(), level.SpawnAt<GameCharacter>({-500, 0, 0}));  // the base notices nothing
  possess(level.Spawn<PlayerSideController>(), level.SpawnAt<Character>({0, 5000, 0}));
  // Starts after the spawning and possessing, so only errors logged from here on count, including
  // any from the base controller's notice operation.
  LogCapture log;
  source->alert->AlertControllersNear(Vector3(0, 5000, 0), 0);
  EXPECT_EQ(near->noticed, std::vector<Actor*>{source});
  EXPECT_TRUE(far->noticed.empty()) << "beyond the far limit";
  EXPECT_TRUE(plainPawn->noticed.empty()) << "a character that is not a game character is not looked at";
  EXPECT_EQ(log.Count(LogVerbosity::Error, ""), 0);
}

TEST(SmallActorsTest, AnAlertObjectWithoutAnActorOrCollisionAlertsNobody) {
  TestWorld test;
  // Made without an owning actor, so there is no position to measure from; the call has to return
  // without one.
  auto* loose = CreateObject<RecordingAlertObject>();
  loose->AlertControllersNear(Vector3(), 0);
  EXPECT_TRUE(loose->noticed.empty());
  auto* actor = test.Spawn<AlertingActor>();  // a world without a collision scene
  EXPECT_EQ(actor->alert->FindReportingCharacter(Vector3()), nullptr);
}

}  // namespace
