// The drawing board in use: the cursor keeps to its box or circle, a stroke leaves a first mark
// and then evenly spaced ones up to the cursor, the mark limit ends drawing, the cursor glides
// back, and in the shipped yard a stroke paints the board's canvas and the player before the board
// starts a use of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorStations.h"
#include "game/state/TunedComponentC.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/InputComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Loads the yard map in the constructor body, when the problems member is already built and can
// receive the loader's messages. A test can then require that list to be empty.
class YardLevel : public PhysicsTestLevel {
 public:
  YardLevel() { world().LoadMap(u"ActorYard", &problems); }
  std::vector<std::string> problems;
};

// Sets up a possessed player and one drawing board on any level type. A board that the level
// already holds is used; otherwise one is spawned, so the same helper serves the plain world and
// the yard.
template <class Level>
struct BoardWorld {
  LocalControlWorldIn<Level> w;
  PlayerCharacterMain* player = nullptr;
  DrawingBoardActor* board = nullptr;

  // Possession and the search for the board come before BeginPlay, so play starts with both actors
  // in place. The inner check keeps the first board found.
  BoardWorld() {
    player = w.test.template SpawnAt<PlayerCharacterMain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.test.world().ForEachActor([&](Actor* actor) {
      if (!board) board = CastObject<DrawingBoardActor>(actor);
    });
    if (!board) board = w.test.template SpawnAt<DrawingBoardActor>(Vector3{0.0f, 500.0f, 100.0f});
    w.BeginPlay();
  }
  Vector3 Cursor() const { return board->Cursor->GetWorldLocation(); }
  // Writes the values straight into the board's axis bindings, in place of real input, and sets
  // every other axis to 0. The values stay until the next call.
  void SetAxes(float h, float v) {
    for (InputAxisBinding& each : board->BoardInput->AxisBindings()) {
      const std::string name = each.axis.ToNarrowString();
      each.value = name == DrawingBoardActor::kAxisA ? h : name == DrawingBoardActor::kAxisD ? v : 0.0f;
    }
  }
};

using PlainBoard = BoardWorld<TestWorld>;

TEST(DrawingBoardTest, TheCursorKeepsToItsBoxOrItsCircle) {
  struct Case {
    const char* what;
    uint8_t radiusMode;
    Vector3 start;  // from the board centre
    float h, v;
    Vector3 expected;  // from the board centre
  };
  // The board's surface lies in the Y-Z plane. Positive axis values move the cursor against these
  // two directions, which is why the expected offsets below carry the opposite sign.
  const Vector3 right{0, 1, 0}, up{0, 0, 1};
  const float edge = DrawingBoardActor::kBoardExtent.y;
  // In the first case the cursor is already at -edge, so h = 1 would leave the box and is dropped,
  // while v = 1 still moves it down by 1. In the circle, 50 is cut to the radius of 10, whereas
  // (3, 4) has length 5 and passes unchanged.
  for (const Case c : {
           Case{"box: a step past the edge is dropped on that axis alone", 0, right * -edge, 1.0f, 1.0f,
                right * -edge - up},
           Case{"box: inside, both axes move", 0, Vector3{}, 2.0f, -3.0f, right * -2.0f + up * 3.0f},
           Case{"circle: pushed past the radius ends on it", 1, Vector3{}, 50.0f, 0.0f, right * -10.0f},
           Case{"circle: inside it moves freely", 1, Vector3{}, 3.0f, 4.0f, right * -3.0f - up * 4.0f},
       }) {
    SCOPED_TRACE(c.what);
    PlainBoard b;
    b.board->RadiusMode = c.radiusMode;
    b.board->CursorRadius = 10.0f;
    b.board->BeginUse();
    ASSERT_EQ(b.board->Active, 1);
    const Vector3 centre = b.board->BoardCentre();
    EXPECT_LT(Vector3::Distance(b.Cursor(), centre), 1e-3f) << "a use starts at the centre";
    // Must follow BeginUse, which puts the cursor at the centre and would undo an earlier
    // placement.
    b.board->PlaceCursorAt(centre + c.start);
    b.SetAxes(c.h, c.v);
    // The expected moves equal the full axis values although the step is 0.1, so the axes are not
    // scaled by the tick's time.
    b.board->Tick(0.1f);
    EXPECT_LT(Vector3::Distance(b.Cursor(), centre + c.expected), 1e-3f);
    EXPECT_EQ(b.player->BoardCursorMode, 2);
  }
}

TEST(DrawingBoardTest, AStrokeStartsWithOneMarkAndFillsFastMovesEvenlyUpToTheLimit) {
  PlainBoard b;
  DrawingBoardActor& board = *b.board;
  board.Mode = 2;
  auto* first = MaterialVariant::CreateMutable(nullptr, &board);
  auto* second = MaterialVariant::CreateMutable(nullptr, &board);
  // With two kinds, marks that continue a stroke can only take the second one, since the first is
  // kept out of their choice. That makes the check on the kind below exact.
  board.MarkKinds.Add(first);
  board.MarkKinds.Add(second);
  board.RadiusMode = 0;
  board.PressDraw();
  EXPECT_EQ(board.Drawing, 0) << "no press before the use begins";
  board.BeginUse();
  board.PressDraw();
  ASSERT_EQ(board.Drawing, 1);
  const Vector3 centre = board.BoardCentre(), right{0, 1, 0};
  board.Tick(0.1f);
  ASSERT_EQ(board.Marks.Num(), 1);
  // The first mark goes where the cursor is, and the mode reported to the player changes from 2 to
  // 3 while drawing.
  EXPECT_EQ(board.Marks[0]->GetWorldLocation(), centre);
  EXPECT_EQ(b.player->BoardCursorMode, 3);

  board.PlaceCursorAt(centre + right);  // within half a mark (1.25)
  board.Tick(0.1f);
  EXPECT_EQ(board.Marks.Num(), 1);

  board.PlaceCursorAt(centre + right * 10.0f);  // 10 / 1.25 x 2 + 0.5 = 16.5 -> 16, halved: 8
  board.Tick(0.1f);
  // One first mark and eight new ones. They divide the distance of 10 into steps of 1.25, the last
  // landing on the cursor.
  ASSERT_EQ(board.Marks.Num(), 9);
  for (int32_t i = 1; i < 9; ++i) {
    EXPECT_LT(Vector3::Distance(board.Marks[i]->GetWorldLocation(), centre + right * (1.25f * i)), 1e-3f) << i;
    EXPECT_EQ(board.Marks[i]->kind.Get(), second) << "a continuing stroke never takes the first kind";
  }
  EXPECT_EQ(board.LastMark.Get(), board.Marks[8].Get());

  // Equal to the number of marks present, so there is no room left and the next tick has to stop
  // the stroke without adding any.
  board.MarkLimit = 9;
  board.PlaceCursorAt(centre + right * 20.0f);
  board.Tick(0.1f);
  EXPECT_EQ(board.Drawing, 0) << "the limit ends drawing";
  EXPECT_EQ(board.Marks.Num(), 9);
  board.PressDraw();
  EXPECT_EQ(board.Drawing, 0) << "and a new press finds no room";

  board.MarkLimit = 100;
  // The last mark is at 10, so the cursor is only 0.5 away from it, below the 1.25 a mark needs.
  board.PlaceCursorAt(centre + right * 10.5f);
  board.PressDraw();
  board.Tick(0.1f);
  EXPECT_EQ(board.Marks.Num(), 9) << "a new stroke too near the last mark waits";
  board.PlaceCursorAt(centre + right * 20.0f);
  board.Tick(0.1f);
  // From the last mark at 10 to the cursor at 20 is the same distance as before and adds eight
  // again, 9 + 8 = 17.
  EXPECT_EQ(board.Marks.Num(), 17) << "having waited while drawing, it goes on from the last mark";
  board.ReleaseDraw();
  // This tick lets the board take in the release before the next press, so that the press counts
  // as a new stroke.
  board.Tick(0.1f);
  board.PlaceCursorAt(centre + right * 30.0f);
  board.PressDraw();
  board.Tick(0.1f);
  // The cursor is again 10 from the last mark, but a new stroke does not fill the gap: 17 + 1 =
  // 18.
  EXPECT_EQ(board.Marks.Num(), 18) << "a released stroke starts again with one mark";
  // It reads 0 while this stroke runs although an earlier one was released, so it is not a running
  // count of strokes. The tick after the release sets it to 1.
  EXPECT_EQ(board.StrokeEnded, 0);
  board.ReleaseDraw();
  board.Tick(0.1f);
  EXPECT_EQ(board.StrokeEnded, 1);
}

TEST(DrawingBoardTest, TheCursorGlidesBackLinearlyAndTheStartDelayBeginsTheUse) {
  PlainBoard b;
  DrawingBoardActor& board = *b.board;
  board.StartDelay = 0.5f;
  // The first tick leaves 0.2 of the delay and the second goes past it, so the use begins by
  // itself without a call to BeginUse.
  board.Tick(0.3f);
  EXPECT_EQ(board.Active, 0);
  board.Tick(0.3f);
  ASSERT_EQ(board.Active, 1);
  const std::vector<InputComponent*> stack = b.w.control->GetInputStack();
  EXPECT_NE(std::find(stack.begin(), stack.end(), board.BoardInput), stack.end()) << "the board takes the input";
  const Vector3 centre = board.BoardCentre(), away = centre + Vector3{0, 40, 0};
  board.ReturnPoint = away;
  board.ReturnTimer = 1.0f;
  // The axes are held over during the glide; the exact positions below show that they do not move
  // the cursor meanwhile.
  b.SetAxes(5.0f, 5.0f);
  board.PressDraw();
  EXPECT_EQ(board.Drawing, 0) << "no drawing while gliding";
  // The position is taken from the timer before the tick's time is subtracted. The first tick
  // therefore shows the full 40 from the centre, followed by 30, 20 and 10.
  for (const float fraction : {1.0f, 0.75f, 0.5f, 0.25f}) {
    board.Tick(0.25f);
    EXPECT_LT(Vector3::Distance(b.Cursor(), centre + (away - centre) * fraction), 1e-3f) << fraction;
    EXPECT_EQ(b.player->BoardCursorMode, 2);
  }
}

TEST(DrawingBoardTest, AStrokeOnTheYardsBoardPaintsItsCanvas) {
  BoardWorld<YardLevel> b;
  EXPECT_TRUE(b.w.test.problems.empty());
  DrawingBoardActor& board = *b.board;
  ASSERT_EQ(board.GetName().ToNarrowString(), "Board");
  ASSERT_EQ(board.Mode, 1);
  board.BeginUse();
  board.PressDraw();
  ASSERT_EQ(board.Drawing, 1);
  const Vector3 centre = board.BoardCentre();
  // A slanted line of 21 points from (-40, -20) to (40, 20) about the centre, which it crosses at
  // i = 10. The whole world is ticked here, so painting runs as it would in play.
  for (int i = 0; i <= 20; ++i) {
    board.PlaceCursorAt(centre + Vector3{0.0f, 4.0f * i - 40.0f, 2.0f * i - 20.0f});
    b.w.test.Tick(0.05f);
  }
  board.ReleaseDraw();
  b.w.test.Tick(0.05f);
  RenderTarget* canvas = board.PaintComponent->Canvas.Get();
  ASSERT_NE(canvas, nullptr);
  int painted = 0;
  // Counts the texels whose alpha is above 0. The corner is checked separately, as a canvas filled
  // all over would pass the count as well.
  for (int y = 0; y < board.PaintComponent->CanvasSize; ++y)
    for (int x = 0; x < board.PaintComponent->CanvasSize; ++x) painted += canvas->ReadTexel(x, y).A > 0;
  EXPECT_GT(painted, 0);
  EXPECT_EQ(canvas->ReadTexel(0, 0).A, 0) << "the corner is left unpainted";
  // Writes the canvas to the path given in the environment variable, for looking at the result by
  // eye. Without the variable nothing is written, and the test's outcome does not depend on it.
  if (const char* capture = std::getenv("GW_BOARD_CAPTURE")) canvas->WriteImage(capture);
}

// The player's use of the yard's board: within its reach, facing it, the player can activate it,
// and the use begins once the use's start delay has run out; from further away the board is not
// usable. A further activation while in use starts nothing again.
TEST(DrawingBoardTest, ThePlayerBeforeTheYardsBoardUsesItAndTheUseBeginsAfterItsDelay) {
  struct Case {
    float distance;
    bool usable;
  };
  for (const Case c : {Case{400.0f, false}, Case{150.0f, true}}) {
    BoardWorld<YardLevel> b;
    DrawingBoardActor& board = *b.board;
    // The player is put on the -X side of the board, and the default rotation faces +X, towards
    // it. The control's rotation is set as well so that view and body agree.
    b.player->SetLocation(board.GetLocation() - Vector3{c.distance, 0.0f, 0.0f});
    b.player->SetRotation(Rotation{});
    b.w.control->SetControlRotation(Rotation{});
    // Some ticks let the state component work out from distance and facing whether the board is
    // usable.
    for (int i = 0; i < 5; ++i) b.w.test.Tick(0.1f);
    ActorStateComponent* component = board.GetStateComponent();
    ASSERT_EQ(component->UsableState, c.usable) << c.distance;
    component->Activate();  // what the player's use input asks of the current component
    if (!c.usable) {
      EXPECT_LE(board.StartDelay, 0.0f) << "out of reach: no use pending";
      continue;
    }
    // Activating only starts the countdown with the board's own delay; the use begins in a later
    // tick.
    EXPECT_FLOAT_EQ(board.StartDelay, board.UseStartDelay);
    EXPECT_EQ(board.Active, 0) << "not before the delay has run out";
    // Another 0.4 seconds are enough for the yard board's delay to run out.
    for (int i = 0; i < 4; ++i) b.w.test.Tick(0.1f);
    ASSERT_EQ(board.Active, 1);
    const std::vector<InputComponent*> stack = b.w.control->GetInputStack();
    EXPECT_NE(std::find(stack.begin(), stack.end(), board.BoardInput), stack.end()) << "the board takes the input";
    // Called directly while the board is active. The delay must not be set again, or the use would
    // begin a second time.
    board.FinishActivation();
    EXPECT_LE(board.StartDelay, 0.0f) << "no second start while in use";
  }
}

}  // namespace
