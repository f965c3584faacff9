/*
 * Checks widgets that turn plain strings into something shown: a random line with two parts,
 * results lines with markers, popup lines made of text and icon runs, and a media display fed with
 * asset paths. The media tests write small JSON assets into the fixture's folder, queue their
 * paths and call LoadAssets, which empties the queue and puts what it found on the image child.
 * Widget classes are described in JSON too, each under a name of its own, and have to be loaded
 * before a widget is made from them.
 */
#include "game/framework/MediaDisplayWidget.h"
#include "game/framework/RandomLineWidget.h"

#include "runtime/platform/Random.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"
#include "tests/support/ScopedRandomSeeds.h"

namespace {

using TextPanelsTest = OptionWidgetsTest;

TEST_F(TextPanelsTest, ARandomLineSplitsAtTheSeparatorAndOneLineIsAlwaysPicked) {
  auto* widget = Make<RandomLineWidget>();
  widget->Lines.Add(WideText(u"Left||Right"));
  widget->LineCount = 1;
  const ScopedRandomSeeds seeds;
  // With a single line index 0 is the only valid pick, whatever the generator yields; five rounds
  // give a range that reaches too far a chance to show itself.
  PlatformSrand(7);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(widget->PickRandomLine().GetText().View(), u"Left||Right");
    EXPECT_EQ(widget->ChosenLine, 0);
  }
  // Cleared so that the counts below come from ShowLine alone and not from the five picks.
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
  // The first path begins in the data folder but climbs out of it, the second never was in it.
  // Both are refused and also leave the queue, so a later load does not try them again.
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
  // Fitting the image to a width and height of 0 would divide by zero; the scale has to stay at 1
  // while the texture is still set.
  EXPECT_EQ(image->GetRenderScale(), (WidgetVector2{1, 1}));
  media->Busy = true;
  // The path stays queued while the display is busy. A count of 1 also shows that the load before
  // had used up its own path.
  media->AssetPaths.Add(WideText(u"/Data/textures/Blank"));
  media->LoadAssets();
  EXPECT_EQ(media->AssetPaths.Num(), 1) << "a busy display ignores new loads";
}

}  // namespace

#include "game/framework/PopupTextPanel.h"
#include "game/framework/ResultsTextPanel.h"
#include "runtime/ui/Panel.h"

namespace {

using PanelsTest = OptionWidgetsTest;

TEST_F(PanelsTest, ARepeatedResultsLineSupersedesTheFirstAndMarkersChooseColourAndEcho) {
  auto* panel = Make<ResultsTextPanel>();
  panel->AddLine(u"Score 10", {100, 100}, 20);
  // The same text at another position: lines are matched by their text, and the older one is
  // marked but stays in the array.
  panel->AddLine(u"Score 10", {100, 140}, 20);
  ASSERT_EQ(panel->Lines.Num(), 2);
  EXPECT_TRUE(panel->Lines[0].Superseded);
  EXPECT_FALSE(panel->Lines[1].Superseded);
  // Half the size comes off each axis: 100 - 10 = 90 and 140 - 10 = 130.
  EXPECT_EQ(panel->Lines[1].DrawRecord.Position, (WidgetVector2{90, 130})) << "centred on its position by its size";

  panel->AddLine(u"[big] Record!", {200, 200}, 10);
  ASSERT_EQ(panel->Lines.Num(), 4) << "the highlight adds its echo line first";
  EXPECT_EQ(panel->Lines[2].DrawRecord.Size, 20.0f);
  // With p = 200 and s = 10 the echo is centred on (210, 195) and is 20 in size, so 10 comes off
  // each axis and leaves (200, 185).
  EXPECT_EQ(panel->Lines[2].DrawRecord.Position, (WidgetVector2{200, 185})) << "(p.x + s, p.y - s/2), centred by 2s";
  EXPECT_EQ(panel->Lines[3].DrawRecord.Colour, ResultsTextPanel::kHighlightColour);
  panel->AddLine(u"[big][2U] up", {0, 0}, 10);
  EXPECT_EQ(panel->Lines[4].DrawRecord.Position, (WidgetVector2{-10, -30})) << "two up, marker found in any case";
  panel->AddLine(u"a [LOST] life", {0, 0}, 10);
  EXPECT_EQ(panel->Lines.Last().DrawRecord.Colour, ResultsTextPanel::kThirdColour);
  panel->AddLine(u"a [BONUS]", {0, 0}, 10);
  EXPECT_EQ(panel->Lines.Last().DrawRecord.Colour, ResultsTextPanel::kDefaultColour) << "the second marker keeps its case";
  // Entry 0 is the left edge, set by the line at x = -10; entry 3 is the bottom, where the echo at
  // y = 185 with size 20 gives 205.
  EXPECT_EQ(panel->Bounds[0], -10.0f);
  EXPECT_EQ(panel->Bounds[3], 205.0f) << "the bounds hold every line and its size (the first echo ends lowest)";
}

TEST_F(PanelsTest, PopupLinesBecomeRowsOfTextAndIconRuns) {
  // The test's own class is loaded first, before the data directory is changed to the shipped one.
  ClassRecord* cls = Load("PopupPanelTest", R"({"parent": "PopupTextPanel", "children": {
      "name": "RowPanel", "class": "StackPanel"}})");
  auto* panel = MakeOf<PopupTextPanel>(cls);
  // The icon table and the row are the shipped classes: a class loads once for the whole run, so
  // copies of them in the test's folder would not be read once any other test had loaded them.
  SetDataDirectory(std::filesystem::path(GW_SOURCE_DIR) / "data");
  DynamicArray<WideText> lines;
  lines.Add(WideText(u"plain line"));
  // Bars part the tokens, an "ico:" prefix asks the table for an icon, and a caret splits a text
  // token again: Got, ico:marker, an empty token and a^b become four runs.
  lines.Add(WideText(u"Got|ico:marker||a^b"));
  panel->SetLines(lines);
  EXPECT_EQ(panel->LineCount, 2);
  Panel* rows = panel->GetRowPanel();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->GetChildCount(), 2);
  auto* first = CastObject<PopupTextRow>(rows->GetChildAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ModeByte, 2);
  ASSERT_EQ(first->GetRunsPanel()->GetChildCount(), 1) << "a line without separators is one run";
  // A text run is given two trailing spaces, which the comparison has to include.
  EXPECT_EQ(CastObject<TextWidget>(first->GetRunsPanel()->GetChildAt(0))->GetText().GetText().View(), u"plain line  ");
  Panel* second = CastObject<PopupTextRow>(rows->GetChildAt(1))->GetRunsPanel();
  ASSERT_EQ(second->GetChildCount(), 4) << "Got, the icon, a, b: the empty token is dropped";
  auto* icon = CastObject<ImageLeafWidget>(second->GetChildAt(1));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->Texture, nullptr);
  EXPECT_EQ(icon->Texture->GetName(), NameValue("PlayerMarker")) << "the shipped table's marker icon";
}

TEST_F(PanelsTest, AMediaSourceIsKeptAndRaisedAndShownOnTheMaterial) {
  folder_.Write("media/Film.json", R"({"Duration": 3})");
  folder_.Write("materials/Screen.json", R"({"Scalars": {"Opacity": 1}})");
  ClassRecord* cls = Load("MediaSourceDisplay", R"({"parent": "MediaDisplayWidget", "children": {
      "name": "MediaImage", "class": "ImageWidget"}})");
  auto* media = MakeOf<MediaDisplayWidget>(cls);
  // This path would end at an existing file within the data folder, yet it is refused: a step
  // upwards is enough, wherever the path leads.
  media->AssetPaths.Add(WideText(u"/Data/media/../media/Film"));
  media->LoadAssets();
  EXPECT_EQ(media->ResolvedObjects.Num(), 0) << "a media path obeys the path rules too";
  media->AssetPaths.Add(WideText(u"/Data/media/Film"));
  // Both assets go through one load, so the material is there to show the media source.
  media->AssetPaths.Add(WideText(u"/Data/materials/Screen"));
  media->LoadAssets();
  EXPECT_NE(media->MediaSource.Get(), nullptr);
  EXPECT_EQ(media->DisplayMode, 2);
  EXPECT_NE(media->ImageChild.Get()->Material, nullptr);
  // One event over both loads: the refused path raised none, and the material adds none of its
  // own.
  EXPECT_EQ(Count("MediaSourceEvent", media), 1);
}

}  // namespace

namespace {

TEST_F(PanelsTest, AMaterialAloneFillsItsSpaceAndEveryLoadFadesTheOverlayIn) {
  folder_.Write("materials/Plain.json", R"({"Scalars": {"Opacity": 1}})");
  // The slot's alignments and the overlay's visibility are written out, so the checks after the
  // load do not rest on class defaults.
  ClassRecord* cls = Load("MediaMaterialDisplay", R"({"parent": "MediaDisplayWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "MediaImage", "class": "ImageWidget", "slot": {"HorizontalAlignment": 1, "VerticalAlignment": 1}},
        {"name": "LoadingOverlay", "class": "ImageLeafWidget", "defaults": {"Visibility": 1}},
        {"name": "MediaStatus", "class": "TextWidget"}]}})");
  auto* media = MakeOf<MediaDisplayWidget>(cls);
  media->AssetPaths.Add(WideText(u"/Data/materials/Plain"));
  // Set before the load, which is the call that brings up the status text along with the overlay.
  media->ShowStatus = true;
  media->LoadAssets();
  ImageWidget* image = media->ImageChild.Get();
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->Material, nullptr);
  EXPECT_EQ(image->GetSlot()->HorizontalAlignment, WidgetAlignment_Fill);
  EXPECT_EQ(image->GetSlot()->VerticalAlignment, WidgetAlignment_Fill);
  EXPECT_EQ(media->LoadingOverlay.Get()->GetVisibility(), WidgetVisibility_HitTestInvisible);
  EXPECT_EQ(media->GetStatusChild()->GetVisibility(), WidgetVisibility_HitTestInvisible);
}

}  // namespace
