// The level pieces' results line and marker, and the timed part's start: its collision, its
// marker reset and the selection of the part standing for the current variant.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RulesTableRow.h"
#include "game/central/RunRules.h"
#include "game/library/TimedPartActor.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/game/screens/EffectRulesFixture.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// The line is the piece name, a colon and the two row counts, as in "Cell_Lft_: 2 / 5". An owner
// puts its own name and a space in front, and null rules give an empty text.
TEST(PieceResults, TheResultsLineNamesThePieceAndTheRowsCounts) {
  EffectRulesFixture f;
  // Two different counts, so that swapping them would change the text.
  f.row->EventCountA = 2;
  f.row->EventCountB = 5;
  EXPECT_EQ(BuildRunResultsText(f.rules, WideText(u"Cell_Lft_"), nullptr), WideText(u"Cell_Lft_: 2 / 5"));
  ObjectBase* owner = CreateObject<ObjectBase>(f.rules, NameValue("PieceScript"));
  EXPECT_EQ(BuildRunResultsText(f.rules, WideText(u"Exit_"), owner), WideText(u"PieceScript Exit_: 2 / 5"));
  EXPECT_EQ(BuildRunResultsText(nullptr, WideText(u"Exit_"), nullptr), WideText()) << "no rules: no line";
}

TEST(TimedPart, ItsCollisionFollowsArmedAndTheMarkerResetRestoresTheScale) {
  TestWorld test;
  ActorSpawnParameters unarmed;
  // Disarms this part before play begins, because its collision is set from Armed at the start of
  // play. The other part keeps the default, which has to be armed.
  unarmed.prepare = [](Actor& actor) { static_cast<TimedPartActor&>(actor).Armed = 0; };
  auto* armed = test.Spawn<TimedPartActor>();
  auto* off = static_cast<TimedPartActor*>(
      test.world().CreateActorAt(TimedPartActor::StaticClass(), Vector3(300, 0, 0), Rotation(), unarmed));
  test.BeginPlay();
  EXPECT_TRUE(armed->Body->collisionEnabled);
  EXPECT_FALSE(off->Body->collisionEnabled);
  EXPECT_EQ(armed->IsCurrent, 0) << "no catalogue: not current";
  // Moved away from 1 so that the reset has something to restore.
  armed->Marker->SetRelativeScale(Vector3(3.0f, 3.0f, 3.0f));
  armed->ResetMarker();
  EXPECT_TRUE(armed->Marker->GetRelativeScale().Equals(Vector3(1.0f, 1.0f, 1.0f)));
  // The reset also raises a script event, logged exactly once for this actor.
  EXPECT_EQ(GetScriptEventLog(armed).Count(TimedPartActor::OnMarkerReset.Name(), armed), 1);
}

// One part carries the current variant's name and the other a different one. At the start of play
// the matching part marks itself current and becomes the player control's selected object.
TEST(TimedPart, ThePartStandingForTheCurrentVariantIsSelectedForThePlayer) {
  LocalControlWorld game;
  ASSERT_NE(game.control, nullptr);
  const NameValue current = GetCurrentVariantName(game.control);
  // An empty name would make the comparison below meaningless, so the test stops here if there is
  // no current variant.
  ASSERT_FALSE(current.IsNone()) << "the hub's catalogue has a current variant";
  ActorSpawnParameters standing;
  // The name is captured by value and set before BeginPlay, when the part compares it with the
  // catalogue.
  standing.prepare = [current](Actor& actor) { static_cast<TimedPartActor&>(actor).EventName = current; };
  ActorSpawnParameters other;
  other.prepare = [](Actor& actor) {
    static_cast<TimedPartActor&>(actor).EventName = NameValue("OtherVariant");
    // Preset to the wrong answer, so the 0 checked below proves that the start of play clears the
    // mark and does not merely leave the default.
    static_cast<TimedPartActor&>(actor).IsCurrent = 1;  // the catalogue decides
  };
  auto* part = static_cast<TimedPartActor*>(
      game.test.world().CreateActorAt(TimedPartActor::StaticClass(), Vector3(), Rotation(), standing));
  auto* plain = static_cast<TimedPartActor*>(
      game.test.world().CreateActorAt(TimedPartActor::StaticClass(), Vector3(300, 0, 0), Rotation(), other));
  game.BeginPlay();
  EXPECT_EQ(part->IsCurrent, 1);
  EXPECT_EQ(plain->IsCurrent, 0);
  EXPECT_EQ(game.control->SelectedObject.Get(), part);
}

}  // namespace
