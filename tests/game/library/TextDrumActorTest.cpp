// The text drum: each face that turns into the read box shows the next text, once per pass, the
// texts wrapping; a start index outside the list starts over.
#include <gtest/gtest.h>

#include "game/library/TextDrumActor.h"
#include "runtime/world/TextPart.h"
#include "tests/support/TestWorld.h"

namespace {

std::u16string FaceText(TextDrumActor* drum, int32_t face) {
  return std::u16string(drum->DrumFaces[face].Get()->text.GetText().CStr());
}

TEST(TextDrumActor, FacesEnteringTheReadBoxShowTheTextsInTurnAndWrap) {
  TestWorld test;
  auto* drum = test.Spawn<TextDrumActor>();
  drum->DrumTexts = {WideText(u"A"), WideText(u"B"), WideText(u"C")};
  test.BeginPlay();
  test.Tick(0.1f, 5);
  EXPECT_EQ(FaceText(drum, 0), u"A");
  EXPECT_EQ(drum->NextText, 1) << "the face in the box is written once while it stays";
  test.Tick(0.1f, 26);  // three quarter turns: the faces behind the first come round in turn
  EXPECT_EQ(FaceText(drum, 3), u"B");
  EXPECT_EQ(FaceText(drum, 2), u"C");
  EXPECT_EQ(FaceText(drum, 1), u"A") << "wrapped";
  EXPECT_EQ(drum->LastFace.Get(), drum->DrumFaces[1].Get());
}

TEST(TextDrumActor, NoTextsWriteNothingAndAnIndexOutsideTheListStartsOver) {
  TestWorld test;
  auto* drum = test.Spawn<TextDrumActor>();
  test.BeginPlay();
  test.Tick(0.05f, 1);
  EXPECT_EQ(FaceText(drum, 0), u"");
  EXPECT_FALSE(drum->LastFace);
  drum->DrumTexts = {WideText(u"X"), WideText(u"Y")};
  drum->NextText = 7;
  test.Tick(0.05f, 1);  // the first face is still in the box
  EXPECT_EQ(FaceText(drum, 0), u"X");
  EXPECT_EQ(drum->NextText, 1);
}

}  // namespace
