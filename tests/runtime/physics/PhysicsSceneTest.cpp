/*
 * Checks what a physics scene answers to line traces, sweeps, overlap and distance queries, and
 * how collision profiles, channel responses and broken input change those answers. Most tests use
 * two walls across the X axis, so expected distances can be worked out by hand. The larger ones
 * place many shapes by formula, not at random, and compare the scene with a second source: bounded
 * traces with its plain trace, sweeps and nearby-actor lists with Bullet itself. Results come back
 * through output arguments that are often reused between calls, so a query must also overwrite
 * what an earlier one left there.
 */
#include "runtime/physics/PhysicsScene.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "runtime/world/CollisionProfile.h"
#include "runtime/world/RoundVolume.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Comparisons with NaN are false, so a check such as "size <= 0" lets it through; infinity passes
// a plain sign check too. Both are fed in to show that the scene tests for finite values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Two walls across the X axis: the near one's face at x = 190, the far one's at x = 390.
class SceneQueries : public ::testing::Test {
 protected:
  SceneQueries() {
    // The near wall enters the scene first, and the overlap test below depends on that order.
    near = level.AddBox({200, 0, 0}, {10, 100, 100});
    far = level.AddBox({400, 0, 0}, {10, 100, 100});
  }
  PhysicsTestLevel level;
  TestBoxActor* near = nullptr;
  TestBoxActor* far = nullptr;
};

TEST_F(SceneQueries, LineTraceStopsAtTheFirstBoxNotTheOneBehind) {
  HitResult hit;
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility));
  EXPECT_TRUE(hit.blockingHit);
  EXPECT_EQ(hit.actor.Get(), near);
  EXPECT_EQ(hit.component.Get(), near->box);
  EXPECT_NEAR(hit.location.x, 190.0f, 0.01f);
  // Time is the fraction of the segment covered: 190 of 1000 units gives 0.19.
  EXPECT_NEAR(hit.time, 0.19f, 1e-4f);
  EXPECT_NEAR(hit.distance, 190.0f, 0.01f);
  EXPECT_TRUE(hit.impactNormal.Equals({-1, 0, 0}, 1e-3f));
  EXPECT_EQ(hit.traceEnd, Vector3(1000, 0, 0));

  // Ignoring the near box (by actor or by component) finds the far one.
  TraceQueryParams byActor = TraceQueryParams::Construct(NameValue("Test"), near);
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility, byActor));
  EXPECT_EQ(hit.actor.Get(), far);
  TraceQueryParams byComponent;
  byComponent.ExcludeComponent(near->box);
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility, byComponent));
  EXPECT_EQ(hit.actor.Get(), far);
}

TEST_F(SceneQueries, NoHitLeavesTheLocationAtTheTraceEnd) {
  HitResult hit;
  // At y = 500 the line runs well past the walls, which end at y = 100. The result is filled in
  // even on a miss, so a caller can use the location as the end of the free path without looking
  // at the return value.
  EXPECT_FALSE(level.scene().LineTraceSingle(hit, {0, 500, 0}, {1000, 500, 0}, CollisionChannel_Visibility));
  EXPECT_FALSE(hit.blockingHit);
  EXPECT_EQ(hit.location, Vector3(1000, 500, 0));
  EXPECT_EQ(hit.time, 1.0f);
}

TEST_F(SceneQueries, MultiTraceListsOverlapsByDistanceUpToTheFirstBlock) {
  // Two overlapping panes before the near wall, one between the walls, one behind the far wall.
  TestBoxActor* pane2 = level.AddBox({120, 0, 0}, {5, 100, 100}, "OverlapAll");
  // The farther pane was added first, so results listed in order of entry instead of distance
  // would fail here.
  TestBoxActor* pane1 = level.AddBox({60, 0, 0}, {5, 100, 100}, "OverlapAll");
  level.AddBox({300, 0, 0}, {5, 100, 100}, "OverlapAll");
  std::vector<HitResult> hits;
  ASSERT_TRUE(level.scene().LineTraceMulti(hits, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility));
  // Two panes and the near wall; the pane at x = 300 lies behind the block and is dropped.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].actor.Get(), pane1);
  EXPECT_FALSE(hits[0].blockingHit);
  EXPECT_EQ(hits[1].actor.Get(), pane2);
  EXPECT_EQ(hits[2].actor.Get(), near);
  EXPECT_TRUE(hits[2].blockingHit);
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);

  // Object-type traces list every shape of the types along the whole line.
  ObjectQueryParams statics{CollisionChannel_StaticGeometry};
  // The near wall does not end this kind of trace, so the far one is listed as well. The vector
  // still held three results and must be refilled, not appended to.
  ASSERT_TRUE(level.scene().LineTraceMultiByObjectType(hits, {0, 0, 0}, {1000, 0, 0}, statics));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].actor.Get(), near);
  EXPECT_EQ(hits[1].actor.Get(), far);
}

TEST_F(SceneQueries, SweepsStopAtTheWallWithTheTimeOfImpact) {
  struct Case {
    const char* name;
    CollisionShape shape;
  };
  // All three shapes reach 10 units ahead along X, and the capsule stands upright, so its half
  // height plays no part. One set of expected numbers therefore fits every row.
  const Case cases[] = {
      {"sphere", CollisionShape::MakeSphere(10)},
      {"box", CollisionShape::MakeBox({10, 10, 10})},
      {"capsule", CollisionShape::MakeCapsule(10, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitResult hit;
    ASSERT_TRUE(level.scene().SweepSingle(hit, {0, 0, 0}, {1000, 0, 0}, Quaternion::Identity(),
                                          CollisionChannel_Dynamic, c.shape));
    EXPECT_EQ(hit.actor.Get(), near);
    EXPECT_FALSE(hit.startPenetrating);
    EXPECT_NEAR(hit.time, 0.18f, 1e-3f);  // the shape's front (10 ahead) reaches x = 190
    // The location is the centre of the shape at the moment of contact, while the impact point
    // lies on the wall, one radius further on.
    EXPECT_NEAR(hit.location.x, 180.0f, 0.5f);
    EXPECT_NEAR(hit.impactPoint.x, 190.0f, 0.5f);
    EXPECT_TRUE(hit.impactNormal.Equals({-1, 0, 0}, 1e-2f));
  }
}

TEST_F(SceneQueries, ASweepThatStartsInsideABlockIsFlagged) {
  HitResult hit;
  // The sphere starts within the wall, which fills x = 190 to 210, and moves up along it. The hit
  // is reported at time 0 with a depth, not as a miss or as a later contact.
  ASSERT_TRUE(level.scene().SweepSingle(hit, {195, 0, 0}, {195, 0, 500}, Quaternion::Identity(),
                                        CollisionChannel_Dynamic, CollisionShape::MakeSphere(20)));
  EXPECT_TRUE(hit.startPenetrating);
  EXPECT_EQ(hit.time, 0.0f);
  EXPECT_GT(hit.penetrationDepth, 0.0f);
  EXPECT_EQ(hit.actor.Get(), near);

  std::vector<HitResult> hits;
  ASSERT_TRUE(level.scene().SweepMulti(hits, {195, 0, 0}, {195, 0, 500}, Quaternion::Identity(),
                                       CollisionChannel_Dynamic, CollisionShape::MakeSphere(20)));
  // A block at the start ends the list at once, so there is a single entry.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_TRUE(hits[0].startPenetrating);
}

TEST_F(SceneQueries, BrokenQueriesFindNothing) {
  struct Case {
    const char* name;
    Vector3 start, end;
    CollisionShape shape;
  };
  const CollisionShape sphere = CollisionShape::MakeSphere(10);
  const Case cases[] = {
      {"zero length", {0, 0, 0}, {0, 0, 0}, sphere},
      {"nan end", {0, 0, 0}, {kNaN, 0, 0}, sphere},
      {"infinite start", {-kInf, 0, 0}, {1000, 0, 0}, sphere},
      {"zero radius", {0, 0, 0}, {1000, 0, 0}, CollisionShape::MakeSphere(0)},
      {"negative box", {0, 0, 0}, {1000, 0, 0}, CollisionShape::MakeBox({10, -10, 10})},
      {"nan capsule", {0, 0, 0}, {1000, 0, 0}, CollisionShape::MakeCapsule(kNaN, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitResult hit;
    std::vector<HitResult> hits;
    std::vector<OverlapResult> overlaps;
    // A line trace takes no shape, so it can only be tried on rows whose end points are broken; in
    // the other rows it would rightly hit the near wall. Those rows try the overlap query instead,
    // placed in the middle of that wall, where any usable shape would find something.
    const bool usableShape = c.shape.IsUsable();
    if (usableShape) {
      EXPECT_FALSE(level.scene().LineTraceSingle(hit, c.start, c.end, CollisionChannel_Visibility));
      EXPECT_FALSE(level.scene().LineTraceMulti(hits, c.start, c.end, CollisionChannel_Visibility));
      EXPECT_TRUE(hits.empty());
    } else {
      EXPECT_FALSE(level.scene().OverlapMulti(overlaps, {200, 0, 0}, Quaternion::Identity(), 0, c.shape));
      EXPECT_TRUE(overlaps.empty());
    }
    // Sweeps take both the path and the shape, so every row must fail here, whichever part is
    // broken.
    EXPECT_FALSE(level.scene().SweepSingle(hit, c.start, c.end, Quaternion::Identity(), 0, c.shape));
    EXPECT_FALSE(hit.blockingHit);
    EXPECT_FALSE(level.scene().SweepMulti(hits, c.start, c.end, Quaternion::Identity(), 0, c.shape));
    EXPECT_TRUE(hits.empty());
  }
  // A non-finite rotation is refused too.
  HitResult hit;
  EXPECT_FALSE(level.scene().SweepSingle(hit, {0, 0, 0}, {1000, 0, 0}, Quaternion(kNaN, 0, 0, 1), 0, sphere));
}

TEST_F(SceneQueries, AShapeOfNoSizeTakesNoPartAndComesBackWhenSized) {
  // One extent of zero is enough to take the whole box out. The change holds from the very next
  // query, with no tick between.
  near->box->SetBoxExtent({0, 100, 100});
  HitResult hit;
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility));
  EXPECT_EQ(hit.actor.Get(), far);
  near->box->SetBoxExtent({10, 100, 100});
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility));
  EXPECT_EQ(hit.actor.Get(), near);
}

// A shape placed at a non-finite spot must not reach the broadphase: one such box in the tree
// used to hide every other box from traces.
TEST(SceneNonFinitePlacement, TheShapeLeavesTheSceneAndTheRestStaysFindable) {
  PhysicsTestLevel level;
  std::vector<TestBoxActor*> boxes;
  // The boxes are 20 wide and 100 apart, so the vertical trace at i * 100 can meet box i and no
  // other.
  for (int i = 0; i < 100; ++i) boxes.push_back(level.AddBox({i * 100.0f, 0, 0}, {10, 10, 10}));
  auto traceDown = [&](int i, HitResult& hit) {
    return level.scene().LineTraceSingle(hit, {i * 100.0f, 0, 500}, {i * 100.0f, 0, -500}, CollisionChannel_Default);
  };
  // This sends away 15 boxes, numbers 0, 7, 14 and so on to 98: the odd ones to NaN, the even ones
  // to infinity. The other 85 must each still be found.
  for (int i = 0; i < 100; i += 7) boxes[i]->SetLocation({i % 2 ? kNaN : kInf, 0, 0});
  int missed = 0;
  HitResult hit;
  for (int i = 0; i < 100; ++i)
    if (i % 7 != 0 && (!traceDown(i, hit) || hit.actor.Get() != boxes[i])) ++missed;
  EXPECT_EQ(missed, 0);
  // The box must be gone from its old place too, not left standing where it last had a finite
  // position.
  EXPECT_FALSE(traceDown(7, hit));
  boxes[7]->SetLocation({700, 0, 0});
  ASSERT_TRUE(traceDown(7, hit));
  EXPECT_EQ(hit.actor.Get(), boxes[7]);
}

TEST_F(SceneQueries, QueriesForADestroyedComponentFindNothing) {
  auto* mover = level.AddSphere({0, 0, 0}, 10);
  SphereComponent* sphere = mover->sphere;
  HitResult hit;
  // Shows that the sweep finds the wall while the sphere is alive, so the failures below come from
  // the destruction and not from the path.
  ASSERT_TRUE(level.scene().SweepComponentSingle(hit, *sphere, {0, 0, 0}, {1000, 0, 0}, Quaternion::Identity()));
  mover->Destroy();  // still readable until the end of the frame
  EXPECT_FALSE(level.scene().SweepComponentSingle(hit, *sphere, {0, 0, 0}, {1000, 0, 0}, Quaternion::Identity()));
  EXPECT_FALSE(hit.blockingHit);
  std::vector<HitResult> hits;
  EXPECT_FALSE(level.scene().SweepComponentMulti(hits, *sphere, {0, 0, 0}, {1000, 0, 0}, Quaternion::Identity()));
  EXPECT_FALSE(level.scene().ComponentOverlapBlocking(*sphere, {200, 0, 0}, Quaternion::Identity()));
  // Minus one stands for no answer; zero could not, since it already means that the point is
  // inside.
  EXPECT_EQ(sphere->GetDistanceToPoint({0, 0, 0}), -1.0f);
}

TEST_F(SceneQueries, ResponsesDecideWhoBlocksWhichChannel) {
  near->box->SetResponseToChannel(CollisionChannel_Visibility, CollisionResponse::Ignore);
  HitResult hit;
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Visibility));
  EXPECT_EQ(hit.actor.Get(), far);
  // Only the response to visibility was changed, so on the camera channel the same box still
  // blocks.
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Camera));
  EXPECT_EQ(hit.actor.Get(), near);

  // The querier's own responses: ignoring static geometry sees through both walls.
  TraceQueryParams params;
  // A block needs both sides to agree. The walls still block the camera channel from their side,
  // so this setting alone lets the trace through.
  params.responses.Set(CollisionChannel_StaticGeometry, CollisionResponse::Ignore);
  EXPECT_FALSE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Camera, params));

  // Switched off, the box takes no part; switched on, it is back.
  near->box->SetCollisionEnabled(false);
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Camera));
  EXPECT_EQ(hit.actor.Get(), far);
  near->box->SetCollisionEnabled(true);
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 0, 0}, {1000, 0, 0}, CollisionChannel_Camera));
  EXPECT_EQ(hit.actor.Get(), near);
}

TEST(CollisionProfiles, LoadFromDataAndApplyByName) {
  std::string error;
  ASSERT_TRUE(LoadCollisionProfilesFromJson(
      R"({"profiles": [{"name": "GlassTest", "mode": 1, "objectType": 2, "default": 2, "responses": {"4": 0, "33": 1}}]})",
      &error))
      << error;
  // The name is found although its case differs from the one in the data.
  const CollisionProfile* glass = FindCollisionProfile(NameValue("glasstest"));
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->mode, CollisionMode::QueryOnly);
  // Responses are numbers in the data: 0 ignores, 1 overlaps, 2 blocks. Channels 4 and 33 are
  // listed by name; channel 0 is not, so it takes the default of 2.
  EXPECT_EQ(glass->responses.Get(4), CollisionResponse::Ignore);
  EXPECT_EQ(glass->responses.Get(33), CollisionResponse::Overlap);
  EXPECT_EQ(glass->responses.Get(0), CollisionResponse::Block);

  // In turn: no JSON at all, a missing name, an unknown mode, a channel past the last one, a
  // channel key with a trailing letter, and an unknown default. The last text puts a good profile
  // before the bad one, so a loader that registered while reading would leave GoodTest behind.
  const char* bad[] = {
      "not json",
      R"({"profiles": [{"mode": 1}]})",
      R"({"profiles": [{"name": "X", "mode": 7}]})",
      R"({"profiles": [{"name": "X", "responses": {"64": 1}}]})",
      R"({"profiles": [{"name": "X", "responses": {"4x": 1}}]})",
      R"({"profiles": [{"name": "GoodTest"}, {"name": "X", "default": 3}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Cleared each time, so the message must come from this load and not from the one before.
    error.clear();
    EXPECT_FALSE(LoadCollisionProfilesFromJson(text, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(FindCollisionProfile(NameValue("GoodTest")), nullptr);  // a failed load registers nothing

  PhysicsTestLevel level;
  TestBoxActor* box = level.AddBox({0, 0, 0}, {10, 10, 10});
  EXPECT_TRUE(box->box->SetCollisionProfileName(NameValue("GlassTest")));
  EXPECT_EQ(box->box->GetCollisionMode(), CollisionMode::QueryOnly);
  // An unknown name is refused and the component keeps the profile it had, in name as well as in
  // effect.
  EXPECT_FALSE(box->box->SetCollisionProfileName(NameValue("NoSuchProfile")));
  EXPECT_EQ(box->box->collisionProfile, NameValue("GlassTest"));

  // A profile named by data before registration applies when the component registers.
  auto* holder = level.Spawn<TestBoxActor>(Transform(Vector3(0, 500, 0)));
  auto* late = holder->CreateComponent<BoxVolume>();
  late->collisionProfile = NameValue("Trigger");
  late->RegisterComponent();
  EXPECT_EQ(late->GetCollisionMode(), CollisionMode::QueryOnly);
  EXPECT_EQ(late->GetResponseToChannel(CollisionChannel_Visibility), CollisionResponse::Overlap);
}

TEST_F(SceneQueries, OverlapQueriesAndActorsInRadius) {
  TestBoxActor* trigger = level.AddBox({300, 0, 0}, {20, 20, 20}, "Trigger");
  std::vector<OverlapResult> overlaps;
  // A sphere reaching both walls and the trigger between them.
  EXPECT_TRUE(level.scene().OverlapMulti(overlaps, {300, 0, 0}, Quaternion::Identity(), CollisionChannel_Dynamic,
                                         CollisionShape::MakeSphere(120)));
  ASSERT_EQ(overlaps.size(), 3u);
  EXPECT_EQ(overlaps[0].actor.Get(), near);  // in the order they entered the scene
  EXPECT_TRUE(overlaps[0].blocking);
  EXPECT_EQ(overlaps[2].actor.Get(), trigger);
  EXPECT_FALSE(overlaps[2].blocking);

  std::vector<Actor*> actors;
  // Both walls begin 90 units from this centre, within the 120 used above but outside 50, so only
  // the trigger is left.
  level.scene().CollectActorsInRadius(actors, {300, 0, 0}, 50, CollisionChannel_Dynamic);
  ASSERT_EQ(actors.size(), 1u);
  EXPECT_EQ(actors[0], trigger);
  // The trigger lies inside this sphere but only overlaps, so it does not count as blocking.
  EXPECT_FALSE(level.scene().OverlapBlocking({300, 0, 0}, Quaternion::Identity(), CollisionChannel_Dynamic,
                                             CollisionShape::MakeSphere(50)));
}

TEST(ShapeClosestPoint, DistanceIsZeroInsideAndMeasuredOutside) {
  PhysicsTestLevel level;
  TestBoxActor* box = level.AddBox({100, 0, 0}, {10, 20, 30});
  box->SetRotation(Rotation(0, 90, 0));  // the 20 extent now lies along X
  struct Case {
    Vector3 point;
    float distance;
  };
  // After the turn the box spans x 80 to 120, y -10 to 10 and z -30 to 30. The point at x = 125 is
  // then 5 away and the one at y = 13 is 3 away; without the turn they would give 15 and 0.
  const Case boxCases[] = {{{100, 0, 0}, 0}, {{125, 0, 0}, 5}, {{100, 0, 40}, 10}, {{100, 13, 0}, 3}};
  for (const Case& c : boxCases) EXPECT_NEAR(box->box->GetDistanceToPoint(c.point), c.distance, 1e-3f);

  auto* holder = level.Spawn<TestBoxActor>(Transform(Vector3(0, 0, 500)));
  auto* capsule = holder->CreateComponent<RoundVolume>();
  capsule->SetCapsuleSize(10, 30);
  capsule->AttachTo(holder->box, AttachmentRules::KeepRelative());
  capsule->RegisterComponent();
  // The capsule takes the holder's place at z = 500 and reaches up to 530 with its cap. So z = 540
  // is 10 away, x = 15 beside the straight part is 5 away, and z = 529 is still inside.
  const Case capsuleCases[] = {{{0, 0, 500}, 0}, {{0, 0, 540}, 10}, {{15, 0, 510}, 5}, {{0, 0, 529}, 0}};
  for (const Case& c : capsuleCases) EXPECT_NEAR(capsule->GetDistanceToPoint(c.point), c.distance, 1e-3f);
  capsule->SetCapsuleSize(0, 0);
  EXPECT_EQ(capsule->GetDistanceToPoint({0, 0, 0}), -1.0f);
}

}  // namespace

// A sensor's bounded traces answer as the scene's own trace for every segment inside the
// sphere: same blocker, same time; the viewer and shapes that do not block the channel are
// passed, and a segment that misses everything finds nothing.
TEST(SceneBoundedTraces, AnswerAsLineTraceSingleInsideTheSphere) {
  PhysicsTestLevel level;
  level.AddFloor();
  // The traces start in the middle of this sphere, so it has to be excluded or it could answer for
  // everything else.
  TestSphereActor* viewer = level.AddSphere({0, 0, 100}, 30);
  std::vector<Actor*> placed;
  for (int i = 0; i < 24; ++i) {
    // The shapes stand 120 to 330 units out at heights from 60 to 100, so all their centres lie
    // within the 400 radius. Every third is a box, and every other box only overlaps, which gives
    // the traces something to pass through.
    const float angle = static_cast<float>(i) * 0.7f;
    const float reach = 120.0f + 35.0f * static_cast<float>(i % 7);
    const Vector3 at(reach * std::cos(angle), reach * std::sin(angle), 60.0f + 10.0f * static_cast<float>(i % 5));
    if (i % 3 == 0)
      placed.push_back(level.AddBox(at, {15, 25, 40}, i % 2 ? "OverlapAll" : "BlockAll"));
    else
      placed.push_back(level.AddSphere(at, 20));
  }
  level.AddBox({5000, 0, 0}, {50, 50, 50});  // far outside the sphere

  const Vector3 start(0, 0, 100);
  const float radius = 400.0f;
  const TraceQueryParams params = TraceQueryParams::Construct(NameValue(), viewer);
  PhysicsScene::BoundedTraces traces;
  std::vector<Actor*> near;
  // The channel and the exclusions are fixed here, which is why the bounded traces later take only
  // two end points. Nothing in the level moves between this call and those traces.
  level.scene().CollectActorsNear(near, start, radius, traces, CollisionChannel_Visibility, params);
  std::vector<Actor*> plain;
  level.scene().CollectActorsNear(plain, start, radius);
  // The exclusions apply to the traces, not to the list: both lists must agree, in order too,
  // though only the first call names the viewer.
  EXPECT_EQ(near, plain);

  int blocked = 0;
  int clear = 0;
  for (int i = 0; i < 400; ++i) {
    const float angle = static_cast<float>(i) * 0.131f;
    const float lift = std::sin(static_cast<float>(i) * 0.37f) * 150.0f;
    // Lengths run from 80 to 400, so no segment leaves the sphere the traces were collected for.
    const float length = radius * (0.2f + 0.8f * static_cast<float>(i % 11) / 10.0f);
    Vector3 end = start + Vector3(std::cos(angle), std::sin(angle), lift / radius).GetSafeNormal() * length;
    if (i % 5 == 0) end = placed[static_cast<size_t>(i) % placed.size()]->GetLocation();  // aimed at a shape
    HitResult expected;
    HitResult got;
    const bool expectedHit = level.scene().LineTraceSingle(expected, start, end, CollisionChannel_Visibility, params);
    ASSERT_EQ(traces.LineTraceSingle(got, start, end), expectedHit) << i;
    EXPECT_EQ(got.actor.Get(), expected.actor.Get()) << i;
    EXPECT_EQ(got.component.Get(), expected.component.Get()) << i;
    EXPECT_NEAR(got.time, expected.time, 1e-5f) << i;
    EXPECT_EQ(got.location, expected.location) << i;
    (expectedHit ? blocked : clear) += 1;
  }
  // The case covers both answers.
  EXPECT_GT(blocked, 50);
  EXPECT_GT(clear, 50);
  HitResult none;
  EXPECT_FALSE(traces.LineTraceSingle(none, start, start));  // no length: no hit
}

// The library's own sweep over every shape of the scene, keeping what the scene's sweeps keep:
// the nearest contact the shape moves into.
struct EveryShapeSweep final : btCollisionWorld::ConvexResultCallback {
  // Must be set before the sweep. Only the sign of its product with a normal is used, so it need
  // not have unit length.
  btVector3 direction;
  bool found = false;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Bullet may give the normal in the space of the object hit. It is a direction, so only the
    // rotation is applied, not the position.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A contact the shape slides along or moves away from is passed over, and the fraction stays
    // as it was, so it cannot hide a real hit further on. Moving along +X, a normal of (-1, 0, 0)
    // gives a negative product and is kept; (0, 0, 1) gives 0 and is not.
    if (normal.dot(direction) >= 0) return m_closestHitFraction;
    found = true;
    // Bullet measures later contacts against this fraction, so lowering it here leaves the nearest
    // one at the end.
    m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
  }
};

TEST(SceneSweepsAmongManyShapes, FindTheNearestShapeAlongThePathWhateverItsLengthOrDirection) {
  PhysicsTestLevel level;
  level.AddFloor();
  level.AddBox({0, 0, 155}, {40000, 40000, 5});  // a ceiling wider than any shape the scene files by place
  std::vector<Actor*> placed;
  for (int i = 0; i < 60; ++i) {
    const float angle = static_cast<float>(i) * 0.61f;
    const float reach = 150.0f + 23.0f * static_cast<float>(i % 29);
    const Vector3 at(reach * std::cos(angle), reach * std::sin(angle), 40.0f + 30.0f * static_cast<float>(i % 4));
    if (i % 2 == 0)
      placed.push_back(level.AddBox(at, {10.0f + static_cast<float>(i % 5) * 8.0f, 20, 35}));
    else
      placed.push_back(level.AddSphere(at, 12.0f + static_cast<float>(i % 3) * 9.0f));
  }
  const CollisionShape shapes[] = {CollisionShape::MakeSphere(15), CollisionShape::MakeBox({12, 8, 20}),
                                   CollisionShape::MakeCapsule(14, 40)};
  // This is the scene's own Bullet world, so both sides of the comparison look at the same shapes
  // in the same state.
  btCollisionWorld& bullet = level.scene().GetBulletWorld();
  // Runs the same 300 sweeps and 40 nearby-actor queries each time it is called, so a second call
  // after changes shows whether the scene kept its records up to date.
  const auto sweepAll = [&](const char* stage) {
    SCOPED_TRACE(stage);
    int hits = 0;
    int misses = 0;
    for (int i = 0; i < 300; ++i) {
      const CollisionShape& shape = shapes[i % 3];
      const float angle = static_cast<float>(i) * 0.173f;
      const Vector3 start(std::cos(angle) * 40.0f, std::sin(angle) * 40.0f, 50.0f + static_cast<float>(i % 7) * 25.0f);
      // Short and long (some across the whole level), flat, rising and falling (straight down onto
      // the floor among them).
      const float length = i % 13 == 12 ? 6000.0f : 30.0f + 90.0f * static_cast<float>(i % 13);
      Vector3 way = Vector3(std::cos(angle * 2.3f), std::sin(angle * 2.3f), std::sin(angle * 1.7f) * 0.3f).GetSafeNormal();
      if (i % 10 == 0) way = Vector3(0, 0, -1);
      const Vector3 end = start + way * length;
      // A sweep that starts in a block is reported as penetrating at time 0, which the reference
      // does not imitate, so such starts are skipped. Those at height 150 are among them, since
      // the ceiling fills 150 to 160.
      if (level.scene().OverlapBlocking(start, Quaternion::Identity(), CollisionChannel_Dynamic, shape)) continue;
      SCOPED_TRACE(i);
      // The times are compared for exact equality below, so this shape must match the scene's own
      // in kind, size and margin.
      std::unique_ptr<btConvexShape> cast;
      if (shape.kind == CollisionShapeKind::Sphere) {
        cast = std::make_unique<btSphereShape>(shape.radius);
      } else if (shape.kind == CollisionShapeKind::Box) {
        cast = std::make_unique<btBoxShape>(btVector3(shape.halfExtent.x, shape.halfExtent.y, shape.halfExtent.z));
        // The one box used here has 8 as its smallest half extent; a fifth of that is 1.6, so the
        // margin comes to 0.04.
        cast->setMargin(std::min(0.04f, shape.halfExtent.y * 0.2f));  // as the scene makes its boxes
      } else {
        // Bullet wants the distance between the centres of the two caps, while the half height
        // includes them: for radius 14 and half height 40 that is 2 * 26 = 52.
        cast = std::make_unique<btCapsuleShapeZ>(shape.radius, 2.0f * (shape.halfHeight - shape.radius));
      }
      EveryShapeSweep expected;
      expected.direction = btVector3(end.x - start.x, end.y - start.y, end.z - start.z);
      bullet.convexSweepTest(cast.get(), btTransform(btQuaternion::getIdentity(), btVector3(start.x, start.y, start.z)),
                             btTransform(btQuaternion::getIdentity(), btVector3(end.x, end.y, end.z)), expected);
      HitResult hit;
      ASSERT_EQ(level.scene().SweepSingle(hit, start, end, Quaternion::Identity(), CollisionChannel_Dynamic, shape),
                expected.found);
      if (expected.found) {
        EXPECT_EQ(hit.time, static_cast<float>(expected.m_closestHitFraction));
      }
      (expected.found ? hits : misses) += 1;
    }
    // The case covers both answers.
    EXPECT_GT(hits, 60);
    EXPECT_GT(misses, 20);
    // The nearby-actor query names as many as the library's own broadphase finds (each actor here
    // has one shape), near and far from the shapes and over few or many of them.
    struct Counter final : btBroadphaseAabbCallback {
      int count = 0;
      // The result is true from the first call on, so counting never asks for an early stop.
      bool process(const btBroadphaseProxy*) override { return ++count > 0; }
    };
    for (int i = 0; i < 40; ++i) {
      const float radius = 20.0f + 60.0f * static_cast<float>(i % 9);
      const Vector3 centre(std::cos(static_cast<float>(i)) * 500.0f, std::sin(static_cast<float>(i)) * 500.0f, 80.0f);
      Counter counter;
      // The broadphase compares bounding boxes with a cube around the centre. The nearby-actor
      // query must give the same count, so it may name actors slightly beyond the radius, near the
      // cube's corners.
      const btVector3 reach(radius, radius, radius);
      bullet.getBroadphase()->aabbTest(btVector3(centre.x, centre.y, centre.z) - reach,
                                       btVector3(centre.x, centre.y, centre.z) + reach, counter);
      std::vector<Actor*> near;
      level.scene().CollectActorsNear(near, centre, radius);
      EXPECT_EQ(static_cast<int>(near.size()), counter.count) << i;
    }
  };
  sweepAll("as placed");
  // Shapes that move into other places of the level, and shapes that leave it.
  for (size_t i = 0; i < placed.size(); ++i) {
    // Twelve actors are destroyed, and 24 of the others make a quarter turn about the Z axis, so
    // (300, 40) becomes (-40, 300). No tick follows, so the second round expects removals and
    // moves to count at once.
    if (i % 5 == 0) placed[i]->Destroy();
    else if (i % 2 == 0) placed[i]->SetLocation(Vector3(-placed[i]->GetLocation().y, placed[i]->GetLocation().x, 60));
  }
  sweepAll("after moves and removals");
}

TEST(SceneSweepsAmongManyShapes, OfShapesMetAtTheSameDistanceTheOneThatEnteredFirstIsTheHit) {
  // However many shapes entered before and after the two, and so wherever they sit in the tree.
  for (const int before : {0, 1, 7, 40}) {
    SCOPED_TRACE(before);
    PhysicsTestLevel level;
    for (int i = 0; i < before; ++i)
      level.AddBox({300.0f * static_cast<float>(i % 10), 600.0f + 200.0f * static_cast<float>(i / 10), 0}, {50, 50, 50});
    // Two boxes in one place: every sweep meets them at the same distance.
    TestBoxActor* first = level.AddBox({0, 0, 0}, {100, 100, 20});
    level.AddBox({0, 0, 0}, {100, 100, 20});
    for (int i = 0; i < 12; ++i) level.AddBox({300.0f * static_cast<float>(i), -600, 0}, {50, 50, 50});
    // The sphere meets the top of both boxes with its centre at z = 40, after 160 of 400 units, so
    // the two hits tie at 0.4. The filler boxes stay at least 550 units from the path in y.
    const Vector3 start(10, -5, 200);
    const Vector3 end(10, -5, -200);
    HitResult hit;
    ASSERT_TRUE(level.scene().SweepSingle(hit, start, end, Quaternion::Identity(), CollisionChannel_Dynamic,
                                          CollisionShape::MakeSphere(20)));
    EXPECT_EQ(hit.actor.Get(), first);
    std::vector<HitResult> hits;
    ASSERT_TRUE(level.scene().SweepMulti(hits, start, end, Quaternion::Identity(), CollisionChannel_Dynamic,
                                         CollisionShape::MakeSphere(20)));
    // The tie is settled here as well: the second box is not listed as another block.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].actor.Get(), first);
  }
}

// The near wall spans y -100..100 and z -100..100 on its -x face; the far one's +x face is at 410.
TEST_F(SceneQueries, FaceInfoGivesTheTextureCoordinateOnlyWhenAskedFor) {
  HitResult hit;
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {0, 50, 50}, {1000, 50, 50}, CollisionChannel_Visibility));
  float u = -1.0f, v = -1.0f;
  // A refusal leaves the caller's value untouched.
  EXPECT_FALSE(FindHitTexCoord(hit, 0, u, v));
  EXPECT_EQ(u, -1.0f);

  TraceQueryParams params;
  params.returnFaceInfo = true;
  struct Case {
    Vector3 start, end;
    int32_t face;
    float u, v;
  };
  // The faces are 200 units across, so y = 50 gives u = 150 / 200 = 0.75 and z = 50 gives v = 50 /
  // 200 = 0.25. On the top face x = 200 is the middle of 190 to 210, so u is 0.5, and y = -50
  // gives v = 150 / 200 = 0.75.
  const Case cases[] = {
      {{0, 50, 50}, {1000, 50, 50}, 1, 0.75f, 0.25f},      // -x face: u along y, v down z
      {{0, -90, -90}, {1000, -90, -90}, 1, 0.05f, 0.95f},  // near its lower corner
      {{1000, 0, 0}, {300, 0, 0}, 0, 0.5f, 0.5f},          // the far wall's +x face, its middle
      {{200, -50, 500}, {200, -50, 0}, 4, 0.5f, 0.75f},    // the near wall's top: u along x, v against y
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(level.scene().LineTraceSingle(hit, c.start, c.end, CollisionChannel_Visibility, params));
    EXPECT_EQ(hit.faceIndex, c.face);
    ASSERT_TRUE(FindHitTexCoord(hit, 0, u, v));
    EXPECT_NEAR(u, c.u, 1e-3f);
    EXPECT_NEAR(v, c.v, 1e-3f);
    EXPECT_FALSE(FindHitTexCoord(hit, 1, u, v));  // one layout: channel 0 only
  }

  // A shape without faces carries none.
  level.AddSphere({100, 300, 0}, 20);
  // The result still carries the face and coordinate of the last row, so the trace has to reset
  // both.
  ASSERT_TRUE(level.scene().LineTraceSingle(hit, {100, 500, 0}, {100, 200, 0}, CollisionChannel_Visibility, params));
  EXPECT_FALSE(hit.hasTexCoord);
  EXPECT_EQ(hit.faceIndex, -1);
}
