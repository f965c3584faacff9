#include "game/framework/MediaDisplayWidget.h"
#include "game/framework/RandomLineWidget.h"

#include "runtime/platform/Random.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

using TextPanelsTest = OptionWidgetsTest;

TEST_F(TextPanelsTest, ARandomLineSplitsAtTheSeparatorAndOneLineIsAlwaysPicked) {
  auto* widget = Make<RandomLineWidget>();
  widget->Lines.Add(WideText(u"Left||Right"));
  widget->LineCount = 1;
  PlatformSrand(7);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(widget->PickRandomLine().GetText().View(), u"Left||Right");
    EXPECT_EQ(widget->ChosenLine, 0);
  }
  GetProcessScriptEventLog().Clear();
  EXPECT_TRUE(widget->ShowLine(4).IsEmpty()) << "outside the lines: an empty text";
  EXPECT_EQ(Count("FirstPartEvent", widget), 1) << "both events are raised all the same";
  EXPECT_EQ(Count("SecondPartEvent", widget), 1);
}

TEST_F(TextPanelsTest, MediaPathsStayInsideTheDataFolderAndAPictureOfNoSizeIsNotDividedBy) {
  folder_.Write("textures/Blank.json", R"({"Width": 0, "Height": 0})");
  ClassRecord* cls = Load("MediaTestDisplay", R"({"parent": "MediaDisplayWidget", "children": {
      "name": "MediaImage", "class": "ImageWidget"}})");
  auto* media = MakeOf<MediaDisplayWidget>(cls);
  media->AssetPaths.Add(WideText(u"/Data/../../etc/passwd"));
  media->AssetPaths.Add(WideText(u"/etc/passwd"));
  media->LoadAssets();
  EXPECT_EQ(media->ResolvedObjects.Num(), 0);
  EXPECT_EQ(media->AssetPaths.Num(), 0);

  media->AssetPaths.Add(WideText(u"/Data/textures/Blank"));
  media->LoadAssets();
  ASSERT_EQ(media->ResolvedObjects.Num(), 1);
  ImageWidget* image = media->ImageChild.Get();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->Texture, nullptr);
  EXPECT_EQ(image->GetRenderScale(), (WidgetVector2{1, 1}));
  media->Busy = true;
  media->AssetPaths.Add(WideText(u"/Data/textures/Blank"));
  media->LoadAssets();
  EXPECT_EQ(media->AssetPaths.Num(), 1) << "a busy display ignores new loads";
}

}  // namespace
