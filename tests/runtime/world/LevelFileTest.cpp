/*
 * Writes small JSON levels and class files into a data folder, loads them through a test world and
 * checks what was placed, streamed or refused. The fixture supplies three levels, and a test that
 * needs more writes them before the world or the call that reads them. Loading a map places its
 * actors at once and gathers problems as text, while travel and non-blocking streaming are only
 * requested and take effect as frames are ticked. Those tests therefore depend on how many ticks
 * lie between a request and its check.
 */
#include "runtime/world/LevelFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/assets/DataClassLoader.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/WorldQueries.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;
using testing::HasSubstr;

namespace {

// A data folder of its own for each test.
class LevelFileTest : public testing::Test {
 protected:
  // Small is the level most tests start in, Cellar is the one it streams and Other is the
  // destination for travel. The event list is shared with the recording actors rather than held by
  // the fixture, so entries from an earlier test have to be cleared here.
  void SetUp() override {
    Events().clear();
    data_.Write("levels/Small.json", R"({
      "actors": [
        { "class": "RecordingActor", "name": "Hero", "location": [1, 2, 3], "rotation": [0, 90, 0],
          "tags": ["Player"], "members": { "InitialLifeSpan": 5.0 },
          "components": [ { "name": "Root", "tags": ["Body"] },
                          { "name": "Hat", "class": "BoxVolume", "attachTo": "Root", "location": [0, 0, 10],
                            "members": { "BoxExtent": { "X": 1, "Y": 2, "Z": 3 } } } ] },
        { "class": "Actor", "name": "Crate", "location": [10, 0, 0],
          "components": [ { "name": "Shape", "class": "BoxVolume" } ] }
      ],
      "streaming": [ { "name": "Cellar", "level": "Cellar", "location": [0, 0, -100] } ],
      "script": { "class": "PlainActor", "name": "SmallScript", "tags": ["Script"] }
    })");
    data_.Write("levels/Cellar.json", R"({ "actors": [ { "class": "RecordingActor", "name": "Rat", "tags": ["Rat"] } ] })");
    data_.Write("levels/Other.json", R"({ "actors": [ { "class": "PlainActor", "name": "Lone" } ] })");
  }
  // As a fixture member it outlives the TestWorld local to each test body, so the files stay
  // readable for as long as a world may stream or travel.
  ScopedDataFolder data_;
};

TEST_F(LevelFileTest, PlacedActorsGetTheirClassNameTransformTagsMembersAndComponents) {
  TestWorld test(u"Small");
  // Hero, Crate and the script actor make three; the Rat of the streaming level is not counted
  // because Cellar is only listed, not loaded.
  EXPECT_EQ(test.loadedActors, 3);
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(test.problems.empty()) << test.problems.front();
  Actor* script = test.world().GetPersistentLevel()->GetScriptActor();
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->HasTag(NameValue("Script")));
  EXPECT_EQ(test.world().GetActorList().front().Get(), script);  // spawned first
  auto* hero = CastObject<RecordingActor>(FindObjectByName(u"Hero", test.world().GetPersistentLevel()));
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(hero->HasBegunPlay());  // the test world plays when told
  EXPECT_TRUE(hero->GetLocation().Equals({1, 2, 3}));
  EXPECT_NEAR(hero->GetRotation().yaw, 90, 1e-3f);
  EXPECT_TRUE(hero->HasTag(NameValue("Player")));
  // The level file uses the described member name InitialLifeSpan, which differs in case from the
  // C++ field read here.
  EXPECT_FLOAT_EQ(hero->initialLifeSpan, 5.0f);
  EXPECT_TRUE(hero->root->HasTag(NameValue("Body")));
  auto* hat = hero->FirstComponentOfClass<BoxVolume>();
  ASSERT_NE(hat, nullptr);
  EXPECT_EQ(hat->GetAttachParent(), hero->root);
  EXPECT_TRUE(hat->IsRegistered());
  EXPECT_TRUE(hat->boxExtent.Equals({1, 2, 3}));
  // The hat's location is relative to Root: its offset of 10 along z is added to the hero's z of
  // 3, giving 13. The hero's yaw of 90 turns about z and so leaves that offset as it is.
  EXPECT_TRUE(hat->GetWorldLocation().Equals({1, 2, 13}));
  // A plain actor takes its first placed component as the root, placed where the entry says.
  Actor* crate = CastObject<Actor>(FindObjectByName(u"Crate", test.world().GetPersistentLevel()));
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(crate->GetRootComponent(), nullptr);
  EXPECT_TRUE(crate->GetLocation().Equals({10, 0, 0}));
  EXPECT_EQ(GetCurrentLevelName(hero), u"Small");
  // The prefix is set after the load and still shows in the next name asked for with false: Small
  // is returned as Play_1_Small.
  test.world().levelNamePrefix = u"Play_1_";
  EXPECT_EQ(GetCurrentLevelName(hero, false), u"Play_1_Small");
  EXPECT_NE(test.world().FindStreamingLevel(NameValue("Cellar")), nullptr);
  test.BeginPlay();
  EXPECT_TRUE(hero->HasBegunPlay());
}

TEST_F(LevelFileTest, BadEntriesNameFileEntryAndFieldAndTheRestLoads) {
  // Entries 0 and 3 can't become actors, one for its unknown class and one for not being an
  // object. Bent keeps its place despite bad fields and a bad component, so the load count is 2:
  // Bent and Fine.
  data_.Write("levels/Broken.json", R"({
    "actors": [
      { "class": "NoSuchActorClass", "name": "Ghost" },
      { "class": "RecordingActor", "name": "Bent", "location": [1, 2],
        "members": { "NoSuchMember": 1, "InitialLifeSpan": "long" },
        "components": [ { "name": "Extra", "class": "NoSuchComponent" } ] },
      { "class": "PlainActor", "name": "Fine" },
      "not an object"
    ],
    "extra": 1
  })");
  TestWorld test(u"Broken");
  EXPECT_EQ(test.loadedActors, 2);
  const std::string file = (data_.Path() / "levels/Broken.json").string();
  std::string all;
  for (const std::string& line : test.problems) {
    // Each problem has to begin with the full path, so that a line makes sense away from the load
    // that produced it.
    EXPECT_THAT(line, testing::StartsWith(file));
    all += line + "\n";
  }
  EXPECT_THAT(all, HasSubstr("actor 0 'Ghost': field 'class': unknown actor class 'NoSuchActorClass'"));
  EXPECT_THAT(all, HasSubstr("actor 1 'Bent': field 'location'"));
  EXPECT_THAT(all, HasSubstr("actor 1 'Bent': field 'members.NoSuchMember'"));
  EXPECT_THAT(all, HasSubstr("actor 1 'Bent': field 'members.InitialLifeSpan'"));
  EXPECT_THAT(all, HasSubstr("actor 1 'Bent': component 0 'Extra': field 'class'"));
  EXPECT_THAT(all, HasSubstr("actor 3: is not an object"));
  EXPECT_THAT(all, HasSubstr("field 'extra': unknown field"));
  EXPECT_NE(FindObjectByName(u"Fine", test.world().GetPersistentLevel()), nullptr);
  // Unreadable files load nothing and change nothing.
  data_.Write("levels/Garbage.json", "{ not json");
  std::vector<std::string> problems;
  // A failed load gives -1, which can't be confused with a level that holds no actors. Both calls
  // append to the same list, hence the two problems expected below.
  EXPECT_EQ(test.world().LoadMap(u"Garbage", &problems), -1);
  EXPECT_EQ(test.world().LoadMap(u"Missing", &problems), -1);
  EXPECT_EQ(test.world().GetMapName(), u"Broken");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_THAT(problems[0], HasSubstr("Garbage.json: is not valid JSON"));
  EXPECT_THAT(problems[1], HasSubstr("Missing.json: cannot be read"));
  // Checking a file takes no world, yet has to find as many problems as loading it did; a
  // difference means that the two have drifted apart.
  EXPECT_EQ(CheckLevelFile(data_ / "levels/Broken.json").size(), test.problems.size());
  EXPECT_TRUE(CheckLevelFile(data_ / "levels/Small.json").empty());
}

TEST_F(LevelFileTest, TravelTakesEffectAtTheEndOfTheFrameEvenFromATick) {
  TestWorld test(u"Small");
  test.BeginPlay();
  auto* hero = CastObject<RecordingActor>(FindObjectByName(u"Hero", test.world().GetPersistentLevel()));
  ASSERT_NE(hero, nullptr);
  // A weak reference can still be asked about the hero after travel has destroyed it, which the
  // raw pointer can't.
  const WeakObjectRef heroRef(hero);
  int ticksAfterRequest = 0;
  hero->onTick = [&](RecordingActor* self) {
    // The counter limits the request to the hero's first tick, which puts it in the middle of a
    // frame while the old world is still running.
    if (ticksAfterRequest++ == 0) {
      EXPECT_TRUE(OpenLevelByName(self, NameValue("Other")));
    }
  };
  int timerCalls = 0;
  TimerHandle timer;
  test.world().GetTimerService().StartTimer(timer, [&] { ++timerCalls; }, 0.05f, true);
  // Emptied so that the "Hero:end" found below can only have come from this travel.
  Events().clear();
  // Set away from the default so that the return to 1 after travel can be seen.
  test.world().SetTimeScale(0.25f);
  test.engine().Tick(0.1f, false);
  EXPECT_FLOAT_EQ(test.world().GetTimeScale(), 1.0f);
  // Still this frame's world until the engine's frame ended: the travel ran after the tick.
  EXPECT_EQ(GetCurrentLevelName(&test.world()), u"Other");
  EXPECT_THAT(Events(), testing::Contains("Hero:end"));
  EXPECT_FALSE(heroRef.IsValid());
  EXPECT_NE(FindObjectByName(u"Lone", test.world().GetPersistentLevel()), nullptr);
  EXPECT_EQ(test.world().GetActorCount(), 1);
  EXPECT_TRUE(test.world().GetStreamingLevels().empty());
  CollectDestroyedObjects();
  // The count is taken after the travel, so the test doesn't depend on how often the timer ran
  // before it. The next tick of 0.1 is twice the timer's 0.05 interval, long enough for a
  // surviving timer to show.
  const int callsAtTravel = timerCalls;
  test.Tick(0.1f);
  EXPECT_EQ(timerCalls, callsAtTravel);  // the old level's timers are gone
  // Pausing and then travelling (a transition level does) arrives unpaused.
  SetGamePaused(&test.world(), true);
  EXPECT_TRUE(TravelToNamedLevel(&test.world(), u"Other"));
  test.Tick(0.1f);
  EXPECT_FALSE(IsGamePaused(&test.world()));
  // A level that does not exist leaves the world where it is.
  EXPECT_TRUE(TravelToNamedLevel(&test.world(), u"Nowhere"));
  // The request was accepted even though no such level exists, so true means only that the travel
  // is pending. The failure comes with this frame, and Other keeps its single actor.
  test.Tick(0.1f);
  EXPECT_EQ(GetCurrentLevelName(&test.world()), u"Other");
  EXPECT_EQ(test.world().GetActorCount(), 1);
  EXPECT_FALSE(OpenLevelByName(nullptr, u"Other"));
}

// Counts the two ways a completion can arrive in separate fields: done for the callable, byName
// for the function called through its described name. A test can then tell which of them ran.
class StreamWaiter : public ObjectBase {
  GW_CLASS(StreamWaiter, ObjectBase)
 public:
  void OnStreamed() { ++byName; }
  int done = 0;
  int byName = 0;
};

GW_DESCRIBE_CLASS(StreamWaiter, d) { d.Function("OnStreamed", &StreamWaiter::OnStreamed); }

TEST_F(LevelFileTest, StreamingCompletesAfterFramesAndShowsOnTheFrameAfter) {
  TestWorld test(u"Small");
  test.BeginPlay();
  World& world = test.world();
  StreamingLevel* cellar = world.FindStreamingLevel(NameValue("Cellar"));
  ASSERT_NE(cellar, nullptr);
  EXPECT_FLOAT_EQ(cellar->GetLoadPercent(), -1.0f);
  auto* waiter = CreateObject<StreamWaiter>();
  StreamingCompletion completion;
  // The callable captures a bare pointer, so the target is what ties the completion to the
  // waiter's life.
  completion.target.Set(waiter);
  completion.callback = [waiter] { ++waiter->done; };
  // With true and false the load is spread over frames and the level is shown afterwards. The
  // later calls with false and true finish before they return, so no tick is needed there.
  ASSERT_TRUE(world.StreamInLevel(cellar, true, false, completion));
  EXPECT_TRUE(cellar->IsPending());
  int frames = 0;
  // The limit of 10 frames turns a load that doesn't finish into a failed check instead of an
  // endless loop.
  while (!cellar->IsLoaded() && frames < 10) {
    test.Tick(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, kStreamingLoadFrames + 1);
  EXPECT_EQ(waiter->done, 1);
  EXPECT_FALSE(cellar->IsVisible());
  // Loaded and visible are separate states: the completion has already run, but the level needs
  // one more tick to show.
  test.Tick(0.1f);
  EXPECT_TRUE(cellar->IsVisible());
  std::vector<Actor*> rats;
  CollectWorldActorsWithTag(&world, NameValue("Rat"), rats);
  ASSERT_EQ(rats.size(), 1u);
  EXPECT_TRUE(rats[0]->HasBegunPlay());
  // The file gives Rat no location, so what is read here is the offset of Small's streaming entry,
  // (0, 0, -100).
  EXPECT_TRUE(rats[0]->GetLocation().Equals({0, 0, -100}));
  EXPECT_EQ(rats[0]->GetLevel(), cellar->GetLoadedLevel());
  EXPECT_EQ(FindLevelOfObject(rats[0]->GetRootComponent()), cellar->GetLoadedLevel());
  EXPECT_EQ(FindLevelOfObject(&world), nullptr);
  test.Tick(0.1f, 3);
  EXPECT_EQ(waiter->done, 1);  // once
  EXPECT_TRUE(world.StreamOutLevel(cellar));
  // The vector still holds the rat found earlier, so an empty result also shows that collecting
  // replaces the contents instead of appending. Streaming out has taken effect without a tick.
  CollectWorldActorsWithTag(&world, NameValue("Rat"), rats);
  EXPECT_TRUE(rats.empty());
  EXPECT_FALSE(cellar->IsLoaded());
  // A function name is called on the target instead of the callable.
  completion.functionName = NameValue("OnStreamed");
  world.StreamInLevel(cellar, false, true, completion);
  // The callable is still set on the completion, yet done stays at 1: the function name takes
  // precedence, and the two are not both called.
  EXPECT_EQ(waiter->byName, 1);
  EXPECT_EQ(waiter->done, 1);
  world.StreamOutLevel(cellar);
  // A completion whose target went does nothing.
  Destroy(waiter);
  // Losing the target cancels only the notification; the level itself still loads.
  world.StreamInLevel(cellar, false, true, completion);
  EXPECT_TRUE(cellar->IsLoaded());
  EXPECT_FALSE(world.StreamInLevel(nullptr, false, false, completion));
  EXPECT_FALSE(world.StreamInLevel(NameValue("NoSuchStreamingLevel"), false, false, completion));
  test.Tick(0.1f);
}

TEST_F(LevelFileTest, SubLevelInstancesGetUniqueNamesAndTheirPlacement) {
  TestWorld test(u"Small");
  test.BeginPlay();
  World& world = test.world();
  StreamingLevel* a = world.CreateLevelInstance(u"Cellar", Transform(Vector3(100, 0, 0)));
  // The long path names the same file as the short "Cellar" above, and both instances have to get
  // names of their own despite the shared source.
  StreamingLevel* b = world.CreateLevelInstance(u"/Data/levels/Cellar.Cellar", Transform(Rotation(0, 90, 0), {0, 50, 0}));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetName(), b->GetName());
  EXPECT_TRUE(a->isInstance);
  EXPECT_TRUE(world.HasLevelInstanceOf(u"Cellar"));
  // Other exists as a file, but no instance was made of it, and only instances count.
  EXPECT_FALSE(world.HasLevelInstanceOf(u"Other"));
  EXPECT_EQ(world.CreateLevelInstance(u"Missing", Transform()), nullptr);
  std::vector<Actor*> rats;
  CollectWorldActorsWithTag(&world, NameValue("Rat"), rats);
  ASSERT_EQ(rats.size(), 2u);
  EXPECT_TRUE(rats[0]->GetLocation().Equals({100, 0, 0}));
  // Rat sits at the origin of its level, so the instance's rotation turns it without moving it and
  // its location is just the offset (0, 50, 0). The indices rely on the rats being collected in
  // the order their instances were made.
  EXPECT_TRUE(rats[1]->GetLocation().Equals({0, 50, 0}));
  EXPECT_NEAR(rats[1]->GetRotation().yaw, 90, 1e-3f);
  EXPECT_TRUE(rats[1]->HasBegunPlay());
}

TEST_F(LevelFileTest, DataDefinedActorClassesAddComponentsAndSpawnLikeNativeOnes) {
  // The two component entries do different things: Bulb adds a new sphere, while Root matches the
  // component inherited from RecordingActor and only gives it a tag.
  data_.Write("classes/WtLamp.json", R"({
    "parent": "RecordingActor",
    "defaults": { "InitialLifeSpan": 2.5 },
    "components": [ { "name": "Bulb", "class": "SphereComponent", "members": { "SphereRadius": 7 } },
                    { "name": "Root", "tags": ["LampRoot"] } ]
  })");
  data_.Write("classes/WtBadLamp.json", R"({
    "parent": "RecordingActor",
    "components": [ { "name": "Bulb", "class": "NoSuchComponent" } ]
  })");
  data_.Write("levels/Lit.json", R"({ "actors": [ { "class": "/Data/classes/WtLamp.WtLamp", "name": "Lamp1" } ] })");
  TestWorld test(u"Lit");
  ASSERT_EQ(test.loadedActors, 1) << (test.problems.empty() ? "" : test.problems.front());
  ClassRecord* lamp = LoadDataClass(u"/Data/classes/WtLamp.WtLamp");
  ASSERT_NE(lamp, nullptr);
  Actor* placed = CastObject<Actor>(FindObjectByName(u"Lamp1", test.world().GetPersistentLevel()));
  ASSERT_NE(placed, nullptr);
  // The class was first loaded by the level and then asked for by path, and both have to give the
  // same record, since classes are compared by pointer here.
  EXPECT_EQ(placed->GetClass(), lamp);
  EXPECT_TRUE(placed->IsA<RecordingActor>());
  EXPECT_FLOAT_EQ(placed->initialLifeSpan, 2.5f);
  ASSERT_NE(placed->FirstComponentOfClass<SphereComponent>(), nullptr);
  EXPECT_FLOAT_EQ(placed->FirstComponentOfClass<SphereComponent>()->sphereRadius, 7.0f);
  EXPECT_TRUE(placed->FirstComponentOfClass<SphereComponent>()->IsRegistered());
  EXPECT_TRUE(placed->GetRootComponent()->HasTag(NameValue("LampRoot")));
  // Spawned in play, and found by class.
  test.BeginPlay();
  Actor* spawned = test.world().CreateActorWithTransform(lamp, Transform());
  ASSERT_NE(spawned, nullptr);
  std::vector<Actor*> found;
  CollectWorldActorsOfClass(&test.world(), lamp, found);
  // One lamp was placed by the level and one spawned in play; a search by the data class has to
  // find both.
  EXPECT_EQ(found.size(), 2u);
  // The faulty class is only checked, with no actor made from it, and its problem names the
  // component by index and name as level files do.
  const std::vector<std::string> problems = CheckDataClassFile(u"/Data/classes/WtBadLamp.WtBadLamp");
  ASSERT_FALSE(problems.empty());
  EXPECT_THAT(problems[0], HasSubstr("component 0 'Bulb': field 'class': unknown component class 'NoSuchComponent'"));
}

TEST_F(LevelFileTest, InstancesMadeByTheGameStreamInAndRaiseTheirLoadedEvent) {
  TestWorld test(u"Small");
  test.BeginPlay();
  World& world = test.world();
  auto* waiter = CreateObject<StreamWaiter>();
  auto* piece = CreateObject<StreamingLevel>(&world, NameValue(), ObjectFlag_Transient);
  piece->levelName = NameValue(u"/Data/levels/Cellar.Cellar");
  // The piece needs its own name because Small already has a streaming level called Cellar, and
  // the lookup below goes by name.
  piece->SetUniqueName(NameValue("Cellar_Piece_7"));
  piece->transform = Transform(Vector3(0, 0, 500));
  piece->flags = (piece->flags & ~0x140u) | 0x20u;
  piece->flagsB |= 0x6u;
  piece->onLevelLoaded.AddUnique(ScriptDelegate{WeakObjectRef(waiter), NameValue("OnStreamed")});
  // The same target and function are added a second time on purpose. If the duplicate were kept,
  // the single load would raise byName to 2 instead of 1.
  piece->onLevelLoaded.AddUnique(ScriptDelegate{WeakObjectRef(waiter), NameValue("OnStreamed")});
  ASSERT_TRUE(world.AddSubLevelInstance(piece));
  // Adding a piece that is already in the world is refused, so it can't be listed or loaded twice.
  EXPECT_FALSE(world.AddSubLevelInstance(piece));
  // Adding the piece also shortened its levelName from the long path to the plain level name.
  EXPECT_EQ(piece->levelName, NameValue("Cellar"));
  EXPECT_EQ(world.FindStreamingLevel(NameValue("Cellar_Piece_7")), piece);
  // Takes as many ticks as the streamed Cellar needed in the streaming test: the load frames plus
  // one.
  test.Tick(0.1f, kStreamingLoadFrames + 1);
  EXPECT_TRUE(piece->IsLoaded());
  EXPECT_EQ(waiter->byName, 1);
  std::vector<Actor*> rats;
  CollectWorldActorsWithTag(&world, NameValue("Rat"), rats);
  ASSERT_EQ(rats.size(), 1u);
  EXPECT_TRUE(rats[0]->GetLocation().Equals({0, 0, 500}));
  // A level that does not exist adds nothing.
  auto* missing = CreateObject<StreamingLevel>(&world);
  missing->levelName = NameValue("NoSuchLevel");
  // The refusal comes at once, not after some frames, and the list checked at the end has not
  // grown by this piece.
  EXPECT_FALSE(world.AddSubLevelInstance(missing));
  EXPECT_FALSE(DoesLevelExist(u"NoSuchLevel"));
  EXPECT_TRUE(DoesLevelExist(u"/Data/levels/Cellar.Cellar"));
  EXPECT_EQ(GetShortLevelName(u"/Data/levels/Cellar.Cellar"), u"Cellar");
  EXPECT_EQ(world.GetStreamingLevels().size(), 2u);  // Small's own "Cellar" and the piece
}

}  // namespace
