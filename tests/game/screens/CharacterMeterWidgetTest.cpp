// The character meter's two fills: clamped, shown by the bars' width and materials and by the
// frames, reset by a show and shown again by a property refresh.
#include "game/screens/CharacterMeterWidget.h"

#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"

#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {
// A linked object that answers the tracking call.
class CountingLinkedObject : public ObjectBase {
  GW_CLASS(CountingLinkedObject, ObjectBase)

 public:
  int calls = 0;
  void Count() { ++calls; }
};
}  // namespace

GW_DESCRIBE_CLASS(CountingLinkedObject, d) { d.Function("CharacterCallB", &CountingLinkedObject::Count); }

namespace {

class CharacterMeterWidgetTest : public OptionWidgetsTest {
 protected:
  CharacterMeterWidget* MakeMeter() {
    ClassRecord* cls = Load("MeterTest", R"({"parent": "CharacterMeterWidget", "children": {
        "name": "Root", "class": "CanvasPanel", "children": [
          {"name": "FirstFillBar", "class": "ImageWidget"}, {"name": "SecondFillBar", "class": "ImageWidget"},
          {"name": "FirstFrame", "class": "ImageWidget"}, {"name": "SecondFrame", "class": "ImageWidget"},
          {"name": "MeterIcon", "class": "ImageLeafWidget"}]}})");
    auto* meter = MakeOf<CharacterMeterWidget>(cls);
    for (const char* name : {"FirstFillBar", "SecondFillBar", "FirstFrame", "SecondFrame"}) {
      auto* material = CreateObject<MaterialVariant>(nullptr, NameValue(name));
      made_.push_back(material);
      Image(meter, name)->SetMaterial(material);
    }
    return meter;
  }
  static ImageWidget* Image(CharacterMeterWidget* meter, const char* name) {
    return CastObject<ImageWidget>(meter->FindChildByName(NameValue(name)));
  }
  static float Scalar(CharacterMeterWidget* meter, const char* child, const char* parameter) {
    return Image(meter, child)->GetMutableMaterial()->GetNamedScalar(NameValue(parameter));
  }
};

TEST_F(CharacterMeterWidgetTest, FillsAreClampedAndShownByBarsFramesAndMaterials) {
  CharacterMeterWidget* meter = MakeMeter();
  struct Case {
    float second, first;
    float storedFirst, storedSecond;
  };
  for (const Case& c : {Case{0.5f, 0.4f, 0.4f, 0.5f}, Case{1.5f, -0.2f, 0.0f, 1.0f}, Case{0.2f, 1.0f, 1.0f, 0.2f}}) {
    meter->SetSecondFill(c.second);
    meter->SetFirstFill(c.first);
    EXPECT_EQ(meter->FirstFill, c.storedFirst);
    EXPECT_EQ(meter->SecondFill, c.storedSecond);
    EXPECT_EQ(Image(meter, "FirstFillBar")->GetRenderScale().X, c.storedFirst);
    EXPECT_EQ(Scalar(meter, "FirstFillBar", "Fill"), c.storedFirst);
    EXPECT_EQ(Scalar(meter, "SecondFillBar", "Fill"), c.storedSecond);
    // Frames: the capped fill (the second one halved); both materials show the second fill.
    EXPECT_FLOAT_EQ(Image(meter, "FirstFrame")->GetRenderScale().X, std::min(c.storedFirst, 0.95f));
    EXPECT_FLOAT_EQ(Image(meter, "SecondFrame")->GetRenderScale().X, std::min(c.storedSecond, 0.95f) * 0.5f);
    EXPECT_EQ(Scalar(meter, "FirstFrame", "Frame"), c.storedSecond);
  }

  meter->Show();
  EXPECT_EQ(meter->FindChildByName(NameValue("MeterIcon"))->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(meter->FirstFill, 1.0f);
  EXPECT_EQ(meter->SecondFill, 0.25f);
  EXPECT_EQ(meter->TuningA, 0.25f);

  // A property refresh shows the stored fills again.
  Image(meter, "FirstFillBar")->SetRenderScale({0.0f, 1.0f});
  meter->BaseHandlerE();
  EXPECT_EQ(Image(meter, "FirstFillBar")->GetRenderScale().X, 1.0f);

  meter->Track(nullptr, 2.0f, 3.0f);  // no character: the values and the icon
  EXPECT_EQ(meter->Tracking, 1);
  EXPECT_EQ(meter->TuningB, 3.0f);
  EXPECT_EQ(meter->FindChildByName(NameValue("MeterIcon"))->GetVisibility(), WidgetVisibility_Visible);

  // A tracked character's linked object gets the call once; one without a link gets none.
  auto* character = CreateObject<GameCharacter>(meter, NameValue("Tracked"));
  auto* linked = CreateObject<CountingLinkedObject>(meter, NameValue("Linked"));
  ASSERT_TRUE(character && linked);
  meter->Track(character, 1.0f, 1.0f);
  EXPECT_EQ(linked->calls, 0);
  character->LinkedObject = linked;
  meter->Track(character, 1.0f, 1.0f);
  EXPECT_EQ(linked->calls, 1);
  EXPECT_EQ(meter->TrackedCharacter.Get(), character);
}

}  // namespace
