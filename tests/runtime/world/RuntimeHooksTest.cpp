// The small hooks the game builds on: the after-load hook of level files, the overridable
// velocity reset, animation notifications, the scalar test of materials, the float event and the
// after-transform-update hook of placed parts.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/object/Objects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Records what it held when its load hook ran.
class LoadHookActor : public Actor {
  GW_CLASS(LoadHookActor, Actor)

 public:
  int32_t Value = 0;
  // One entry per hook call, so its size tells how often the hook ran and an empty list means it
  // never did.
  std::vector<uint32_t> flagsSeen;
  // Starts at -1, which neither the default Value of 0 nor the 7 in the test's data can produce,
  // so a hook that did not run shows up.
  int32_t valueAtLoad = -1;
  void OnLoaded(uint32_t loadFlags) override {
    Super::OnLoaded(loadFlags);
    flagsSeen.push_back(loadFlags);
    // Copies the member at hook time. A load that ran the hook before filling the members would
    // leave 0 here even though Value reads 7 afterwards.
    valueAtLoad = Value;
  }
};

// The component counterpart of LoadHookActor: it shows that a part nested under an actor in the
// level file gets the hook too, with its own members already filled.
class LoadHookBox : public BoxVolume {
  GW_CLASS(LoadHookBox, BoxVolume)

 public:
  int32_t loads = 0;
  Vector3 extentAtLoad;
  void OnLoaded(uint32_t loadFlags) override {
    Super::OnLoaded(loadFlags);
    // Tests one bit, so the call counts even if other flag bits are set beside it. The extent
    // below is copied on each call, whatever the flags.
    if (loadFlags & kLoadedFromData) ++loads;
    extentAtLoad = boxExtent;
  }
};

// A notification that remembers its mesh and answers false.
class CountingNotify : public AnimationNotify {
  GW_CLASS(CountingNotify, AnimationNotify)

 public:
  // Stays null until the first notification, so comparing it with the actor's mesh also proves
  // that the call came through.
  SkeletalMeshComponent* lastMesh = nullptr;
  bool Notify(SkeletalMeshComponent* mesh, AnimationAsset* animation, int64_t extra) override {
    Super::Notify(mesh, animation, extra);
    lastMesh = mesh;
    return false;
  }
};

// The mesh is made in the constructor and is the root, so a test can give it mesh data right after
// the spawn.
class HookMeshActor : public Actor {
  GW_CLASS(HookMeshActor, Actor)

 public:
  HookMeshActor() {
    mesh = CreateDefaultSubobject<SkeletalMeshComponent>(NameValue("Mesh"));
    AssignRootComponent(mesh);
  }
  SkeletalMeshComponent* mesh = nullptr;
};

// A movement subclass that keeps a value derived from the velocity.
class KeepingMovement : public CharacterMovementComponent {
  GW_CLASS(KeepingMovement, CharacterMovementComponent)

 public:
  // No length is negative, so -1 means that the refresh has not run yet.
  float speed = -1.0f;
  // Zeroing comes before the refresh: the other way round, speed would keep the old length, such
  // as 5 for a velocity of (3, 4, 0).
  void ResetVelocity() override {
    velocity = Vector3::Zero();
    RefreshVelocityState();
  }
  // Runs only when called. A direct write to velocity leaves speed stale until then, which the
  // reset test uses to tell which calls refresh it.
  void RefreshVelocityState() override { speed = velocity.Length(); }
};

// Writes down its world location each time its transform update tells it, under a name.
class TransformHookPart : public PlacedComponent {
  GW_CLASS(TransformHookPart, PlacedComponent)

 public:
  // Points to a list owned by the test. Both parts write into the same one, so it also records the
  // order between them. While it is null nothing is written, which keeps setup moves out of the
  // list.
  std::vector<std::pair<TransformHookPart*, Vector3>>* seen = nullptr;

 protected:
  void OnWorldTransformChanged() override {
    Super::OnWorldTransformChanged();
    // The location is read inside the hook, so an update that called it before storing the new
    // transform would record the old place.
    if (seen) seen->push_back({this, GetWorldLocation()});
  }
};

// Hears the float event in its script event.
class FloatEventActor : public Actor {
  GW_CLASS(FloatEventActor, Actor)

 public:
  void Heard(float value) { heard.push_back(value); }
  std::vector<float> heard;
};

}  // namespace

// Binds the script event name to Heard with one argument. A plain Actor has no such binding, which
// is the other half of the float event test.
GW_DESCRIBE_CLASS(FloatEventActor, d) { d.Event("FloatEvent", &FloatEventActor::Heard, {"Value"}); }
// Only Value is described, because the level file sets it by name. The two recording fields are
// left out, since just the hook writes them.
GW_DESCRIBE_CLASS(LoadHookActor, d) { d.Member("Value", &LoadHookActor::Value); }
// Nothing of its own to describe; the cast to void keeps the unused parameter from causing a
// warning.
GW_DESCRIBE_CLASS(LoadHookBox, d) { (void)d; }
GW_DESCRIBE_CLASS(CountingNotify, d) { (void)d; }
GW_DESCRIBE_CLASS(KeepingMovement, d) { (void)d; }
GW_DESCRIBE_CLASS(HookMeshActor, d) { (void)d; }
GW_DESCRIBE_CLASS(TransformHookPart, d) { (void)d; }

namespace {

TEST(RuntimeHooksTest, ALevelFileRunsTheLoadHookOnceAfterTheMembersAreIn) {
  // The folder is filled before the TestWorld is made, because the world reads the level while it
  // is constructed and its problems are checked right after.
  ScopedDataFolder data;
  data.Write("levels/Hooks.json", R"({ "actors": [
      { "class": "LoadHookActor", "name": "A", "members": { "Value": 7 },
        "components": [ { "name": "Shape", "class": "LoadHookBox",
                          "members": { "BoxExtent": { "X": 4, "Y": 5, "Z": 6 } } } ] },
      { "class": "LoadHookActor", "name": "B" } ] })");
  TestWorld test(u"Hooks");
  // The message after << is evaluated only when the assertion fails, so front() is never called on
  // an empty list.
  ASSERT_TRUE(test.problems.empty()) << test.problems.front();
  auto* a = CastObject<LoadHookActor>(FindObjectByName(u"A", test.world().GetPersistentLevel()));
  auto* b = CastObject<LoadHookActor>(FindObjectByName(u"B", test.world().GetPersistentLevel()));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Comparing the whole list checks two things at once: exactly one call, and no flag besides
  // kLoadedFromData.
  EXPECT_EQ(a->flagsSeen, std::vector<uint32_t>{ObjectBase::kLoadedFromData});
  EXPECT_EQ(a->valueAtLoad, 7) << "after the members";
  EXPECT_EQ(b->flagsSeen.size(), 1u) << "also without members";
  auto* box = a->FirstComponentOfClass<LoadHookBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->loads, 1);
  EXPECT_TRUE(box->extentAtLoad.Equals({4, 5, 6}));
  // A spawned actor is not loaded: no hook.
  auto* spawned = test.SpawnAt<LoadHookActor>(Vector3{});
  EXPECT_TRUE(spawned->flagsSeen.empty());
}

TEST(RuntimeHooksTest, TheFloatEventReachesTheActorsScriptEventAndNothingWithoutOne) {
  TestWorld test;
  LogCapture log;
  auto* hearing = test.SpawnAt<FloatEventActor>(Vector3{});
  auto* plain = test.SpawnAt<Actor>(Vector3{});
  hearing->ReceiveFloatEvent(2.5f);
  hearing->ReceiveFloatEvent(-1.0f);
  // This actor has no handler for the event, so the call must pass quietly, without an error in
  // the log.
  plain->ReceiveFloatEvent(4.0f);
  EXPECT_EQ(hearing->heard, (std::vector<float>{2.5f, -1.0f}));
  EXPECT_EQ(log.CountErrors(""), 0);
}

TEST(RuntimeHooksTest, TheVelocityResetIsOverridableAndTheBaseOnlyZeroes) {
  TestWorld test;
  auto* actor = test.SpawnAt<Actor>(Vector3{});
  auto* plain = actor->CreateComponent<CharacterMovementComponent>();
  plain->velocity = Vector3(3, 4, 0);
  CharacterMovementComponent* asBase = plain;
  // The call has a side effect as well as a result: it returns the maximum speed and zeroes the
  // velocity, which the next line checks.
  EXPECT_EQ(asBase->ResetVelocityAndGetMaxSpeed(), plain->GetMaxSpeed());
  EXPECT_TRUE(plain->velocity.Equals(Vector3::Zero()));

  auto* keeping = actor->CreateComponent<KeepingMovement>();
  keeping->velocity = Vector3(3, 4, 0);
  // The direct write above did not update speed; this call does, giving sqrt(9 + 16) = 5.
  keeping->RefreshVelocityState();
  EXPECT_FLOAT_EQ(keeping->speed, 5.0f);
  // The call goes through a pointer to the base class, so it reaches the override only if
  // ResetVelocity is virtual.
  asBase = keeping;
  asBase->ResetVelocity();
  EXPECT_TRUE(keeping->velocity.Equals(Vector3::Zero()));
  EXPECT_EQ(keeping->speed, 0.0f) << "the override ran its follow-up";
  // StopMovementImmediately keeps its old meaning.
  keeping->velocity = Vector3(1, 0, 0);
  keeping->RefreshVelocityState();
  keeping->StopMovementImmediately();
  // Speed still holds the length of (1, 0, 0). Had the stop gone through the ResetVelocity
  // override, it would be 0.
  EXPECT_EQ(keeping->speed, 1.0f);
}

TEST(RuntimeHooksTest, AnAnimationEventWithANotificationTellsItEachTimeItFires) {
  ScopedDataFolder data;
  // The mesh data names the logic class, so the logic exists only after SetMesh has taken this
  // mesh.
  data.Write("meshes/Plain.json", R"({"Animated": true, "AnimationLogicClass": "AnimationLogic"})");
  // Three cases in one file: an event at the very start, one in the middle that carries values,
  // and one with no notification at all.
  data.Write("animations/Step.json", R"({"Duration": 1.0, "Events": [
      {"Name": "Start", "Time": 0.0, "Notify": "CountingNotify"},
      {"Name": "Mid", "Time": 0.5, "Notify": "CountingNotify", "Values": [1, 2, 3]},
      {"Name": "Bare", "Time": 0.7}]})");
  data.Write("animations/BadNotify.json", R"({"Duration": 1.0, "Events": [{"Name": "X", "Notify": "Actor"}]})");
  data.Write("animations/BadValues.json",
             R"({"Duration": 1.0, "Events": [{"Name": "X", "Notify": "CountingNotify", "Values": [1, 2, 3, 4]}]})");
  TestWorld test;
  test.BeginPlay();
  auto* actor = test.SpawnAt<HookMeshActor>(Vector3{});
  ASSERT_TRUE(actor->mesh->SetMesh(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/Plain.Plain"))));
  AnimationLogic* logic = actor->mesh->GetAnimationLogic();
  ASSERT_NE(logic, nullptr);
  AnimationAsset* step = AnimationAsset::Load(WideText(u"/Data/animations/Step.Step"));
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(step->events.size(), 3u);
  // Each event holds its own notification object, even where two name the same class. That is why
  // the counts and Values of start and mid can differ.
  auto* start = step->events[0].notify.GetAs<CountingNotify>();
  auto* mid = step->events[1].notify.GetAs<CountingNotify>();
  ASSERT_NE(start, nullptr);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(step->events[2].notify.Get(), nullptr);
  EXPECT_EQ(mid->Values[0], 1);
  EXPECT_EQ(mid->Values[2], 3);
  // An event without "Values" leaves them at zero.
  EXPECT_EQ(start->Values[0], 0);

  logic->PlayMontage(step);
  EXPECT_EQ(start->NotifyCount, 1) << "an event at the start fires with the play";
  EXPECT_EQ(start->lastMesh, actor->mesh);
  // The logic is ticked by hand to place each step: 0.4 stops short of the event at 0.5, the next
  // 0.2 crosses it, and the last 0.2 ends at 0.8 without meeting it again.
  logic->TickLogic(0.4f);
  EXPECT_EQ(mid->NotifyCount, 0);
  logic->TickLogic(0.2f);
  EXPECT_EQ(mid->NotifyCount, 1);
  logic->TickLogic(0.2f);
  EXPECT_EQ(mid->NotifyCount, 1) << "once per pass";

  EXPECT_EQ(AnimationAsset::Load(WideText(u"/Data/animations/BadNotify.BadNotify")), nullptr)
      << "a class that is no notification is refused";
  // Four values are refused and the whole asset fails to load, instead of the surplus one being
  // dropped.
  EXPECT_EQ(AnimationAsset::Load(WideText(u"/Data/animations/BadValues.BadValues")), nullptr);
}

TEST(RuntimeHooksTest, AMaterialHasAScalarWhenItOrItsSourceSetsIt) {
  auto* source = CreateObject<MaterialVariant>(nullptr);
  // Zero on purpose: having a scalar means that it was set, not that its value differs from zero.
  source->SetNamedScalar(NameValue("Fade"), 0.0f);
  MutableMaterial* instance = MaterialVariant::CreateMutable(source, nullptr);
  instance->SetNamedScalar(NameValue("Own"), 2.0f);
  EXPECT_TRUE(source->HasNamedScalar(NameValue("Fade")));
  // A scalar set on the instance stays there; lookups go from instance to source, not back.
  EXPECT_FALSE(source->HasNamedScalar(NameValue("Own")));
  EXPECT_TRUE(instance->HasNamedScalar(NameValue("Fade"))) << "through its source";
  EXPECT_TRUE(instance->HasNamedScalar(NameValue("Own")));
  EXPECT_FALSE(instance->HasNamedScalar(NameValue("Other")));
  // Both were created without an outer object, so the test destroys them itself, the instance
  // before the source it looks through.
  Destroy(instance);
  Destroy(source);
}

// The hook runs after each transform update with the new world transform in place: for the part's
// own changes and, parent first, for each child when the parent moves.
TEST(RuntimeHooksTest, ThePartsTransformHookSeesEachUpdateParentBeforeChild) {
  TestWorld test;
  auto* actor = test.Spawn<Actor>();
  std::vector<std::pair<TransformHookPart*, Vector3>> seen;
  auto* parent = actor->CreateComponent<TransformHookPart>(NameValue("Parent"));
  auto* child = actor->CreateComponent<TransformHookPart>(NameValue("Child"));
  parent->RegisterComponent();
  child->RegisterComponent();
  ASSERT_TRUE(child->AttachTo(parent, AttachmentRules::KeepRelative()));
  // Set while neither part has a list yet, so attaching and placing the child leave no entries.
  child->SetRelativeLocation(Vector3(0, 10, 0));
  parent->seen = &seen;
  child->seen = &seen;
  parent->SetRelativeLocation(Vector3(100, 0, 0));
  // Turning the child in place moves nothing, but it is still a transform update and must give an
  // entry of its own.
  child->SetRelativeRotation(Rotation(0, 90, 0));
  using Seen = std::pair<TransformHookPart*, Vector3>;
  // The parent's move gives the first two entries, with the child at 100 + 0 and 0 + 10. The
  // child's own turn gives the third, at the same place and without an entry for the parent.
  const std::vector<Seen> expected = {{parent, {100, 0, 0}}, {child, {100, 10, 0}}, {child, {100, 10, 0}}};
  // Has to be an ASSERT: the loop below indexes expected by the size of seen and would run past
  // its end if more updates came in.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first) << i;
    EXPECT_TRUE(seen[i].second.Equals(expected[i].second, 1e-3f)) << i;
  }
}

}  // namespace
