// The checkpoints of the shipped check yard against the saved progress track: the stored score,
// the active and the ahead tests, placing a character at the active one, and a checkpoint in a
// level whose name lacks the marker staying inert and hidden.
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
#include "runtime/world/PlacedComponent.h"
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
  EXPECT_FALSE(stray->State->IsVisible());
}

}  // namespace
