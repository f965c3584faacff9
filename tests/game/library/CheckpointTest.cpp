// The checkpoints of the shipped check yard against the saved progress track: the stored score,
// the active and the ahead tests, placing a character at the active one, and a checkpoint in a
// level whose name lacks the marker staying inert and hidden; the use step (the player's character
// walked onto the anchor with its input taken, then released), the pose blend and the leave test.
#include <gtest/gtest.h>

#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/characters/GameCharacter.h"
#include "game/library/AnchoredGameActor.h"
#include "game/library/GameplayLibraryFunctions.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

template <class T>
T* Named(World& world, const char* name) {
  T* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue(name)) found = CastObject<T>(actor);
  });
  return found;
}

struct CheckYard {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"CheckYard"};
  AnchoredGameActor* first = nullptr;
  AnchoredGameActor* second = nullptr;
  CheckYard() {
    game.BeginPlay();
    first = Named<AnchoredGameActor>(game.test.world(), "FirstCheckpoint");
    second = Named<AnchoredGameActor>(game.test.world(), "SecondCheckpoint");
  }
  TwoTrackProgressRecord& Record() { return *GetTwoTrackProgress(*GetGameStateManager(first)->GetSaveData()); }
  // Makes (level, number) the current item of the active track.
  void SetCurrent(const char16_t* level, int32_t number) {
    TwoTrackProgressRecord& record = Record();
    const uint8_t track = GetProgressTrack(record);
    record.ItemArrays[track].Add(TrackItem{NameValue(level), number});
    record.CurrentItemIndices[track] = record.ItemArrays[track].Num() - 1;
  }
};

TEST(Checkpoint, TheStoredScoreIsThreeWithoutTheOptionOrASavedItem) {
  CheckYard y;
  ASSERT_TRUE(y.first && y.second);
  EXPECT_EQ(y.first->Inert, 0);
  y.SetCurrent(u"CheckYard", 1);
  EXPECT_EQ(y.first->GetStoredScore(), 3) << "option 13 off";
  y.game.session->SetOption13(1);
  EXPECT_EQ(y.first->GetStoredScore(), 1) << "the saved item's number";
  EXPECT_EQ(y.second->GetStoredScore(), 3) << "no item for the second";
  y.second->AnchorNumber = -2;
  y.SetCurrent(u"CheckYard", -2);
  EXPECT_EQ(y.second->GetStoredScore(), 0) << "clamped at 0";
}

TEST(Checkpoint, TheActiveCheckpointTakesTheCharacterAndTheAheadTestNeedsATrackedLevel) {
  CheckYard y;
  ASSERT_TRUE(y.first && y.second);
  EXPECT_FALSE(y.first->IsActiveAnchor()) << "no current item";
  y.SetCurrent(u"CheckYard", 2);
  EXPECT_FALSE(y.first->IsActiveAnchor());
  EXPECT_TRUE(y.second->IsActiveAnchor());
  auto* character = y.game.test.SpawnAt<GameCharacter>(Vector3(0, 0, 100));
  y.game.control->Possess(character);
  GameplayLibraryFunctions::PlaceAtActiveAnchor(character);
  EXPECT_NEAR((character->GetLocation() - y.second->Marker->GetWorldLocation()).Length(), 0.0f, 1.0f);
  EXPECT_NEAR(std::abs(y.game.control->GetControlRotation().yaw), 180.0f, 1e-3f);

  EXPECT_FALSE(y.second->IsAheadOfProgress()) << "the level is not tracked";
  GetProgressCatalog()->TrackedLevelNames.Add(NameValue(u"CheckYard"));
  y.SetCurrent(u"CheckYard", 1);
  EXPECT_FALSE(y.first->IsAheadOfProgress());
  EXPECT_TRUE(y.second->IsAheadOfProgress());
  y.SetCurrent(u"OtherLevel", 5);
  EXPECT_TRUE(y.first->IsAheadOfProgress());
}

TEST(Checkpoint, OutsideAMarkedLevelACheckpointIsInertAndHidden) {
  LocalControlWorldIn<TestWorld> game(LocalPlayerControl::StaticClass(), u"ZoneYard");
  game.BeginPlay();
  auto* stray = Named<AnchoredGameActor>(game.test.world(), "StrayCheckpoint");
  ASSERT_NE(stray, nullptr);
  EXPECT_EQ(stray->Inert, 1);
  EXPECT_FALSE(stray->StateComponent->IsVisible());
}

// A character of the check yard's player, possessed where it stands.
GameCharacter* PlayerAt(CheckYard& y, const Vector3& at) {
  auto* character = y.game.test.SpawnAt<GameCharacter>(at);
  y.game.control->Possess(character);
  return character;
}

TEST(Checkpoint, TheUseKeyWalksThePlayerOntoTheAnchorAndReleasesItFacingTheAnchor) {
  CheckYard y;
  ASSERT_TRUE(y.first);
  // Far enough that the view from the eyes, level, meets the checkpoint's part.
  GameCharacter* character = PlayerAt(y, Vector3(260, 0, 100));
  y.game.control->SetControlRotation(Rotation(0, 0, 0));
  y.game.test.Tick(0.1f, 3);
  ASSERT_TRUE(y.game.control->UseActorInReach()) << "the checkpoint's state component is in reach";
  ASSERT_EQ(y.first->Guest.Get(), character);
  EXPECT_EQ(y.first->StartLocation.x, 260.0f);
  EXPECT_NEAR(y.first->BlendDuration, 140.0f * AnchoredGameActor::kBlendSecondsPerUnit, 1e-3f);
  EXPECT_EQ(y.first->GuestHealth, character->Health);
  for (int frame = 0; frame < 100 && y.first->Guest; ++frame) y.game.test.Tick(0.1f);
  EXPECT_EQ(y.first->Finished, 1);
  EXPECT_FALSE(y.first->Guest) << "released once arrived and facing";
  EXPECT_NEAR(character->GetLocation().x, y.first->AnchorPoint.x, 1.0f);
  EXPECT_NEAR(character->GetLocation().y, y.first->AnchorPoint.y, 1.0f);
  EXPECT_NEAR(y.game.control->GetControlRotation().yaw, y.first->AnchorRotation.yaw, 30.0f);
  EXPECT_FALSE(y.first->StateComponent->Activated) << "the component is released for another use";
}

TEST(Checkpoint, ThePoseBlendCoversBusyAZeroWalkAndAHalfWay) {
  CheckYard y;
  GameCharacter* character = PlayerAt(y, Vector3(300, 0, 100));
  y.first->AnchorHeldObject(character);
  ASSERT_EQ(y.first->Guest.Get(), character);
  EXPECT_NEAR(y.first->BlendDuration, 1.0f, 1e-4f) << "100 units";
  EXPECT_FLOAT_EQ(y.first->BlendPose(0.5f), 0.0f) << "the first step starts at the start";
  EXPECT_FLOAT_EQ(y.first->BlendPose(0.5f), 0.5f);
  EXPECT_NEAR(character->GetLocation().x, 350.0f, 1e-3f);
  y.first->Busy = 1;
  EXPECT_FLOAT_EQ(y.first->BlendPose(0.5f), 1.0f);
  EXPECT_NEAR(character->GetLocation().x, 350.0f, 1e-3f) << "busy: no walk";
  y.first->Busy = 0;
  // A guest already on the anchor has arrived: no division by a zero duration.
  y.first->ReleaseIfHeld();
  character->SetLocation(y.first->AnchorPoint);
  y.first->AnchorHeldObject(character);
  EXPECT_EQ(y.first->BlendDuration, 0.0f);
  EXPECT_FLOAT_EQ(y.first->BlendPose(0.1f), 1.0f);
  EXPECT_FALSE(std::isnan(character->GetLocation().x));
}

TEST(Checkpoint, OneGuestAtATimeAndAReleaseGivesTheInputBack) {
  CheckYard y;
  GameCharacter* character = PlayerAt(y, Vector3(300, 0, 100));
  auto* other = y.game.test.SpawnAt<GameCharacter>(Vector3(300, 200, 100));
  const size_t inputs = y.game.control->GetInputStack().size();
  y.first->AnchorHeldObject(character);
  EXPECT_LT(y.game.control->GetInputStack().size(), inputs) << "the guest gave up the player's input";
  y.first->AnchorHeldObject(other);
  EXPECT_EQ(y.first->Guest.Get(), character) << "a second use while one is held does nothing";
  y.first->ReleaseIfHeld();
  EXPECT_FALSE(y.first->Guest);
  EXPECT_EQ(y.game.control->GetInputStack().size(), inputs);
  y.first->ReleaseIfHeld();  // nothing held: nothing happens
  // The guest removed meanwhile: the next frame lets it go without touching it.
  y.first->AnchorHeldObject(other);
  other->Destroy();
  y.game.test.Tick(0.1f);
  EXPECT_FALSE(y.first->Guest.GetEvenIfDestroying());
}

TEST(Checkpoint, TheLeaveTestIgnoresAGoneDisabledHurtOrPausedCharacter) {
  CheckYard y;
  GameCharacter* character = PlayerAt(y, Vector3(300, 0, 100));
  EXPECT_TRUE(y.first->IgnoresCharacter(nullptr));
  EXPECT_FALSE(y.first->IgnoresCharacter(character));
  y.first->AnchorHeldObject(character);
  character->Health -= 1.0f;
  EXPECT_TRUE(y.first->IgnoresCharacter(character)) << "hurt since the use";
  character->Health = y.first->GuestHealth;
  character->IsDisabled = true;
  EXPECT_TRUE(y.first->IgnoresCharacter(character));
  character->IsDisabled = false;
  character->PoseLocked = true;
  EXPECT_TRUE(y.first->IgnoresCharacter(character));
  character->PoseLocked = false;
  y.game.test.world().SetPaused(true);
  EXPECT_TRUE(y.first->IgnoresCharacter(character));
  y.game.test.world().SetPaused(false);
  // A guest hurt on the way is let go at the next frame, short of the anchor.
  character->Health -= 10.0f;
  y.game.test.Tick(0.1f);
  EXPECT_FALSE(y.first->Guest);
  EXPECT_EQ(y.first->Finished, 0);
}

TEST(Checkpoint, ACharacterTakenByTheControlRefreshesWhichCheckpointsMayBeUsed) {
  CheckYard y;
  y.game.session->SetOption13(1);
  y.SetCurrent(u"CheckYard", 1);
  PlayerAt(y, Vector3(0, 0, 100));  // the control tells its handlers of the character it takes
  EXPECT_FALSE(y.first->StateComponent->FlagState) << "the active checkpoint cannot be used again";
  EXPECT_TRUE(y.second->StateComponent->FlagState);
  y.first->StateComponent->SetComponentFlagBits(true);
  y.first->OnControlledCharacterChanged(y.first);
  EXPECT_TRUE(y.first->StateComponent->FlagState) << "told of itself: nothing";
  y.SetCurrent(u"CheckYard", 2);
  y.second->StateComponent->SetComponentFlagBits(false);
  y.second->OnCharacterStateChanged(0);
  EXPECT_FALSE(y.second->StateComponent->FlagState) << "active with its flag clear: refreshed, stays off";
  y.game.session->SetOption13(0);
  y.first->StateComponent->SetComponentFlagBits(false);
  y.first->OnCharacterStateChanged(0);
  EXPECT_FALSE(y.first->StateComponent->FlagState) << "option 13 off: the state handler does nothing";
}

}  // namespace

namespace {

// The arrival marks the guest at the checkpoint and blends its display value toward rest; the
// rest done, the guest is let go with its value and mark cleared.
TEST(Checkpoint, TheArrivalMarksTheGuestAndTheReleaseClearsItsValueAndMark) {
  CheckYard y;
  ASSERT_TRUE(y.first);
  GameCharacter* character = PlayerAt(y, Vector3(260, 0, 100));
  y.game.control->SetControlRotation(Rotation(0, 0, 0));
  y.game.test.Tick(0.1f, 3);
  ASSERT_TRUE(y.game.control->UseActorInReach());
  ScriptEventLog& events = GetScriptEventLog(y.first);
  events.Clear();
  bool marked = false;
  for (int frame = 0; frame < 100 && y.first->Guest; ++frame) {
    y.game.test.Tick(0.1f);
    marked = marked || character->AtCheckpoint == 1;
  }
  EXPECT_TRUE(marked) << "marked while it rests at the checkpoint";
  EXPECT_EQ(events.Count(AnchoredGameActor::OnMarkerReached.Name(), y.first), 1);
  EXPECT_EQ(y.first->Finished, 1) << "the rest is done once the value is blended";
  EXPECT_EQ(character->AtCheckpoint, 0);
  EXPECT_EQ(character->CheckpointDisplayValue, 0.0f);
}

// The guest's value is its display value over Pitch, as a magnitude; no division by a Pitch of 0.
TEST(Checkpoint, TheGuestsValueIsItsDisplayValueOverPitch) {
  CheckYard y;
  ASSERT_TRUE(y.first);
  GameCharacter* character = PlayerAt(y, Vector3(260, 0, 100));
  EXPECT_EQ(y.first->GuestValue(), 0.0f) << "no guest";
  y.first->Guest = character;
  struct Case { float value; float pitch; float expected; };
  for (const Case c : {Case{-15.0f, -30.0f, 0.5f}, Case{15.0f, -30.0f, 0.5f}, Case{3.0f, 0.0f, 0.0f}}) {
    character->CheckpointDisplayValue = c.value;
    y.first->Pitch = c.pitch;
    EXPECT_FLOAT_EQ(y.first->GuestValue(), c.expected) << c.value << " / " << c.pitch;
  }
  y.first->Guest = nullptr;
}

}  // namespace
