// The props with named parts: their defaults, the path ride's ends and the sized zone volume.
#include <gtest/gtest.h>

#include "game/library/GameScriptLibrary.h"
#include "game/library/ComponentA.h"
#include "game/library/LargeComponentC.h"
#include "game/library/InterfacePairActor.h"
#include "game/library/OutsideBaseActorA.h"
#include "game/library/OutsideBaseActorC.h"
#include "game/library/OutsideBaseActorE.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/RoundVolume.h"
#include "game/library/PartsActorE.h"
#include "game/library/PartsActorF.h"
#include "game/library/PartsActorG.h"
#include "game/library/SinglePartActor.h"
#include "game/library/ThresholdTableActor.h"
#include "game/library/TimedPartActor.h"
#include "game/library/TwoEventPartActor.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PathPart.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(PropActors, TheTimedPartActorStartsAtStageFiveWithItsBodyAsRoot) {
  TestWorld test;
  auto* actor = test.Spawn<TimedPartActor>();
  EXPECT_EQ(actor->Stage, 5);
  EXPECT_EQ(actor->Interval, 0.4f);
  EXPECT_EQ(actor->Armed, 1);
  EXPECT_EQ(actor->GetRootComponent(), actor->Body);
  // The body is the root but takes no part in collision.
  EXPECT_FALSE(actor->Body->collisionEnabled);
}

TEST(PropActors, AnUnarmedPartRaisesOnlyTheOffToggleAndTheRoundBodyNeverNarrows) {
  TestWorld test;
  auto* part = test.Spawn<TimedPartActor>();
  const NameValue toggled("OnToggled");
  part->Armed = 0;
  // Being unarmed holds back the on toggle alone. The off toggle still goes out, so a part that
  // was disarmed while on can be switched off.
  part->RaiseToggleEventIfArmed(true);
  EXPECT_EQ(GetScriptEventLog(part).Count(toggled, part), 0);
  part->RaiseToggleEventIfArmed(false);
  EXPECT_EQ(GetScriptEventLog(part).Count(toggled, part), 1);
  part->Armed = 1;
  part->RaiseToggleEventIfArmed(true);
  EXPECT_EQ(GetScriptEventLog(part).Count(toggled, part), 2);

  auto* table = test.Spawn<ThresholdTableActor>();
  // The first size sets the radius only when it is larger than the present one, while the second
  // sets the half height. After 80 and 100, the pair 10 and 120 therefore leaves the radius at 80
  // and moves the height to 120.
  table->SetSizePair(80.0f, 100.0f);
  EXPECT_FLOAT_EQ(table->Body->capsuleRadius, 80.0f);
  table->SetSizePair(10.0f, 120.0f);
  EXPECT_FLOAT_EQ(table->Body->capsuleRadius, 80.0f) << "a smaller first size leaves it";
  EXPECT_FLOAT_EQ(table->Body->capsuleHalfHeight, 120.0f);
}

TEST(PropActors, ASwitchedOffTwoEventActorBindsNothing) {
  TestWorld test;
  auto* on = test.Spawn<TwoEventPartActor>();
  EXPECT_EQ(on->HoldTime, 3.0f);
  ActorSpawnParameters params;
  // The state is set through the prepare hook, before play starts, because the actor decides at
  // the start whether to bind its overlap events.
  params.prepare = [](Actor& actor) { static_cast<TwoEventPartActor&>(actor).StageState = TwoEventPartActor::kSwitchedOff; };
  auto* off = test.Spawn<TwoEventPartActor>(Transform(), params);
  test.BeginPlay();
  EXPECT_EQ(on->InteractionOn, 1);
  // Checked as above 0 rather than as an exact number, so further bindings to the trigger do not
  // break the test.
  EXPECT_GT(on->Trigger->onBeginOverlap.GetCount(), 0);
  EXPECT_EQ(off->InteractionOn, 0);
  EXPECT_EQ(off->Trigger->onBeginOverlap.GetCount(), 0);
}

// The path is filled between the spawn and the start of play, which is when the two ends are moved
// to its first and last points.
TEST(PropActors, ThePathRidesEndsSitAtThePathsEndsAndATieGivesTheSecond) {
  TestWorld test;
  auto* ride = test.Spawn<PartsActorG>();
  ride->Path->points.Add(Vector3(0, 0, 0));
  ride->Path->points.Add(Vector3(400, 0, 0));
  test.BeginPlay();
  EXPECT_TRUE(ride->SecondEnd->GetWorldLocation().Equals({400, 0, 0}));
  EXPECT_EQ(ride->GetNearerEnd(Vector3(100, 0, 0)), ride->FirstEnd);
  EXPECT_EQ(ride->GetNearerEnd(Vector3(350, 0, 0)), ride->SecondEnd);
  // Both ends are 200 away along x and 50 along y, a true tie. The other two points lie 100 from
  // the first end and 50 from the second.
  EXPECT_EQ(ride->GetNearerEnd(Vector3(200, 50, 0)), ride->SecondEnd);
}

TEST(PropActors, ASizedVolumeNeverGetsANegativeExtent) {
  TestWorld test;
  Actor* context = test.Spawn<Actor>();
  struct Case {
    const char16_t* name;
    float number;
    float scale;  // of the box in x
  };
  // A number of 6.5 gives a scale of 5.0, which is 1.5 less. By the same step 0.5 would give -1.0
  // and is held at 0. The last two rows have a number of 0 and still get 4.0 and 1.0, so there the
  // scale comes from the name.
  const Case cases[] = {{u"", 6.5f, 5.0f}, {u"", 0.5f, 0.0f}, {u"Large", 0.0f, 4.0f}, {u"Other", 0.0f, 1.0f}};
  for (const Case& c : cases) {
    auto* volume = CastObject<OutsideBaseActorA>(GameScriptLibrary::SpawnSizedVolumeActor(context, WideText(c.name), c.number));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetVolumeBox()->GetWorldTransform().scale.x, c.scale) << c.number;
  }
  // Without a context there is no world to spawn into, and the call returns null.
  EXPECT_EQ(GameScriptLibrary::SpawnSizedVolumeActor(nullptr, WideText(), 3.0f), nullptr);
}

TEST(PropActors, ALargeComponentSharesItsLookAndTheLibraryFindsIt) {
  TestWorld test;
  Actor* plain = test.Spawn<Actor>();
  // Asked before the component exists, so the true below is due to the component and not to the
  // actor.
  EXPECT_FALSE(GameScriptLibrary::HasLargeComponentC(plain));
  auto* large = plain->CreateComponent<LargeComponentC>();
  EXPECT_TRUE(GameScriptLibrary::HasLargeComponentC(plain));
  ASSERT_TRUE(large->SharedObject);
  // Two components hold the same object, so a change made to it through one shows in the other.
  EXPECT_EQ(plain->CreateComponent<LargeComponentC>()->SharedObject.Get(), large->SharedObject.Get());
  // A null actor is a valid question and is answered with false.
  EXPECT_FALSE(GameScriptLibrary::HasLargeComponentC(nullptr));
  auto* point = plain->CreateComponent<ComponentA>();
  EXPECT_TRUE(point->PointName.IsNone());
  EXPECT_EQ(point->Used, 0);
}

TEST(PropActors, ThePropsBuildTheirPartsAndTheSharedAssetIsLoadedOnce) {
  TestWorld test;
  auto* single = test.Spawn<SinglePartActor>();
  EXPECT_EQ(single->GetRootComponent(), single->Body);
  EXPECT_EQ(single->Body->boxExtent, Vector3(SinglePartActor::kExtentX, SinglePartActor::kExtentY, SinglePartActor::kExtentZ));
  auto* table = test.Spawn<ThresholdTableActor>();
  // The marker hangs on the root and moves with the actor; the loose part further down has no
  // parent and does not.
  EXPECT_EQ(table->Marker->GetAttachParent(), table->GetRootComponent());
  EXPECT_EQ(table->HopsLeft, -1);
  EXPECT_FLOAT_EQ(table->PeriodYChance, 0.6f);
  EXPECT_FLOAT_EQ(table->PeriodY, 150.0f);
  auto* box = test.Spawn<PartsActorE>();
  EXPECT_EQ(box->Part->GetAttachParent(), box->Body);
  EXPECT_EQ(box->Enabled, 1);
  auto* first = test.Spawn<PartsActorF>();
  auto* second = test.Spawn<PartsActorF>();
  ASSERT_TRUE(first->SharedAsset);
  // Compared by address: the second actor gets the object the first one loaded, not an equal copy.
  EXPECT_EQ(first->SharedAsset.Get(), second->SharedAsset.Get());
  EXPECT_EQ(first->Loose->GetAttachParent(), nullptr) << "the third part stands alone";
  EXPECT_FLOAT_EQ(first->Drop, -250.0f);
  EXPECT_EQ(test.Spawn<OutsideBaseActorC>()->autoPossessAi, 3) << "taken by a default controller, placed or spawned";
}

TEST(PropActors, TheLureSendsAFreeNpcByChanceUnlessItRefusesTheCharacter) {
  TestWorld test;
  // Play begins before the spawns, so each actor below starts play as it is spawned.
  test.BeginPlay();
  auto* npc = test.Spawn<GameCharacter>();
  auto* controller = test.Spawn<NpcControllerBase>();
  // The lure acts on the controller and not on the character, so the character must have one
  // before it enters the volume.
  ASSERT_TRUE(controller->Possess(npc));
  auto* lure = test.Spawn<OutsideBaseActorE>();
  EXPECT_EQ(lure->Volume->GetAttachParent(), lure->GetRootComponent());
  lure->Chance = 0;  // the roll is never below 0
  lure->OnVolumeBeginOverlap(lure->Volume, npc, nullptr);
  EXPECT_FALSE(controller->HeadingToPoint);
  lure->AcceptMode = 1;  // only a PlayerCharacterAlt
  // A chance of 100 takes the roll out of the question: when the character is not sent, the accept
  // mode has refused it.
  lure->Chance = 100;
  EXPECT_TRUE(lure->IsBlockedFor(npc));
  lure->OnVolumeBeginOverlap(lure->Volume, npc, nullptr);
  EXPECT_FALSE(controller->HeadingToPoint);
  lure->AcceptMode = 0;
  EXPECT_FALSE(lure->IsBlockedFor(npc));
  lure->Disabled = 1;
  // Without an actor there is nothing to match against the accept mode, so the answer rests on
  // Disabled alone.
  EXPECT_TRUE(lure->IsBlockedFor(nullptr)) << "without an actor: whether it is disabled";
  lure->OnVolumeBeginOverlap(lure->Volume, npc, nullptr);
  EXPECT_FALSE(controller->HeadingToPoint);
  lure->Disabled = 0;
  // Fixes the random sequence, so the roll inside the overlap is the same in each run.
  PlatformSrand(3);
  lure->OnVolumeBeginOverlap(lure->Volume, npc, nullptr);
  EXPECT_TRUE(controller->HeadingToPoint) << "a chance of 100 always lures";
  // The controller waits at the point for the time the lure gives it.
  EXPECT_FLOAT_EQ(controller->WaitTimeLeft, lure->LureTime);
  EXPECT_TRUE(lure->AcceptsActor(test.Spawn<PlayerCharacterAlt>()));
  // Mode 0 accepts this class along with the plain character above, mode 1 accepts it and refuses
  // the plain character, and mode 2 refuses it.
  lure->AcceptMode = 1;
  EXPECT_TRUE(lure->AcceptsActor(test.Spawn<PlayerCharacterAlt>()));
  lure->AcceptMode = 2;
  EXPECT_FALSE(lure->AcceptsActor(test.Spawn<PlayerCharacterAlt>()));
}

TEST(PropActors, InterfaceTextsBreakIntoLinesThatCountTheirBreaks) {
  struct Case {
    int32_t length;
    int32_t lineLength;
    std::vector<int32_t> chunks;  // the lengths between the breaks
  };
  // A break takes two characters and counts towards the line. For 40 at 16 the first break starts
  // at index 15; the next starts at 31, which leaves 31 - 17 = 14 characters between them, and the
  // remaining 11 follow. A text no longer than one line stays whole, and so does any text at a
  // line length of 1.
  const Case cases[] = {{40, 16, {15, 14, 11}}, {16, 16, {16}}, {17, 16, {15, 2}}, {0, 16, {0}}, {40, 1, {40}}};
  for (const Case& c : cases) {
    WideText text(std::u16string(static_cast<std::size_t>(c.length), u'x'));
    InterfacePairActor::BreakIntoLines(text, c.lineLength);
    std::vector<int32_t> chunks;
    int32_t run = 0;
    for (std::size_t i = 0; i < text.View().size(); ++i) {
      // At the last character the piece is one long and cannot match, so the pair is compared
      // without reading past the end.
      if (text.View().substr(i, 2) == u"\r\n") {
        chunks.push_back(run);
        run = 0;
        // Steps over the first half of the break; the loop's own step passes the second.
        ++i;
      } else {
        ++run;
      }
    }
    // The last run has no break after it and is added here. For the empty text this gives the
    // single 0 the table expects.
    chunks.push_back(run);
    EXPECT_EQ(chunks, c.chunks) << c.length << " at " << c.lineLength;
  }
  TestWorld test;
  auto* actor = test.Spawn<InterfacePairActor>();
  EXPECT_EQ(actor->LineLength, 16);
}

TEST(PropActors, ChildrenAreCollectedByClassAndTag) {
  TestWorld test;
  auto* container = test.Spawn<TimedPartActor>();
  auto* tagged = test.Spawn<TimedPartActor>();
  auto* plain = test.Spawn<OutsideBaseActorA>();
  tagged->tags.Add(NameValue("Kept"));
  // The casts give both children one type, which the braced list needs.
  for (Actor* child : {static_cast<Actor*>(tagged), static_cast<Actor*>(plain)})
    child->AttachToActor(container, AttachmentRules::KeepWorld());
  // A tag of none means no filter by tag, and the base class matches both children.
  EXPECT_EQ(GameScriptLibrary::CollectChildrenOfClass(container, Actor::StaticClass(), NameValue()).Num(), 2);
  // The container is of this class too, but it is not its own child, so the count is 1.
  EXPECT_EQ(GameScriptLibrary::CollectChildrenOfClass(container, TimedPartActor::StaticClass(), NameValue()).Num(), 1);
  EXPECT_EQ(GameScriptLibrary::CollectChildrenOfClass(container, Actor::StaticClass(), NameValue("Kept")).Num(), 1);
  // Here the container only gives the search its world; the tag alone decides, and one actor has
  // it.
  EXPECT_EQ(GameScriptLibrary::CollectActorsWithTag(container, NameValue("Kept")).Num(), 1);
}

}  // namespace
