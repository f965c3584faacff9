// The paint canvas: a paint trace on the board's collision stamps the canvas at the face's texture
// coordinate, strokes join their stamps, other shapes take no paint, and drops run and end.
#include "game/state/TunedComponentC.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/framework/GameActorStations.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A board: a mesh part (slot 0 takes the canvas, slot 1 does not) whose collision is a box
// under it at x = 200, its -x face 200 x 200 facing the origin; and a plain wall behind it.
class PaintBoard : public ::testing::Test {
 protected:
  PaintBoard() {
    board = level.Spawn<Actor>(Transform(Vector3(200, 0, 0)));
    mesh = board->CreateComponent<SkeletalMeshComponent>(NameValue("Mesh"));
    board->AssignRootComponent(mesh);
    mesh->RegisterComponent();
    mesh->SetWorldLocation({200, 0, 0});
    paintable = MaterialVariant::CreateMutable(nullptr, board);
    paintable->DeclareNamedTexture(NameValue(TunedComponentC::kCanvasParameter));
    plain = MaterialVariant::CreateMutable(nullptr, board);
    mesh->SetMaterial(0, paintable);
    mesh->SetMaterial(1, plain);
    box = board->CreateComponent<BoxVolume>(NameValue("Collision"));
    box->AttachTo(mesh, AttachmentRules::KeepRelative());
    box->SetBoxExtent({10, 100, 100});
    box->SetCollisionProfileName(NameValue("BlockAll"));
    box->RegisterComponent();
    canvas = board->CreateComponent<TunedComponentC>(NameValue("Canvas"));
    canvas->TogglePeriod = 0.0f;  // drops spawn steadily
    canvas->NoDrops = 1;
    canvas->BrushMaterials.Add(MaterialVariant::CreateMutable(nullptr, board));
    canvas->RegisterComponent();
    wall = level.AddBox({600, 0, 0}, {10, 500, 500});
  }

  // The texel at canvas coordinates is painted (the brush stamps white).
  bool Painted(int x, int y) { return canvas->Canvas->ReadTexel(x, y).A > 0; }

  PhysicsTestLevel level;
  Actor* board = nullptr;
  SkeletalMeshComponent* mesh = nullptr;
  BoxVolume* box = nullptr;
  MutableMaterial* paintable = nullptr;
  MutableMaterial* plain = nullptr;
  TunedComponentC* canvas = nullptr;
  TestBoxActor* wall = nullptr;
};

TEST_F(PaintBoard, TheCanvasGoesToTheSlotsWithItsParameterOnly) {
  level.BeginPlay();
  canvas->CollectPaintableParts();
  ASSERT_TRUE(canvas->Canvas);
  EXPECT_EQ(canvas->Canvas->Width, 512);
  auto* slot0 = CastObject<MaterialVariant>(mesh->GetMaterial(0));
  ASSERT_NE(slot0, paintable);  // an instance of its own
  EXPECT_EQ(slot0->GetSource(), paintable);
  EXPECT_EQ(slot0->GetNamedTexture(NameValue(TunedComponentC::kCanvasParameter)), canvas->Canvas.Get());
  EXPECT_EQ(mesh->GetMaterial(1), plain);
  ASSERT_EQ(canvas->PaintableParts.Num(), 1);
  // Collecting again changes nothing.
  canvas->CollectPaintableParts();
  EXPECT_EQ(mesh->GetMaterial(0), slot0);
  // Brushes are the component's own instances.
  EXPECT_NE(canvas->BrushMaterials[0].Get(), nullptr);
  EXPECT_EQ(canvas->BrushMaterials[0]->GetOwner(), canvas);
}

TEST_F(PaintBoard, ATraceStampsAtTheFacesCoordinateAndAStrokeJoinsItsStamps) {
  level.BeginPlay();
  // y 50, z 50 on the -x face: u 0.75, v 0.25 -> (384, 128).
  canvas->PaintAtTrace({0, 50, 50}, {1000, 50, 50}, true);
  ASSERT_EQ(canvas->PaintPoints.Num(), 1);  // the wall behind is hit too and takes no paint
  EXPECT_NEAR(canvas->PaintPoints[0].X, 384.0f, 0.5f);
  EXPECT_NEAR(canvas->PaintPoints[0].Y, 128.0f, 0.5f);
  level.Tick(0.1f);
  EXPECT_TRUE(Painted(384, 128));
  EXPECT_FALSE(Painted(256, 128));
  EXPECT_TRUE(canvas->PaintPoints.IsEmpty());

  // The same stroke on to y -50: the gap between is filled.
  canvas->PaintAtTrace({0, -50, 50}, {1000, -50, 50}, false);
  level.Tick(0.1f);
  EXPECT_TRUE(Painted(128, 128));
  EXPECT_TRUE(Painted(256, 128));

  // A new stroke does not join: the middle of the second row stays clean.
  canvas->PaintAtTrace({0, 50, -50}, {1000, 50, -50}, true);
  level.Tick(0.1f);
  canvas->PaintAtTrace({0, -50, -50}, {1000, -50, -50}, true);
  level.Tick(0.1f);
  EXPECT_TRUE(Painted(384, 384));
  EXPECT_TRUE(Painted(128, 384));
  EXPECT_FALSE(Painted(256, 384));

  canvas->ClearCanvas();
  EXPECT_FALSE(Painted(384, 128));
}

TEST_F(PaintBoard, WithoutBrushesNothingIsDrawnAndThePointsWait) {
  canvas->BrushMaterials.Empty();
  level.BeginPlay();
  canvas->PaintAtTrace({0, 0, 0}, {1000, 0, 0}, true);
  level.Tick(0.1f);
  EXPECT_EQ(canvas->PaintPoints.Num(), 1);
  EXPECT_FALSE(Painted(256, 256));
}

TEST_F(PaintBoard, DropsStartWhereAllowedRunDownAndEnd) {
  canvas->NoDrops = 0;
  canvas->DropChance = 1000.0f;  // a x chance above any fraction
  level.BeginPlay();
  canvas->PaintAtTrace({0, 0, 50}, {1000, 0, 50}, true);
  level.Tick(0.1f);
  ASSERT_GE(canvas->Drops.Num(), 1);
  const float startY = canvas->Drops[0].Y;
  EXPECT_EQ(canvas->Drops[0].MinimumRatio, 0.4f);
  // They shrink 3 a second: gone well before 10 s, having run down the canvas on the way.
  float lowest = startY;
  for (int i = 0; i < 100 && !canvas->Drops.IsEmpty(); ++i) {
    level.Tick(0.1f);
    for (int32_t d = 0; d < canvas->Drops.Num(); ++d) lowest = std::max(lowest, canvas->Drops[d].Y);
  }
  EXPECT_TRUE(canvas->Drops.IsEmpty());
  EXPECT_GT(lowest, startY);

  // With drops off none start.
  canvas->NoDrops = 1;
  canvas->PaintAtTrace({0, 0, -50}, {1000, 0, -50}, true);
  level.Tick(0.1f);
  EXPECT_TRUE(canvas->Drops.IsEmpty());
}

// The drawing board's reset clears its paint component in the two painting modes only.
TEST(DrawingBoardPaint, AResetClearsTheCanvasInModesOneAndThree) {
  for (const uint8_t mode : {0, 1, 2, 3}) {
    PhysicsTestLevel level;
    auto* board = level.Spawn<DrawingBoardActor>(Transform(Vector3(0, 0, 0)));
    level.BeginPlay();
    ASSERT_NE(board->PaintComponent, nullptr);
    board->PaintComponent->PaintPoints.Add({10.0f, 10.0f});
    board->PaintComponent->Drops.Add({});
    board->Mode = mode;
    board->Reset();
    const bool cleared = mode == 1 || mode == 3;
    EXPECT_EQ(board->PaintComponent->PaintPoints.IsEmpty(), cleared) << int(mode);
    EXPECT_EQ(board->PaintComponent->Drops.IsEmpty(), cleared) << int(mode);
  }
}

}  // namespace
