// The menu camera: finding a menu's point by class (or a base class) or by key, the move of the
// view object from its start to the point, the next queued leg at the end of a move, the close-in
// step, and nothing outside the front-end's menu mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/MenuCameraPoint.h"
#include "game/screens/NoticeDataScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TransientMenuScreen.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// The menu classes here add no behaviour. They exist so that each has its own class record to
// compare with a point's MenuClass.
class CameraMenuA : public GameWidgetBaseTwo {
  GW_CLASS(CameraMenuA, GameWidgetBaseTwo)
};
class CameraMenuB : public GameWidgetBaseTwo {
  GW_CLASS(CameraMenuB, GameWidgetBaseTwo)
};
// No point names this class, so a lookup with it succeeds only by going up to its base,
// CameraMenuA.
class CameraMenuASub : public CameraMenuA {
  GW_CLASS(CameraMenuASub, CameraMenuA)
};
class CameraScreenOpen : public ScreenBase {
  GW_CLASS(CameraScreenOpen, ScreenBase)
};
class CameraScreenNext : public ScreenBase {
  GW_CLASS(CameraScreenNext, ScreenBase)
};
// The view object: an actor with a root to move.
class CameraTestActor : public Actor {
  GW_CLASS(CameraTestActor, Actor)

 public:
  // The root is made in the constructor, so a spawned view object already has a component to hold
  // its location when the manager first reads or moves it.
  CameraTestActor() { AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("CameraRoot"))); }
};

}  // namespace

// These descriptions stand at global scope, which is why the unnamed namespace is closed before
// them and opened again after. The classes have no events or fields to describe, so the bodies
// only mark the parameter as used.
GW_DESCRIBE_CLASS(CameraMenuA, d) { (void)d; }
GW_DESCRIBE_CLASS(CameraMenuB, d) { (void)d; }
GW_DESCRIBE_CLASS(CameraMenuASub, d) { (void)d; }
GW_DESCRIBE_CLASS(CameraTestActor, d) { (void)d; }
GW_DESCRIBE_CLASS(CameraScreenOpen, d) { (void)d; }
GW_DESCRIBE_CLASS(CameraScreenNext, d) { (void)d; }

namespace {

class ScreenManagerCameraTest : public ScreenManagerFixture {
 protected:
  // The order matters: the fixture's step makes the manager, and both points must be in the world
  // before CollectTrackedEntries gathers them. The camera starts at the origin, so a coordinate of
  // 1000 is a full move to a point.
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    hub->LevelScriptFlag = 1;  // the front-end's menu mode
    camera = test.SpawnAt<CameraTestActor>(Vector3(0, 0, 0));
    pointA = MakePoint(CameraMenuA::StaticClass(), Vector3(1000, 0, 0), NameValue("Left"));
    pointB = MakePoint(CameraMenuB::StaticClass(), Vector3(0, 1000, 0), NameValue("Right"));
    ASSERT_TRUE(camera && pointA && pointB);
    manager->SetViewObject(camera);
    manager->CollectTrackedEntries();
  }
  // Returns null when the spawn fails, which the caller has to check. A null class with a default
  // key suits a point used only for its position, such as a flight waypoint.
  MenuCameraPoint* MakePoint(ClassRecord* menuClass, const Vector3& at, NameValue key) {
    auto* point = test.SpawnAt<MenuCameraPoint>(at);
    if (point) {
      point->MenuClass = menuClass;
      point->Key = key;
    }
    return point;
  }
  // Runs the move's timed entry to its end.
  void FinishMove() {
    // The move lives as an entry in the hub's list, so the list is updated directly and no world
    // tick is needed. Four updates of one second must be enough to end the leg under way.
    PerObjectEntryList* list = GetPerObjectEntryList(hub);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 4; ++i) list->Update(1.0f);
  }

  Actor* camera = nullptr;
  MenuCameraPoint* pointA = nullptr;
  MenuCameraPoint* pointB = nullptr;
};

TEST_F(ScreenManagerCameraTest, PointsAreFoundByKeyOrByTheMenuClassOrABaseOfIt) {
  ASSERT_EQ(manager->TrackedEntries.Num(), 2);
  // The points come in the runtime's collection order, which follows the object slots the points
  // were given, not the order they were made in.
  auto* firstTracked = CastObject<MenuCameraPoint>(manager->TrackedEntries[0].Get());
  struct Case {
    ClassRecord* menuClass;
    const char* key;
    MenuCameraPoint* expected;
  };
  // One match, by class or by key, is enough, and the first such point in the list wins. The class
  // match runs from the asked class up to its bases and not down: GameWidgetBaseTwo is the base of
  // both menus and still finds nothing.
  const Case cases[] = {{CameraMenuA::StaticClass(), "", pointA},
                        {CameraMenuASub::StaticClass(), "", pointA},
                        {CameraMenuB::StaticClass(), "", pointB},
                        {nullptr, "Right", pointB},
                        {CameraMenuA::StaticClass(), "Right", firstTracked},  // A by class, B by key: the first
                        {GameWidgetBaseTwo::StaticClass(), "", nullptr},
                        {Actor::StaticClass(), "", nullptr}};
  // A case without a key passes a default NameValue, so that only the class can match.
  for (const Case& c : cases)
    EXPECT_EQ(manager->FindTrackedEntry(c.menuClass, *c.key ? NameValue(c.key) : NameValue()), c.expected) << c.key;
}

TEST_F(ScreenManagerCameraTest, AMoveCarriesTheCameraToThePointThenTheQueuedLegFollows) {
  // B is queued before it is selected, so the direct request for it is held back, while A, which
  // is not queued, starts at once.
  manager->FocusClassList.Add(CameraMenuB::StaticClass());
  manager->SelectTrackedEntry(CameraMenuB::StaticClass(), NameValue());
  EXPECT_EQ(manager->SelectedTrackedEntry, nullptr) << "a class queued for a later leg waits";
  manager->SelectTrackedEntry(CameraMenuA::StaticClass(), NameValue());
  EXPECT_EQ(manager->SelectedTrackedEntry.Get(), pointA);
  // The start is taken from the camera at the moment of selection, and the steps blend from it.
  EXPECT_EQ(pointA->StartTransform.translation, Vector3(0, 0, 0));
  // The argument is the progress from 0 to 1, not a time: half of the way from x 0 to x 1000 is
  // 500.
  manager->OnCameraStep(0.5f);
  EXPECT_NEAR(camera->GetLocation().x, 500.0f, 1e-3f);
  FinishMove();
  EXPECT_EQ(manager->SelectedTrackedEntry.Get(), pointB) << "the end of the leg starts the queued one";
  EXPECT_EQ(manager->FocusClassList.Num(), 0);
  // The second leg starts where the first one ended, at A's x of 1000, and not at the origin.
  EXPECT_NEAR(pointB->StartTransform.translation.x, 1000.0f, 1e-3f);
  FinishMove();
  EXPECT_NEAR(camera->GetLocation().y, 1000.0f, 1e-3f);
  EXPECT_NEAR(camera->GetLocation().x, 0.0f, 1e-3f);
}

// Navigating away from the open menu queues the new screen's menu and the open menu's: the camera
// goes to the open menu's point first (queued last) and to the new screen's when that move ends.
TEST_F(ScreenManagerCameraTest, NavigationMovesTheCameraToTheLaterQueuedMenuFirst) {
  auto make = [&](ClassRecord* cls) { return CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(cls)); };
  auto* open = CastObject<ScreenBase>(make(CameraScreenOpen::StaticClass()));
  auto* next = CastObject<ScreenBase>(make(CameraScreenNext::StaticClass()));
  auto* previous = CastObject<ScreenBase>(make(ScreenBase::StaticClass()));
  ASSERT_TRUE(open && next && previous);
  // These screens have no widget tree to collect menus from, so their current menus are set by
  // hand. The classes of these menus are what the camera queue receives.
  open->CurrentMenu = make(CameraMenuA::StaticClass());
  next->CurrentMenu = make(CameraMenuB::StaticClass());
  manager->OpenMenu = open;
  manager->PreviousScreen = previous;
  // Navigation has to hand back the screen made above: a fresh instance would have no current menu
  // to queue.
  ASSERT_EQ(manager->NavigateTo(CameraScreenNext::StaticClass()), next);
  EXPECT_EQ(manager->SelectedTrackedEntry.Get(), pointA);
  ASSERT_EQ(manager->FocusClassList.Num(), 1);
  EXPECT_EQ(manager->FocusClassList[0], CameraMenuB::StaticClass());
  FinishMove();
  EXPECT_EQ(manager->SelectedTrackedEntry.Get(), pointB);
}

TEST_F(ScreenManagerCameraTest, TheCloseInStepScalesEarlyProgressAndNothingMovesOutsideMenuMode) {
  manager->SelectTrackedEntry(CameraMenuA::StaticClass(), NameValue());
  // The speed is set after the selection and still counts, because the step reads it from the
  // point each time.
  pointA->MoveSpeed = 2.0f;
  manager->ShowCameraStep(0.25f);  // 0.5 of the way from where the camera is
  EXPECT_NEAR(camera->GetLocation().x, 500.0f, 1e-3f);
  // The step blends from the camera's present place, so repeated steps close in: 0.25 x 2 = 0.5 of
  // the remaining 500 takes it from 500 to 750. Blending from the stored start would leave it at
  // 500.
  manager->ShowCameraStep(0.25f);
  EXPECT_NEAR(camera->GetLocation().x, 750.0f, 1e-3f);

  hub->LevelScriptFlag = 0;
  // With the flag at 0 the request is dropped without clearing the earlier selection.
  manager->SelectTrackedEntry(CameraMenuB::StaticClass(), NameValue());
  EXPECT_EQ(manager->SelectedTrackedEntry.Get(), pointA);
}

TEST_F(ScreenManagerCameraTest, ALevelThatCannotBeReachedGetsTheNoticeAndNoFlight) {
  RegisterWidgetClass(ScreenManager::NoticeScreenName, u"NoticeDataScreenWidget");
  auto* catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  ASSERT_NE(catalog, nullptr);
  // The name gets a folder in the catalog, yet no level of that name can be reached, so the commit
  // must show the notice and leave no pending level behind.
  catalog->LevelFolderMap.Add(NameValue(u"NoSuchPiece"), NameValue(u"/Data/tiles/"));
  manager->CommitPendingSelection(NameValue(u"NoSuchPiece"));
  auto* notice = CastObject<NoticeDataScreenWidget>(manager->NoticeScreen.Get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data, NameValue(u"NoSuchPiece"));
  EXPECT_TRUE(manager->PendingLevel.IsNone());
  EXPECT_EQ(manager->TravelPending, 0);
}

TEST_F(ScreenManagerCameraTest, WithoutWaypointsTheLevelOpensAtTheFirstWholeStep) {
  manager->CommitPendingSelection(NameValue(u"Arena"));
  EXPECT_EQ(manager->PendingLevel, NameValue(u"Arena"));
  EXPECT_EQ(manager->TravelPending, 1);
  // Flight time is gathered into fixed steps. 0.001 does not fill one, but the 0.05 that follows
  // does, and with no waypoint left to reach that step ends the flight.
  manager->TickTravelFlight(0.001f);
  EXPECT_EQ(manager->TravelPending, 1) << "not a whole step yet";
  const int32_t before = hub->GetPendingTravels().Num();
  manager->TickTravelFlight(0.05f);
  EXPECT_EQ(manager->TravelPending, 0);
  EXPECT_EQ(hub->GetPendingTravels().Num(), before + 1) << "the change to the level is queued";
}

TEST_F(ScreenManagerCameraTest, TheFlightFollowsTheWaypointsFromTheLastAndTheTransientMenuFadesInOnTheFinalLeg) {
  auto* transient =
      CastObject<TransientMenuScreen>(manager->MakeWidgetInOwnersWorld(TransientMenuScreen::StaticClass()));
  ASSERT_NE(transient, nullptr);
  manager->OpenMenu = transient;
  manager->FlightWaypoints.Add(pointA);  // (1000, 0, 0): the end of the flight
  auto* middle = MakePoint(nullptr, Vector3(500, 300, 0), NameValue());
  manager->FlightWaypoints.Add(middle);  // flown to first
  manager->CommitPendingSelection(NameValue(u"Arena"));
  // Starting from zero shows that the first leg leaves the opacity alone: it must stay 0 while
  // both waypoints are still listed.
  transient->SetRenderOpacity(0.0f);
  float lowestOnFinalLeg = 1.0f;
  // The bound of 600 frames, 30 seconds of flight, turns a flight that never arrives into a failed
  // check instead of an endless loop.
  for (int frame = 0; frame < 600 && manager->TravelPending; ++frame) {
    manager->TickTravelFlight(0.05f);
    if (manager->FlightWaypoints.Num() == 2) {
      EXPECT_FLOAT_EQ(transient->GetRenderOpacity(), 0.0f);
    }
    if (manager->FlightWaypoints.Num() == 1) lowestOnFinalLeg = std::min(lowestOnFinalLeg, transient->GetRenderOpacity());
  }
  EXPECT_EQ(manager->TravelPending, 0) << "the level opened";
  // The tolerance is wide because the flight may end near the last waypoint rather than exactly on
  // it.
  EXPECT_NEAR(camera->GetLocation().x, 1000.0f, 60.0f);
  EXPECT_LT(lowestOnFinalLeg, 0.2f) << "the fade starts low";
  EXPECT_GT(transient->GetRenderOpacity(), 0.8f) << "and is nearly whole at the end";
  EXPECT_EQ(GetScriptEventLog(hub).Count(TransientMenuScreen::ArrivalEvent.Name(), transient), 1);
}

TEST(MenuCameraBlend, TheEndsAreExactAndTheRotationTakesTheShorterWay) {
  const Transform a(Quaternion::Identity(), Vector3(0, 0, 0), Vector3(1, 1, 1));
  // The same turn written with the other sign: the blend must not swing round the long way.
  const Transform b(Quaternion(0, 0, 0, -1), Vector3(10, 0, 0), Vector3(3, 3, 3));
  // The ends are compared exactly, so a finished move leaves no rounding offset.
  EXPECT_EQ(BlendCameraTransforms(a, b, 0.0f).translation, a.translation);
  EXPECT_EQ(BlendCameraTransforms(a, b, 1.0f).translation, b.translation);
  // Halfway, x is 0 + 0.5 x 10 = 5 and the scale is 1 + 0.5 x 2 = 2. A quaternion and its negative
  // are the same turn, so w is checked without its sign. Blending the two without flipping one
  // would cancel them to zero here.
  const Transform half = BlendCameraTransforms(a, b, 0.5f);
  EXPECT_NEAR(half.translation.x, 5.0f, 1e-4f);
  EXPECT_NEAR(half.scale.x, 2.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(half.rotation.w), 1.0f, 1e-4f) << "no turn at all";
}

}  // namespace

namespace {

TEST_F(ScreenManagerCameraTest, TheFlightTurnsTheAmbientSoundDownWithItsTimeAndLeavesTheOptionAsItIs) {
  EngineObject* engine = GetEngineObject();
  EngineObject* made = nullptr;
  // An engine object that already exists is borrowed, and made stays null. Only one created here
  // is removed at the end.
  if (!engine) {
    engine = made = CreateObject<EngineObject>();
    SetEngineObject(engine);
  }
  ObjectBase* session = engine->GetSessionObject();
  auto* options = CreateObject<ProgramContext>(engine);
  options->FloatOption3 = 0.8f;
  engine->SetSessionObject(options);
  auto* ambient = CreateObject<ParameterObject>(engine, NameValue("AmbientBus"));
  engine->GetParameterDevice()->Elements.push_back(WeakObjectRef(ambient));

  // A flight without waypoints ends at its first step and starts the flight time again.
  manager->TravelPending = 1;
  manager->TickTravelFlight(0.05f);
  ASSERT_EQ(manager->TravelPending, 0);
  // The waypoints lie millions of units away so that the flight is still under way after the three
  // seconds ticked below. Arriving would end it and reset its time.
  for (const float x : {3.0e7f, 2.0e7f, 1.0e7f}) manager->FlightWaypoints.Add(test.SpawnAt<CameraTestActor>(Vector3(x, 0, 0)));
  manager->TravelPending = 1;
  struct Case {
    float dt;
    float expected;  // 0.8 x (1 - min(total, 2) x 0.5)
  };
  // The times add up over the cases: 0.5 gives 0.8 x 0.75 = 0.6, 1.0 gives 0.8 x 0.5 = 0.4, and
  // 3.0 is capped at 2 and gives 0.
  for (const Case c : {Case{0.5f, 0.6f}, Case{0.5f, 0.4f}, Case{2.0f, 0.0f}}) {
    manager->TickTravelFlight(c.dt);
    // The sound change is sent as a service command, so the commands must run before the value is
    // read.
    RunServiceCommands();
    EXPECT_NEAR(ambient->Value, c.expected, 1e-5f);
  }
  // Only the playing value is lowered. The player's stored option has to survive the flight.
  EXPECT_EQ(options->FloatOption3, 0.8f);

  // The engine object may outlive this test, so its device list and session are put back. The pop
  // relies on the ambient entry still being the last one.
  engine->GetParameterDevice()->Elements.pop_back();
  engine->SetSessionObject(session);
  if (made) {
    // The global pointer is cleared before the object is destroyed, so it never refers to a dead
    // engine object.
    SetEngineObject(nullptr);
    Destroy(made);
  }
}

}  // namespace
