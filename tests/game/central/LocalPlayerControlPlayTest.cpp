// The player control in play: start of play by level, the frame's world queries, its input
// handlers, the run-finished flow, respawn and the character services.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/NamedLock.h"
#include "core/TextEncoding.h"
#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RulesBase.h"
#include "game/central/RunRules.h"
#include "game/central/VariantRecord.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/SimpleRootActor.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/AnimatedWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/render/SharedMaterialParameters.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

// A character that answers the control's hooks by name and records each call.
class ControlProbeCharacter : public GameCharacter {
  GW_CLASS(ControlProbeCharacter, GameCharacter)
 public:
  // Tests compare this whole list, so both the order and the exact text of the entries matter. A
  // hook that takes a mode adds it after a colon, which keeps "Released:2" from ActionReleased
  // apart from the bare "Released" of ReleasedByControl.
  std::vector<std::string> calls;
  // The answer of ActionMayStart. The call is recorded before the answer is returned, so a refused
  // start still leaves "MayStart:2" in the list, with no "Pressed:2" after it.
  bool mayStart = true;
  bool mayEnd = true;
  void LookedAtCharacter(ObjectBase* other) { calls.push_back("Looked:" + other->GetName().ToNarrowString()); }
  bool ActionMayStart(uint8_t mode) {
    calls.push_back("MayStart:" + std::to_string(mode));
    return mayStart;
  }
  // Leaves no entry in the call list, so a release shows up there as "Released:2" alone. Mode 0 is
  // refused whatever mayEnd says.
  bool ActionMayEnd(uint8_t mode) { return mayEnd && mode > 0; }
  void ActionPressed(uint8_t mode) { calls.push_back("Pressed:" + std::to_string(mode)); }
  void ActionReleased(uint8_t mode) { calls.push_back("Released:" + std::to_string(mode)); }
  void ThrottledRefresh() { calls.push_back("Refresh"); }
  void AnswerPendingAction(uint8_t state) { calls.push_back("Answer:" + std::to_string(state)); }
  void RunPendingActionStep() { calls.push_back("Step"); }
  void ReleasedByControl() { calls.push_back("Released"); }
};

class ControlProbeUntargeted : public UntargetedPlayerCharacter {
  GW_CLASS(ControlProbeUntargeted, UntargetedPlayerCharacter)
 public:
  // Counts calls only. The pending code of the character is left as it was, so a second release
  // finds the same state as the first.
  int resolved = 0;
  void ResolvePendingAction() { ++resolved; }
  // Agrees to any mode, so when an action does not start on this character, the refusal came from
  // the control's gates and not from here.
  bool ActionMayStart(uint8_t) { return true; }
  // The first spawns of this class fail while failuresLeft is above 0 (counted per attempt).
  static inline int failuresLeft = 0;
  // Raised before the failure check, so failed spawns count too: one failure followed by a success
  // gives 2.
  static inline int attempts = 0;
  // Runs while the actor is being spawned, which is the moment at which a spawn can still be made
  // to fail.
  void OnConstruction(const Transform& transform) override {
    UntargetedPlayerCharacter::OnConstruction(transform);
    ++attempts;
    if (failuresLeft > 0) {
      --failuresLeft;
      // An actor that destroys itself during its own construction makes the spawn fail for the
      // caller. The counter has already gone down, so with failuresLeft at 1 the next attempt
      // stands.
      Destroy();
    }
  }
};

// An actor of two overlapping shapes: a sweep hits it twice.
class ControlTwoShapeActor : public Actor {
  GW_CLASS(ControlTwoShapeActor, Actor)
 public:
  ControlTwoShapeActor() {
    auto* first = CreateDefaultSubobject<SphereComponent>(NameValue("First"));
    AssignRootComponent(first);
    auto* second = CreateDefaultSubobject<SphereComponent>(NameValue("Second"));
    // No offset is given, so both spheres share one centre and the same radius of 20. A query that
    // reaches one reaches the other at the same distance.
    second->AttachInConstructor(first);
    for (SphereComponent* sphere : {first, second}) {
      sphere->SetSphereRadius(20.0f);
      sphere->SetCollisionProfileName(NameValue("OverlapAll"));
    }
  }
};

// A result widget that records what it was filled with.
class ControlResultWidget : public GameWidgetBase {
  GW_CLASS(ControlResultWidget, GameWidgetBase)
 public:
  ObjectBase* subject = nullptr;
  NameValue level;
  float seconds = 0.0f;
  uint64_t value = 0;
  int fills = 0;
  void FillLevelResult(ObjectBase* s, NameValue l, float d, uint64_t v) {
    // One statement joined by commas; the four values are kept just as they came, so the test can
    // compare them with what it set on the control.
    subject = s, level = l, seconds = d, value = v;
    ++fills;
  }
};

// A status screen that records what it was filled with.
class ControlStatusPanel : public AnimatedWidget {
  GW_CLASS(ControlStatusPanel, AnimatedWidget)
 public:
  ObjectBase* panelObject = nullptr;
  // Keeps the object and ignores the two numbers, which are left unnamed for that reason.
  void FillStatusPanel(ObjectBase* object, float, int32_t) { panelObject = object; }
};

// Records the widget of the control's result event and the records it broadcasts.
class ControlResultListener : public ObjectBase {
  GW_CLASS(ControlResultListener, ObjectBase)
 public:
  std::vector<ObjectBase*> widgets;
  std::vector<ObjectBase*> finished;
  std::vector<WideText> records;
  void OnFinished(ObjectBase* character) { finished.push_back(character); }
  // The record arrives by value. Keeping just the message is enough to tell which record was
  // broadcast.
  void OnRecord(ActionRecord record) { records.push_back(record.Message); }
};

// A control that takes the result widget event itself and keeps what it was given. The link
// between the event and OnResultWidget is made in the class description further down.
class ControlResultEventControl : public LocalPlayerControl {
  GW_CLASS(ControlResultEventControl, LocalPlayerControl)
 public:
  std::vector<ObjectBase*> raised;
  void OnResultWidget(ObjectBase* widget) { raised.push_back(widget); }
};

}  // namespace

GW_DESCRIBE_CLASS(ControlProbeCharacter, d) {
  // The strings are the names under which the control finds these hooks, so they must stay in step
  // with the names it asks for. The names in braces follow the order of the method's parameters.
  d.Function("LookedAtCharacter", &ControlProbeCharacter::LookedAtCharacter, {"Character"})
      .Function("ActionMayStart", &ControlProbeCharacter::ActionMayStart, {"Mode"})
      .Function("ActionMayEnd", &ControlProbeCharacter::ActionMayEnd, {"Mode"})
      .Function("ActionPressed", &ControlProbeCharacter::ActionPressed, {"Mode"})
      .Function("ActionReleased", &ControlProbeCharacter::ActionReleased, {"Mode"})
      .Function("ThrottledRefresh", &ControlProbeCharacter::ThrottledRefresh)
      .Function("AnswerPendingAction", &ControlProbeCharacter::AnswerPendingAction, {"State"})
      .Function("RunPendingActionStep", &ControlProbeCharacter::RunPendingActionStep)
      .Function("ReleasedByControl", &ControlProbeCharacter::ReleasedByControl);
}
GW_DESCRIBE_CLASS(ControlProbeUntargeted, d) {
  // Only these two hooks are offered by name. The spawn counters need no entry, since the test
  // reaches them directly as static members.
  d.Function("ResolvePendingAction", &ControlProbeUntargeted::ResolvePendingAction)
      .Function("ActionMayStart", &ControlProbeUntargeted::ActionMayStart, {"Mode"});
}
// There is nothing to describe, but the class still needs its description body; the cast to void
// keeps the unused parameter from raising a warning.
GW_DESCRIBE_CLASS(ControlTwoShapeActor, d) { (void)d; }
GW_DESCRIBE_CLASS(ControlResultWidget, d) {
  d.Function("FillLevelResult", &ControlResultWidget::FillLevelResult, {"Subject", "Level", "DisplaySeconds", "Value"});
}
GW_DESCRIBE_CLASS(ControlStatusPanel, d) {
  d.Function("FillStatusPanel", &ControlStatusPanel::FillStatusPanel, {"Object", "Value", "Number"});
}
GW_DESCRIBE_CLASS(ControlResultListener, d) {
  // The tests bind the listener by these strings, as in NameValue("OnFinished"), so a rename here
  // must be made there too.
  d.Function("OnFinished", &ControlResultListener::OnFinished, {"Character"})
      .Function("OnRecord", &ControlResultListener::OnRecord, {"Record"});
}
// Ties the event name declared by the base control to the method of this subclass, so raising the
// event on such a control ends up in its raised list.
GW_DESCRIBE_CLASS(ControlResultEventControl, d) { d.Event(LocalPlayerControl::RaiseResultWidgetEvent, &ControlResultEventControl::OnResultWidget); }

namespace {

// Gives each test a fresh physics world with one control, plus a listener for the control's
// events. Play is not begun here: tests prepare rules, locks, screen classes or mappings first and
// then call BeginPlay themselves, because much of that is read at the start of play.
class LocalPlayerControlPlayTest : public ::testing::Test {
 protected:
  // The process-wide frame timers start from 0 in every test world.
  void SetUp() override {
    LocalPlayerControl::ResetFrameTimers();
    // These parameters are shared by the whole process. Without the reset, a vector left by an
    // earlier test could stand where a test expects an unset one to read 0.
    ResetSharedMaterialParameters();
    // Read from the shipped data before a test points the data folder elsewhere.
    GetInputMappings().EnsureLoaded();
  }
  // Runs before the fixture's members are destroyed, so the world still exists while the listener
  // goes. The listener was created with no outer object, so it is destroyed here by hand and then
  // collected.
  void TearDown() override {
    LocalPlayerControl::ResetFrameTimers();
    ResetSharedMaterialParameters();
    Destroy(listener);
    CollectDestroyedObjects();
  }
  // Spawns a probe character unless another class is named. The name matters where a test checks
  // it, as in "Looked:Ahead"; without one the spawn parameters keep their default.
  template <class T = ControlProbeCharacter>
  T* SpawnAt(const Vector3& at, const char* name = nullptr) {
    ActorSpawnParameters params;
    if (name) params.name = NameValue(name);
    return world.test.template Spawn<T>(Transform(at), params);
  }
  GameSaveData* Save() const { return world.hub->GetGameStateManager()->GetSaveData(); }
  ScreenManager* Manager() const { return world.hub->GetScreenManager(); }
  // Maps a screen name to a widget class given by its class name, so the screen manager can make a
  // test widget or a real one for that screen.
  void RegisterScreenClass(const char16_t* name, const char16_t* className) {
    Manager()->WidgetClassMap.Add(NameValue(name), LazyObjectReference(WideText(className)));
  }

  // Must stay declared before control: members are initialised in order of declaration, and
  // control is read out of this world.
  LocalControlWorldIn<PhysicsTestLevel> world;
  // May be null if the world could not make its control, which is why tests that use it assert on
  // it first.
  LocalPlayerControl* control = world.control;
  ControlResultListener* listener = CreateObject<ControlResultListener>(nullptr, NameValue("Listener"));
};

// --- Start of play

TEST_F(LocalPlayerControlPlayTest, MarkedLevelsAndRunRulesSkipTheOrdinarySetUp) {
  struct Case {
    const char16_t* level;
    bool runRules;
    bool ordinary;
  };
  const Case cases[] = {
      {u"Plain", false, true},
      {u"Title_frontmenu", false, false},  // text A, case ignored
      {u"Intro_Cinematic", false, false},  // text B
      {u"Plain", true, false},
  };
  for (const Case& c : cases) {
    // Declared before the case's own world, so the folder outlives that world: locals are
    // destroyed in reverse order.
    ScopedDataFolder data;
    data.Write("levels/" + Utf16ToUtf8(c.level) + ".json", R"({ "actors": [] })");
    LocalControlWorld each;
    // The level lists no actors, so a result of 0 is accepted and only a negative one counts as
    // failure.
    ASSERT_GE(each.test.world().LoadMap(c.level), 0);
    // The rules object must be in place before BeginPlay, since the start of play decides by it
    // whether the ordinary set-up runs.
    if (c.runRules) each.test.world().SetRulesObject(each.test.Spawn<RunRules>());
    each.hub->CreateProgressCatalog();
    // A marker entry: finding "Listed" in the control's own map afterwards shows that the start of
    // play took over the catalogue's classes.
    GetProgressCatalog()->WidgetClassMap.Add(NameValue("Listed"), LazyClassReference(WideText(u"UserWidget")));
    GameSaveData* save = each.hub->GetGameStateManager()->GetSaveData();
    // Starting from a known 0 makes the step visible: the ordinary set-up leaves 1, and a skipped
    // one leaves 0.
    save->Options.SavedCounter = 0;
    each.test.BeginPlay();
    const std::string label = Utf16ToUtf8(c.level) + (c.runRules ? " run rules" : "");
    EXPECT_EQ(save->Options.SavedCounter, c.ordinary ? 1 : 0) << label;
    EXPECT_EQ(each.control->WidgetClassMap.Find(NameValue("Listed")) != nullptr, c.ordinary) << label;
    // No level name is remembered by the screen manager, so no level counts as the remembered one.
    EXPECT_FALSE(each.control->LevelIsRememberedLevel) << label;
  }
}

TEST_F(LocalPlayerControlPlayTest, AnEmptyClassMapLoadsNothingAndTheScreenManagerIsFreedAtTheStart) {
  ASSERT_NE(control, nullptr);
  world.hub->CreateProgressCatalog();
  // Emptied by hand, so that the control finds a catalogue with no classes in it rather than no
  // catalogue.
  GetProgressCatalog()->WidgetClassMap.Empty();
  // Set beforehand so that the 0 checked below can only come from the start of play clearing it.
  Manager()->InputBlocked = 1;
  world.test.BeginPlay();
  EXPECT_EQ(control->WidgetClassMap.Num(), 0);
  EXPECT_EQ(control->CachedScreenManager, Manager());
  EXPECT_EQ(Manager()->InputBlocked, 0);
  EXPECT_EQ(control->SpecialModeFlag, 0);
  EXPECT_FALSE(control->switchedOn);
}

TEST_F(LocalPlayerControlPlayTest, AHeldSpecialModeLockSwitchesTheControlAtTheStart) {
  ASSERT_NE(control, nullptr);
  // Must be taken before BeginPlay, because the control looks for the lock at that point. It stays
  // held until the end of the test.
  NamedLock lock(kSpecialModeLockName);
  world.test.BeginPlay();
  EXPECT_EQ(control->SpecialModeFlag, 1);
  EXPECT_TRUE(control->switchedOn);
}

// --- The frame's world queries

TEST_F(LocalPlayerControlPlayTest, NearestActorsKeepEachActorOnceAndSkipOnesDestroyedSince) {
  ASSERT_NE(control, nullptr);
  auto* hero = SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f), "Hero");
  ASSERT_TRUE(control->Possess(hero));
  // Two shapes each: the four nearest hits are both of the nearest two actors.
  auto* nearest = world.test.Spawn<ControlTwoShapeActor>(Transform(Vector3(120.0f, 0.0f, 100.0f)));
  auto* second = world.test.Spawn<ControlTwoShapeActor>(Transform(Vector3(0.0f, -180.0f, 100.0f)));
  // This actor and the one at 400 lie within the world but must not appear: the hits of the two
  // nearer actors have already used up the four places.
  world.test.Spawn<ControlTwoShapeActor>(Transform(Vector3(0.0f, 250.0f, 100.0f)));
  world.test.Spawn<ControlTwoShapeActor>(Transform(Vector3(-400.0f, 0.0f, 100.0f)));
  world.test.BeginPlay();
  // The first query waits for the interval.
  control->UpdateNearestActors(LocalPlayerControl::kNearestActorsInterval);
  // The call above passed the full interval and still ran no query. The next one, 0.01 later,
  // does, and sets the timer back to 0.
  EXPECT_EQ(control->NearestActors.Num(), 0);
  control->UpdateNearestActors(0.01f);
  EXPECT_EQ(LocalPlayerControl::Timers().NearestActorsTimer, 0.0f);
  // A duplicate uses up its place: two entries, each actor once, nearest first.
  ASSERT_EQ(control->NearestActors.Num(), 2);
  EXPECT_EQ(control->NearestActors[0].Get(), nearest);
  EXPECT_EQ(control->NearestActors[1].Get(), second);
  const NameValue p0(LocalPlayerControl::kNearestParameter[0]), p1(LocalPlayerControl::kNearestParameter[1]);
  // The vector carries the actor's x in R and its y in G: the actor at x 120 gives R 120, and the
  // one at y -180 gives G -180.
  EXPECT_FLOAT_EQ(GetSharedMaterialVector(p0).R, 120.0f);
  EXPECT_FLOAT_EQ(GetSharedMaterialVector(p1).G, -180.0f);
  // The list has two entries, so the third parameter stays at zero although two more actors exist.
  EXPECT_EQ(GetSharedMaterialVector(NameValue(LocalPlayerControl::kNearestParameter[2])).R, 0.0f);

  // One destroyed before the next frame: its parameter falls back to the zero vector, unread.
  nearest->Destroy();
  // Collecting frees the object, so the list entry now refers to something that is gone and not
  // merely marked as destroyed.
  CollectDestroyedObjects();
  control->UpdateNearestActors(0.01f);
  EXPECT_EQ(GetSharedMaterialVector(p0).R, 0.0f);
  // The second actor keeps its place at index 1. A new query would have moved it to index 0, so
  // this also shows that the parameters are refreshed from the old list between queries.
  EXPECT_FLOAT_EQ(GetSharedMaterialVector(p1).G, -180.0f);
}

TEST_F(LocalPlayerControlPlayTest, HitsSortByTheDistanceOfTheirActorToTheCharacter) {
  ASSERT_NE(control, nullptr);
  auto* hero = SpawnAt(Vector3(0.0f, 0.0f, 100.0f), "Hero");
  ASSERT_TRUE(control->Possess(hero));
  // Twelve records (more than the selection range) at shuffled distances, one of them of an
  // actor that has gone (distance 0: first).
  std::vector<HitResult> hits;
  const float distances[12] = {700, 100, 1100, 300, 900, 200, 1200, 500, 800, 400, 1000, 600};
  for (float d : distances) {
    HitResult hit;
    // The character stands at x 0 and the same height, so an actor at x d is exactly d away. The
    // distance written into the record below therefore equals the one the sort works out from the
    // actor.
    hit.actor.Set(world.test.Spawn<SimpleRootActor>(Transform(Vector3(d, 0.0f, 100.0f))));
    hit.distance = d;
    hits.push_back(hit);
  }
  HitResult gone;
  Actor* doomed = world.test.Spawn<SimpleRootActor>(Transform(Vector3(5000.0f, 0.0f, 100.0f)));
  gone.actor.Set(doomed);
  gone.distance = 0.0f;
  // Put in the middle so that the sort has to move it. Its actor stood 5000 away, so coming out
  // first shows that a record without a live actor counts as distance 0 and not by its old place.
  hits.insert(hits.begin() + 5, gone);
  doomed->Destroy();
  CollectDestroyedObjects();
  // Takes a plain pointer and a count, here 13 records. The control is passed because distances
  // are measured from its character.
  LocalPlayerControl::SortHitsByDistance(hits.data(), static_cast<int32_t>(hits.size()), control);
  std::vector<float> order;
  for (const HitResult& hit : hits) order.push_back(hit.distance);
  std::vector<float> expected(order);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(order, expected);
}

TEST_F(LocalPlayerControlPlayTest, SightNoticesReachCharactersInSightButNotWhileAnActorIsOperated) {
  ASSERT_NE(control, nullptr);
  auto* hero = SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f), "Hero");
  auto* seen = SpawnAt(Vector3(300.0f, 0.0f, 100.0f), "Seen");
  ASSERT_TRUE(control->Possess(hero));
  world.test.BeginPlay();
  // Any live actor will do as the operated one; while it is set, the sight update returns before
  // it touches its timer.
  Actor* operated = world.test.Spawn<Actor>();
  control->SetOperatedActor(operated);
  control->UpdateSightNotices(0.1f);
  EXPECT_TRUE(seen->calls.empty());
  EXPECT_EQ(LocalPlayerControl::Timers().SightNoticeTimer, 0.0f);  // not even counted down

  // An operated actor that was destroyed counts as none.
  operated->Destroy();
  CollectDestroyedObjects();
  // The control holds no dangling pointer here: once the actor has been collected, the getter
  // answers null and the notices start again.
  EXPECT_EQ(control->GetOperatedActor(), nullptr);
  control->UpdateSightNotices(0.1f);
  EXPECT_EQ(seen->calls, std::vector<std::string>{"Refresh"});
  // Then the countdown runs before the next sweep.
  const float countdown = LocalPlayerControl::Timers().SightNoticeTimer;
  // The length is read back rather than assumed; the test relies on no more than its being at
  // least 0.5. That is longer than the next step of 0.1, so no second sweep can fall due.
  EXPECT_GE(countdown, 0.5f);
  control->UpdateSightNotices(0.1f);
  EXPECT_EQ(seen->calls.size(), 1u);
  EXPECT_FLOAT_EQ(LocalPlayerControl::Timers().SightNoticeTimer, countdown - 0.1f);
}

// --- Input

TEST_F(LocalPlayerControlPlayTest, TheLookTraceReachesTheCharacterAheadExceptInHelperMode) {
  ASSERT_NE(control, nullptr);
  auto* hero = SpawnAt(Vector3(0.0f, 0.0f, 100.0f), "Hero");
  // Placed 400 along x, the direction a character spawned without a rotation faces, and so in the
  // path of the look trace.
  SpawnAt(Vector3(400.0f, 0.0f, 100.0f), "Ahead");
  ASSERT_TRUE(control->Possess(hero));
  world.test.BeginPlay();
  world.test.Tick(0.05f);  // the view takes the character's eyes
  control->HelperMode = 1;
  control->OnLookActionPressed();
  // The same press reaches the character ahead once HelperMode is 0, so the empty list is due to
  // the mode and not to a trace that missed.
  EXPECT_TRUE(hero->calls.empty());
  control->HelperMode = 0;
  control->OnLookActionPressed();
  EXPECT_EQ(hero->calls, std::vector<std::string>{"Looked:Ahead"});
  // Too short a trace, or a blocked look, reaches nobody.
  control->TraceDistance = 100.0f;
  control->OnLookActionPressed();
  // Long enough again for the character at 400, so in the next press the blocking byte alone is
  // what stops the look.
  control->TraceDistance = 1400.0f;
  control->lookBlockingByte = 1;
  control->OnLookActionPressed();
  EXPECT_EQ(hero->calls.size(), 1u);
}

TEST_F(LocalPlayerControlPlayTest, CharacterActionsSetTheirFlagBitOnlyWhenTheGatesPass) {
  ASSERT_NE(control, nullptr);
  auto* untargeted = SpawnAt<ControlProbeUntargeted>(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(control->Possess(untargeted));
  // False means that the control's own gates refused. The character's ActionMayStart would have
  // agreed, so the flag bits staying 0 is not its doing.
  EXPECT_FALSE(control->PressCharacterAction(1));
  EXPECT_EQ(untargeted->CharacterFlagBits, 0u);

  auto* probe = SpawnAt(Vector3(0.0f, 500.0f, 100.0f));
  ASSERT_TRUE(control->Possess(probe));
  probe->mayStart = false;
  EXPECT_TRUE(control->PressCharacterAction(2));  // the gates passed; the character declined
  EXPECT_EQ(probe->CharacterFlagBits, 0u);
  probe->mayStart = true;
  control->OnActionPressedB();
  // Action B is mode 2 and sets the flag value 2, which the release below clears again.
  EXPECT_EQ(probe->CharacterFlagBits, 2u);
  control->OnActionReleasedA();  // action A never started: nothing
  control->OnActionReleasedB();
  EXPECT_EQ(probe->CharacterFlagBits, 0u);
  // The first "MayStart:2" is the declined press and the second the accepted one. The release of
  // action A leaves no trace because its flag was never set.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"MayStart:2", "MayStart:2", "Pressed:2", "Released:2"}));
}

TEST_F(LocalPlayerControlPlayTest, TheLookReleaseAndTheResolveActionResolveAPendingAction) {
  ASSERT_NE(control, nullptr);
  auto* character = SpawnAt<ControlProbeUntargeted>(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(control->Possess(character));
  control->OnLookActionReleased();  // nothing pending
  EXPECT_EQ(character->resolved, 0);
  // A code other than 0 stands for a pending action; with the default code the release above did
  // nothing.
  character->PendingActionCode = 3;
  control->HelperMode = 1;
  control->OnLookActionReleased();  // the helper's, not the character's
  EXPECT_EQ(character->resolved, 0);
  control->HelperMode = 0;
  control->OnLookActionReleased();
  control->OnResolveActionReleased();
  // One from the look release and one from the resolve action. The release made in helper mode
  // added nothing.
  EXPECT_EQ(character->resolved, 2);
}

TEST_F(LocalPlayerControlPlayTest, TheBindingsCarryTheirOptionBits) {
  const ScopedInputMappings mappings;
  ASSERT_NE(control, nullptr);
  // The shipped mappings name every action and axis the control binds.
  std::ifstream file(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config" / "input.ini");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of building a string from the file.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty text, so a wrong path stops the test here and
  // not later at a missing binding.
  ASSERT_FALSE(text.empty());
  GetInputMappings().LoadFromText(text, "input.ini");
  world.test.BeginPlay();
  InputComponent* input = control->GetInputComponent();
  ASSERT_NE(input, nullptr);
  struct Expected {
    const char* action;
    InputEvent event;
    bool consumes, whilePaused;
  };
  // The presses of Look, ActionA and ActionB do not run while paused, but their releases do, so a
  // key held when the pause begins can still be let go during it. Unpause must run while paused,
  // or the pause could not be left by it.
  const Expected table[] = {
      {"Look", InputEvent::Pressed, false, false},       {"Look", InputEvent::Released, false, true},
      {"ActionB", InputEvent::Pressed, false, false},    {"ActionB", InputEvent::Released, false, true},
      {"ActionA", InputEvent::Pressed, false, false},    {"ActionA", InputEvent::Released, false, true},
      {"ShowScreens", InputEvent::Pressed, true, false}, {"Unpause", InputEvent::Pressed, true, true},
      {"Pause", InputEvent::Pressed, true, false},       {"MenuD", InputEvent::Pressed, true, true},
      {"MenuC", InputEvent::Pressed, true, true},        {"MenuB", InputEvent::Pressed, true, true},
      {"TuningHold", InputEvent::Pressed, true, true},   {"TuningHold", InputEvent::Released, true, true},
      {"MenuA", InputEvent::Pressed, true, true},        {"ResolveAction", InputEvent::Released, false, false},
  };
  for (const Expected& e : table) {
    // The control's own binding comes after the runtime's logging one of each action.
    const auto& bindings = input->ActionBindings();
    // The event is compared as well as the action, since Look, ActionA, ActionB and TuningHold
    // appear twice with different events, and the first three with different bits.
    auto it = std::find_if(bindings.rbegin(), bindings.rend(), [&](const InputActionBinding& b) {
      return b.action == NameValue(e.action) && b.event == e.event;
    });
    // The iterator is read right below, so a missing binding has to end the test here.
    ASSERT_NE(it, bindings.rend()) << e.action;
    EXPECT_EQ(it->Consumes(), e.consumes) << e.action;
    EXPECT_EQ(it->RunsWhilePaused(), e.whilePaused) << e.action;
  }
  int axes = 0;
  for (const InputAxisBinding& axis : input->AxisBindings())
    if (axis.axis == NameValue("TrackedAxis") || axis.axis == NameValue("MirroredFloatAxis")) {
      EXPECT_TRUE(axis.RunsWhilePaused());
      ++axes;
    }
  // The loop skips axes it does not know, so without this count a missing binding would pass
  // unnoticed.
  EXPECT_EQ(axes, 2);
}

TEST_F(LocalPlayerControlPlayTest, ThePauseActionOpensAndClosesThePauseMenu) {
  ASSERT_NE(control, nullptr);
  RegisterScreenClass(ScreenManager::PauseMenuName, u"PauseMenuWidget");
  world.BeginPlay();
  control->OnPauseMenuPressed();
  EXPECT_NE(Manager()->PauseMenu.Get(), nullptr);
  // The same handler does both jobs: it opens the menu when none is up and closes the one it
  // finds.
  control->OnPauseMenuPressed();
  EXPECT_EQ(Manager()->PauseMenu.Get(), nullptr);
}

// --- Selection

TEST_F(LocalPlayerControlPlayTest, UnderRunRulesActivationLaysAGuidePathOnlyWithACounter) {
  ASSERT_NE(control, nullptr);
  auto* rules = world.test.Spawn<RunRules>();
  // Set before BeginPlay, as the control notes at the start of play whether its rules are run
  // rules, and activation then goes by that flag.
  world.test.world().SetRulesObject(rules);
  world.test.BeginPlay();
  ASSERT_TRUE(control->RulesAreRunRules);
  Save()->Options.SavedCounter = 0;
  EXPECT_FALSE(control->ActivateSelected(nullptr));
  // Without a target the rules object lays no path: nothing activated, nothing spent.
  Save()->Options.SavedCounter = 2;
  EXPECT_FALSE(control->ActivateSelected(nullptr));
  // The counter is spent only for a path that was laid, so a failed try leaves it at 2.
  EXPECT_EQ(Save()->Options.SavedCounter, 2);
}

TEST_F(LocalPlayerControlPlayTest, ADestroyedSelectionOrListEntryIsSkippedNeverRead) {
  ASSERT_NE(control, nullptr);
  Save()->Options.SavedCounter = 3;
  Actor* selected = world.test.Spawn<Actor>();
  control->SetSelectedObject(selected);
  selected->Destroy();
  CollectDestroyedObjects();
  EXPECT_EQ(control->SelectedObject.Get(), nullptr);
  EXPECT_FALSE(control->ActivateSelected(nullptr));
  // With the selection gone there is nothing to activate, and the counter keeps its 3.
  EXPECT_EQ(Save()->Options.SavedCounter, 3);

  auto* character = SpawnAt(Vector3(0.0f, 0.0f, 100.0f));
  control->RecordDeadCharacter(character);
  control->CharacterList.Add(character);
  character->Destroy();
  CollectDestroyedObjects();
  EXPECT_EQ(control->DeadCharacters[0].Get(), nullptr);
  // An object made after the character was freed is never taken for it.
  auto* fresh = SpawnAt(Vector3(0.0f, 300.0f, 100.0f));
  // The new object may be given the memory of the freed one, so a comparison by address alone
  // could match. The stored references must tell the two apart.
  EXPECT_FALSE(control->DeadCharacters[0] == fresh);
  EXPECT_FALSE(control->CharacterList.Contains(fresh));
}

// --- Run finished

TEST_F(LocalPlayerControlPlayTest, ACatalogueLevelShowsTheResultWidgetAndSpendsOnlyWithOption13) {
  ASSERT_NE(control, nullptr);
  RegisterScreenClass(kResultWidgetName, u"ControlResultWidget");
  {
    ScopedDataFolder data;
    data.Write("levels/Course.json", R"({ "actors": [] })");
    // The temporary folder is needed only while the level is read, which is why it ends with this
    // block.
    ASSERT_GE(world.test.world().LoadMap(u"Course"), 0);
  }
  auto* runner = SpawnAt(Vector3(0.0f, 0.0f, 100.0f), "Runner");
  world.hub->CreateProgressCatalog();
  const NameValue level(GetCurrentLevelName(control, true));
  // The catalogue records and the track item below are keyed by this name; if it were another, the
  // level would not count as a catalogue level.
  ASSERT_EQ(level, NameValue("Course"));
  // The track item's counter selects the level record: one for each value it takes.
  for (const int32_t number : {0, 1}) {
    VariantRecord record;
    record.Key = level;
    record.Number = number;
    GetProgressCatalog()->VariantRecords.Add(record);
  }
  // Starts the counter at 1, so the first case can keep it and the second can spend it down to 0.
  Save()->TrackProgress.ItemArrays[0].Add(TrackItem{level, 1});
  // A reference into the array: nothing may be added to that array while it is in use, since a
  // growing array may move its items.
  TrackItem& item = Save()->TrackProgress.ItemArrays[0][0];
  control->ResultWidgetSubject = listener;
  control->ResultWidgetValue = 77;
  AddUniqueDynamicBinding(control->RunFinishedHandlers, listener, NameValue("OnFinished"));

  struct Case {
    int32_t option13;
    int32_t counterAfter;
  };
  // The order of the cases matters because they share one item: option 0 leaves the counter at 1,
  // then option 1 takes it to 0. Swapped, the first expectation would no longer hold.
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    world.session->SetOption13(c.option13);
    control->HandleNpcController(runner);
    EXPECT_EQ(item.Number, c.counterAfter) << c.option13;
    // The cast gives null both for no widget and for one of another class, so the assertion below
    // covers both.
    auto* widget = CastObject<ControlResultWidget>(control->ResultWidget);
    ASSERT_NE(widget, nullptr) << c.option13;
    EXPECT_TRUE(widget->IsOnScreen());
    EXPECT_EQ(widget->subject, listener);
    EXPECT_EQ(widget->level, level);
    EXPECT_EQ(widget->value, 77u);
    EXPECT_FLOAT_EQ(widget->seconds, 3.0f);
    EXPECT_TRUE(world.hub->LastTravelTarget.IsNone());  // no replay
  }
  // The handlers run once for each of the two cases, whether or not the counter is spent.
  EXPECT_EQ(listener->finished, (std::vector<ObjectBase*>{runner, runner}));
}

TEST_F(LocalPlayerControlPlayTest, TheResultRequestFollowsTheProgressTrack) {
  ASSERT_NE(control, nullptr);
  control->ResultWidgetValue = 0x1234;
  for (const int track : {0, 1}) {
    Save()->TrackProgress.ActiveTrack = track;
    const LevelResultRequest request = control->MakeLevelResultRequest();
    EXPECT_EQ(request.DisplaySeconds, 3.0f);
    EXPECT_EQ(request.ShowsScore, 1);
    // The scale is the one field that depends on the track: track 0 gets kMaxRenderScale and track
    // 1 gets 0. The other fields are the same for both.
    EXPECT_EQ(request.TrackScale, track ? 0.0f : LocalPlayerControl::kMaxRenderScale);
    EXPECT_EQ(request.ShowsLevel, 1);
    EXPECT_EQ(request.Closes, 0);
    EXPECT_EQ(request.Value, 0x1234u);
  }
}

// Does not use the fixture, because the class of the control has to be chosen when the world is
// built.
TEST(LocalPlayerControlResultEventTest, TheResultWidgetIsRaisedOnTheControl) {
  LocalControlWorld world(ControlResultEventControl::StaticClass());
  auto* control = CastObject<ControlResultEventControl>(world.control);
  ASSERT_NE(control, nullptr);
  world.hub->GetScreenManager()->WidgetClassMap.Add(NameValue(kResultWidgetName),
                                                      LazyObjectReference(WideText(u"ControlResultWidget")));
  world.hub->CreateProgressCatalog();
  VariantRecord record;
  // No level is loaded by the test, so the key is taken from whatever name the control reports;
  // that way the record matches the current level.
  record.Key = NameValue(GetCurrentLevelName(control, true));
  GetProgressCatalog()->VariantRecords.Add(record);
  // A null character is accepted: the result widget is still made and the event raised once.
  control->HandleCharacterFinished(nullptr);
  ASSERT_EQ(control->raised.size(), 1u);
  EXPECT_EQ(control->raised[0], control->ResultWidget.Get());
  // Without this check, the comparison above would also pass if both sides were null.
  EXPECT_NE(control->ResultWidget, nullptr);
}

// --- Respawn and services

TEST_F(LocalPlayerControlPlayTest, AFailedRespawnUnderRunRulesRetriesThenMarksTheCharacterFinished) {
  ASSERT_NE(control, nullptr);
  auto* spot = world.test.Spawn<SimpleRootActor>(Transform(Vector3(0.0f, 0.0f, 200.0f)));
  control->SetStartSpot(spot);
  auto* rules = world.test.Spawn<RunRules>();
  // The run rules decide which class is respawned; the probe class is what lets the test make
  // spawns fail.
  rules->CharacterClass = ControlProbeUntargeted::StaticClass();
  world.test.world().SetRulesObject(rules);
  AddUniqueDynamicBinding(control->RunFinishedHandlers, listener, NameValue("OnFinished"));

  // The first try fails: the second, at the start spot with the run-rules flag, stands.
  ControlProbeUntargeted::attempts = 0;
  ControlProbeUntargeted::failuresLeft = 1;
  UntargetedPlayerCharacter* second = control->RespawnCharacter();
  ASSERT_NE(second, nullptr);
  // One failed attempt and one that stood. The control then holds the second character, and no
  // finish is announced.
  EXPECT_EQ(ControlProbeUntargeted::attempts, 2);
  EXPECT_EQ(control->GetControlledCharacter(), second);
  EXPECT_TRUE(listener->finished.empty());

  // Both fail: the last resort is finished at once and not taken.
  ControlProbeUntargeted::attempts = 0;
  ControlProbeUntargeted::failuresLeft = 2;
  UntargetedPlayerCharacter* last = control->RespawnCharacter();
  ASSERT_NE(last, nullptr);
  // Two failures and a third spawn that succeeds as the last resort. It is returned and announced
  // as finished, but the control keeps the character from the earlier respawn.
  EXPECT_EQ(ControlProbeUntargeted::attempts, 3);
  EXPECT_EQ(listener->finished, std::vector<ObjectBase*>{last});
  EXPECT_EQ(control->GetControlledCharacter(), second);
  // The counter is static and would otherwise carry over into later spawns of this class.
  ControlProbeUntargeted::failuresLeft = 0;
}

TEST_F(LocalPlayerControlPlayTest, TheRespawnSweepTakesTheNearestFreeCandidateWithinTheRadius) {
  ASSERT_NE(control, nullptr);
  // No respawn class of the sweep is part of the program: the tagged actors stand in.
  auto tagged = [&](float x) {
    auto* point = world.test.Spawn<SimpleRootActor>(Transform(Vector3(x, 0.0f, 0.0f)));
    point->tags.Add(NameValue(LocalPlayerControl::kRespawnPointTag));
    return point;
  };
  Actor* near = tagged(150.0f);
  tagged(600.0f);
  // Both points lie within 1000 of the origin, at 150 and 600, so the nearer one is chosen.
  EXPECT_EQ(control->FindRespawnPoint(Vector3::Zero(), 1000.0f), near);
  // From x -2000 the points are 2150 and 2600 away, both beyond the radius of 1000, and the answer
  // is null.
  EXPECT_EQ(control->FindRespawnPoint(Vector3(-2000.0f, 0.0f, 0.0f), 1000.0f), nullptr);
  near->Destroy();
  CollectDestroyedObjects();
  // The destroyed point is passed over and the one at 600 is found in its place.
  EXPECT_NE(control->FindRespawnPoint(Vector3::Zero(), 1000.0f), nullptr);
}

TEST_F(LocalPlayerControlPlayTest, PendingActionAnswersReachTheCharacterAndHideTheStatusPanel) {
  ASSERT_NE(control, nullptr);
  RegisterScreenClass(ScreenManager::StatusScreenName, u"ControlStatusPanel");
  auto* probe = SpawnAt(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(control->Possess(probe));
  world.BeginPlay();
  control->ShowStatusPanel(true, listener, 2.0f, 4);
  auto* panel = CastObject<ControlStatusPanel>(Manager()->StatusScreen.Get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelObject, listener);
  control->AnswerPendingActionA();
  // Answering takes the panel down as well, so the second answer below is given with no panel
  // showing and must still reach the character.
  EXPECT_EQ(Manager()->StatusScreen.Get(), nullptr);
  control->AnswerPendingActionB();
  control->RunPendingActionStep();
  control->Release();
  // Answer A arrives as state 3 and answer B as state 4. The last entry has no number because it
  // comes from ReleasedByControl.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Answer:3", "Answer:4", "Step", "Released"}));
}

TEST_F(LocalPlayerControlPlayTest, RecordsAreFoundByTagAndBroadcastAsCopies) {
  ASSERT_NE(control, nullptr);
  Actor* tagged = world.test.Spawn<Actor>();
  tagged->tags.Add(NameValue("Key"));
  // This record is found through its actor: the search for "Key" also looks at the tags of the
  // actor it was made with.
  control->ActionRecordListA.Add(ActionRecord(tagged, nullptr, WideText(u"first"), 0, 0));
  ActionRecord own;
  own.Tags.Add(NameValue("Gem"));
  own.Message = WideText(u"own");
  control->ActionRecordListA.Add(own);
  control->ActionRecordListB.Add(own);
  DynamicArray<NameValue> tags;
  EXPECT_EQ(LocalPlayerControl::FindActionRecordsByTag(control, tags, false).Num(), 0);  // no tags: none
  tags.Add(NameValue("Gem"));
  tags.Add(NameValue("Key"));
  // Either tag is enough: "Key" matches the first record through its actor and "Gem" matches the
  // second. With the flag set the result is 1, as many as ActionRecordListB holds.
  EXPECT_EQ(LocalPlayerControl::FindActionRecordsByTag(control, tags, false).Num(), 2);
  EXPECT_EQ(LocalPlayerControl::FindActionRecordsByTag(control, tags, true).Num(), 1);
  // A record whose actor has gone keeps only its own tags.
  control->ActionRecordListA[0].Tags.Empty();
  tagged->Destroy();
  CollectDestroyedObjects();
  // The first record has neither tags of its own nor an actor left, so just the "Gem" record still
  // matches.
  EXPECT_EQ(LocalPlayerControl::FindActionRecordsByTag(control, tags, false).Num(), 1);

  AddUniqueDynamicBinding(control->ActionRecordHandlers, listener, NameValue("OnRecord"));
  control->BroadcastActionRecord(own);
  ASSERT_EQ(listener->records.size(), 1u);
  EXPECT_EQ(listener->records[0].View(), std::u16string_view(u"own"));
}

TEST_F(LocalPlayerControlPlayTest, ARecordsPlacementAppliesAtScaleOneToItsLiveObject) {
  ASSERT_NE(control, nullptr);
  Actor* held = world.test.Spawn<SimpleRootActor>(Transform(Vector3(500.0f, 0.0f, 0.0f)));
  // Given a scale of 2 beforehand, so that the scale of one found later must have been written by
  // the call.
  held->GetRootComponent()->SetRelativeScale(Vector3(2.0f, 2.0f, 2.0f));
  ActionRecord record(held, nullptr, WideText(), 0, 0);
  // The scale of 5 is there to be ignored: the translation is applied as given, but the scale
  // becomes one.
  record.Placement = Transform(Quaternion(), Vector3(10.0f, 20.0f, 30.0f), Vector3(5.0f, 5.0f, 5.0f));
  ASSERT_TRUE(control->ApplyTransformRecord(record));
  EXPECT_EQ(held->GetRootComponent()->GetRelativeTransform().translation, Vector3(10.0f, 20.0f, 30.0f));
  EXPECT_EQ(held->GetRootComponent()->GetRelativeTransform().scale, Vector3::One());
  held->Destroy();
  CollectDestroyedObjects();
  EXPECT_FALSE(control->ApplyTransformRecord(record));
  // A default record has no object at all, and is refused just like one whose object has gone.
  EXPECT_FALSE(control->ApplyTransformRecord(ActionRecord()));
  // The capture part renders into the scaled render target.
  ASSERT_NE(control->GetSceneCapture(), nullptr);
  EXPECT_EQ(control->GetSceneCapture()->Target, control->GetScaledRenderTarget());
}

TEST_F(LocalPlayerControlPlayTest, TintScalarsAndWatchedKeys) {
  // Made before the call and never passed to it: the setter has to find the existing materials by
  // itself.
  auto* material = MaterialVariant::CreateMutable(nullptr, listener);
  LocalPlayerControl::SetAllTintScalars(true);
  EXPECT_EQ(material->GetNamedScalar(NameValue(LocalPlayerControl::kTintScalarName)), ProgramContext::K);
  LocalPlayerControl::SetAllTintScalars(false);
  EXPECT_EQ(material->GetNamedScalar(NameValue(LocalPlayerControl::kTintScalarName)), 0.0f);
  // Fourteen keys, all known to the input, made once.
  const DynamicArray<KeyRecord>& keys = LocalPlayerControl::WatchedKeys();
  EXPECT_EQ(keys.Num(), 14);
  // Comparing addresses shows that a second call hands back the same list and does not build
  // another.
  EXPECT_EQ(&LocalPlayerControl::WatchedKeys(), &keys);
}

}  // namespace
