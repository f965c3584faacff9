// The display figure: the rows it unlocks and starts at, row selection and application, poses
// one after the other, idles while nothing plays, and the decaying spin.
#include "game/state/TwoPartActorD.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/TestWorld.h"

namespace {

// Records each row index that reaches ApplyEntry and then lets the base class do the work, so
// tests can tell a selection that was applied from one that was ignored. BeginPlay applies the
// start row, SelectEntry filters later requests before they reach ApplyEntry, and calling
// ApplyEntry directly skips that filter. The animation tests use short clips made in memory and
// move time on by ticks, because poses, idles and spin advance with the world. Rows and animations
// are filled in before BeginPlay.
class CountingFigure : public TwoPartActorD {
  GW_CLASS(CountingFigure, TwoPartActorD)

 public:
  std::vector<int32_t> applied;
  void ApplyEntry(int32_t index) override {
    applied.push_back(index);
    TwoPartActorD::ApplyEntry(index);
  }
};

}  // namespace

GW_DESCRIBE_CLASS(CountingFigure, d) { (void)d; }

namespace {

constexpr const char16_t* kBodyPath = u"/Data/meshes/CharacterBody.CharacterBody";

// Only the duration is set, which is enough to test when a clip starts and ends without loading an
// animation.
AnimationAsset* Clip(float seconds) {
  auto* clip = CreateObject<AnimationAsset>(GetTemporaryPackage());
  clip->duration = seconds;
  return clip;
}

TEST(TwoPartActorDTest, TheUnlockListChoosesTheStartRow) {
  struct Case {
    std::vector<int32_t> unlocks;
    int32_t start;
    std::vector<uint8_t> unlocked;
  };
  const Case cases[] = {
      {{}, 0, {1, 0, 0}},
      {{0, 2}, 0, {1, 0, 1}},  // a first value 0 starts at row 0 whatever follows
      {{2, 1}, 2, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    DynamicArray<FigureRow> rows;
    for (int32_t i = 0; i < 3; ++i) {
      FigureRow row;
      row.Index = i;
      rows.Add(row);
    }
    DynamicArray<int32_t> unlocks;
    for (int32_t v : c.unlocks) unlocks.Add(v);
    // One call does both jobs: it marks the rows as unlocked in place and returns the start row.
    EXPECT_EQ(TwoPartActorD::UnlockRowsAndChooseStart(rows, unlocks), c.start);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i].Unlocked, c.unlocked[i]) << "row " << i;
  }
}

TEST(TwoPartActorDTest, SelectionAppliesARowOnceAndIgnoresOutOfRange) {
  TestWorld test;
  auto* empty = test.Spawn<CountingFigure>();
  auto* figure = test.Spawn<CountingFigure>();
  figure->Rows.Add(FigureRow());
  figure->Rows.Add(FigureRow());
  test.BeginPlay();
  EXPECT_TRUE(empty->applied.empty());
  // With no rows BeginPlay applies nothing, and -1 stands for no selection.
  EXPECT_EQ(empty->SelectedRow, -1);
  EXPECT_EQ(figure->applied, std::vector<int32_t>{0});
  EXPECT_FALSE(figure->Rows[0].Label.GetText().IsEmpty());
  // Row 0 is already selected from BeginPlay, so this must not apply it again. With two rows, 2 is
  // the first index past the end, and only the last call below gets through.
  figure->SelectEntry(0);
  figure->SelectEntry(2);
  figure->SelectEntry(-1);
  figure->SelectEntry(1);
  EXPECT_EQ(figure->applied, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(figure->SelectedRow, 1);
}

TEST(TwoPartActorDTest, ApplyingARowTwiceLeavesOneSetOfParts) {
  TestWorld test;
  auto* figure = test.Spawn<TwoPartActorD>();
  FigureRow row;
  row.ExtraMeshes.Add(WideText(kBodyPath));
  // An empty path still gets its own part, which is why two extra parts are expected below.
  row.ExtraMeshes.Add(WideText());
  row.Materials.Add(WideText(u"/Data/materials/GroundMark.GroundMark"));
  row.Materials.Add(WideText(u"/Data/materials/NoSuchMaterial.NoSuchMaterial"));
  FigureAttachment hat;
  hat.Socket = NameValue("ViewPoint");
  hat.Location = Vector3(0.0f, 0.0f, 10.0f);
  hat.Materials.Add(WideText(u"/Data/materials/GroundMark.GroundMark"));
  row.Attachments.Add(hat);
  figure->Rows.Add(row);
  test.BeginPlay();
  // The row's materials slot by slot (a path that loads nothing leaves its slot empty), the
  // attachment's on its part, and the far distances.
  ASSERT_EQ(figure->Figure->GetMaterialCount(), 2);
  EXPECT_NE(figure->Figure->GetMaterial(0), nullptr);
  EXPECT_EQ(figure->Figure->GetMaterial(1), nullptr);
  EXPECT_FLOAT_EQ(figure->Figure->farDistance, TwoPartActorD::kFigureFarDistance);
  ASSERT_EQ(figure->ExtraParts.Num(), 2);
  EXPECT_FLOAT_EQ(figure->ExtraParts[0]->farDistance, TwoPartActorD::kExtraPartFarDistance);
  ASSERT_EQ(figure->AttachedParts.Num(), 1);
  EXPECT_NE(figure->AttachedParts[0]->GetMaterial(0), nullptr);
  // Counted after the first application as the baseline: parts of the old row that stayed on the
  // actor would raise this number even if the arrays looked right.
  const size_t components = figure->GetComponents().size();
  EXPECT_EQ(figure->ExtraParts.Num(), 2);
  EXPECT_EQ(figure->AttachedParts.Num(), 1);
  // Called directly because SelectEntry would ignore the row that is already selected.
  figure->ApplyEntry(0);
  test.Tick(0.1f);
  EXPECT_EQ(figure->ExtraParts.Num(), 2);
  EXPECT_EQ(figure->AttachedParts.Num(), 1);
  EXPECT_EQ(figure->GetComponents().size(), components);
  // The offset is set afresh rather than added to, so a second application leaves it at 10, not
  // 20.
  EXPECT_FLOAT_EQ(figure->AttachedParts[0]->GetRelativeLocation().z, 10.0f);
}

TEST(TwoPartActorDTest, APoseBlocksTheNextUntilItEndsAndThePosesWrap) {
  TestWorld test;
  auto* figure = test.Spawn<TwoPartActorD>();
  FigureRow row;
  // The mesh gives the figure an animation instance to play poses on, which the test requires
  // before going on.
  row.Mesh = WideText(kBodyPath);
  figure->Rows.Add(row);
  // The path is empty and the clip is filled in directly, so the pose can play without an asset to
  // load.
  for (int i = 0; i < 2; ++i) figure->PoseAnimations.Add(FigureAnimationRecord{WideText(), 0, WeakObjectPtr<AnimationAsset>(Clip(0.5f))});
  test.BeginPlay();
  ASSERT_NE(figure->GetAnimationInstance(), nullptr);
  figure->NextPose();
  EXPECT_EQ(figure->CurrentPose, 0);
  EXPECT_TRUE(figure->IsPoseBusy(true));
  figure->NextPose();  // still playing
  EXPECT_EQ(figure->CurrentPose, 0);
  // Eight ticks are 0.8 seconds, longer than the 0.5 second clip, so the pose has ended and the
  // next request is taken.
  test.Tick(0.1f, 8);
  EXPECT_FALSE(figure->IsPoseBusy(true));
  figure->NextPose();
  EXPECT_EQ(figure->CurrentPose, 1);
  test.Tick(0.1f, 8);
  // Pose 1 is the last of two, so the next one wraps round to 0.
  figure->NextPose();
  EXPECT_EQ(figure->CurrentPose, 0);
}

TEST(TwoPartActorDTest, ASpinOfOneHundredFallsBelowOneAfter152Frames) {
  TestWorld test;
  auto* figure = test.Spawn<TwoPartActorD>();
  test.BeginPlay();
  figure->SpinSpeed = 100.0f;
  // For a constant factor per frame, 151 frames must keep at least a hundredth of the speed and
  // 152 must not, which puts it near 0.97: 100 x 0.97^151 is about 1.006, and one frame more gives
  // about 0.976.
  test.Tick(1.0f / 60.0f, 151);
  EXPECT_GE(figure->SpinSpeed, 1.0f);
  test.Tick(1.0f / 60.0f, 1);
  EXPECT_LT(figure->SpinSpeed, 1.0f);
  EXPECT_NE(figure->GetRotation().yaw, 0.0f);
}

TEST(TwoPartActorDTest, WithOneIdleTheFigureReplaysItWhileNothingElsePlays) {
  TestWorld test;
  auto* figure = test.Spawn<TwoPartActorD>();
  FigureRow row;
  row.Mesh = WideText(kBodyPath);
  figure->Rows.Add(row);
  figure->IdleAnimations.Add(FigureAnimationRecord{WideText(), 0, WeakObjectPtr<AnimationAsset>(Clip(0.5f))});
  test.BeginPlay();
  // Twenty checks, one every 2 s: with a chance of one half some pass (the fixed seed aside).
  test.Tick(0.1f, 420);
  // If each check passes with a chance of one half, twenty failures in a row come about once in a
  // million runs. No pose is requested, so none holds the idle back.
  EXPECT_EQ(figure->CurrentIdle, 0);
}

}  // namespace
