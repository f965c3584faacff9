/*
 * Checks the smaller widgets around the category screens one at a time, each built bare and given
 * just the children, classes or numbers its test needs. The tests mostly set fields directly, call
 * one method and read the outcome back from the same widget or its children. Widgets that a test
 * gets by other means than Make are added to made_, the list the fixture keeps of what was
 * created. Several tests call the same method repeatedly, because the result depends on the state
 * left by the call before.
 */
#include "game/screens/CategoryScreens.h"
#include "game/screens/MapWidgets.h"
#include "game/screens/TuningDisplayWidget.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using CategoryScreensTest = UiTest;

TEST_F(CategoryScreensTest, EachPresetStoresItsCategoryOverTheBaseDefaults) {
  const char* names[] = {"CategoryScreenZero", "CategoryScreenOne", "CategoryScreenTwo", "CategoryScreenThree",
                         "CategoryScreenFour", "CategoryScreenFive", "CategoryScreenSix"};
  for (int i = 0; i < 7; ++i) {
    // Looking the class up by name also proves that each preset is registered under the name
    // listed above.
    ClassRecord* cls = FindWidgetClassByName(names[i]);
    ASSERT_NE(cls, nullptr) << names[i];
    auto* screen = CastObject<CategoryScreenBase>(CreateWidgetOfClass(cls, 0, nullptr, nullptr));
    // Recorded before the null check, because a failed assertion leaves the test at once.
    made_.push_back(screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Category, i) << names[i];
    EXPECT_EQ(screen->ModeByte, 0);
    EXPECT_EQ(screen->ModeFlag, 1);
    EXPECT_EQ(screen->SpareFlag, 1);
  }
  EXPECT_EQ(Make<MenuWidgetIntermediate>()->AddToScreenFlag, 1) << "its show puts it on the screen";
  EXPECT_EQ(Make<ChildClassMenu>()->EntryWidgetClass, nullptr);
}

// Creation depends on the class alone: with none, or with one that is no companion, the result is
// null and a later call can still succeed. After that the first companion is returned again.
TEST_F(CategoryScreensTest, TheCompanionIsMadeOnceFromACompanionClassOnly) {
  auto* screen = Make<CategoryScreenSix>();
  EXPECT_EQ(screen->GetOrCreateCompanionWidget(), nullptr) << "no class";
  screen->CompanionClass = TextWidget::StaticClass();
  EXPECT_EQ(screen->GetOrCreateCompanionWidget(), nullptr) << "no companion class";
  screen->CompanionClass = CompanionWidget::StaticClass();
  CompanionWidget* companion = screen->GetOrCreateCompanionWidget();
  ASSERT_NE(companion, nullptr);
  made_.push_back(companion);
  EXPECT_EQ(companion->ParentWidget.Get(), screen);
  EXPECT_EQ(screen->GetOrCreateCompanionWidget(), companion);
}

TEST_F(CategoryScreensTest, FillingTheChildClassMenuPutsOneEntryPerRecordInTheInnerPanel) {
  auto* menu = Make<ChildClassMenu>();
  auto* child = CreateObject<UserWidget>(menu, NameValue("Child"));
  auto* panel = CreateObject<CanvasPanel>(child, NameValue("Inner"));
  child->SetRootWidget(panel);
  // A leftover child, to show that filling replaces the panel's content: with it kept, the count
  // below would be 4 instead of 3.
  panel->AddChild(CreateObject<TextWidget>(child, NameValue("Old")));
  menu->ChildWidget = child;
  DynamicArray<DynamicArray<EntryTextData>> lists;
  // Lists of unequal length, one record and then two, show that the nested lists are flattened in
  // order into "abc".
  for (const char16_t* texts : {u"a", u"bc"}) {
    DynamicArray<EntryTextData> list;
    // Walks the text up to its terminating zero, making one record per character.
    for (const char16_t* c = texts; *c; ++c) {
      EntryTextData record;
      record.Text = WideText(std::u16string(1, *c));
      list.Add(record);
    }
    lists.Add(list);
  }
  menu->FillEntries(lists);
  ASSERT_NE(menu->EntryWidgetClass, nullptr) << "the shipped entry class is loaded on first use";
  ASSERT_EQ(panel->GetChildCount(), 3) << "the old child went";
  std::string shown;
  for (int32_t i = 0; i < 3; ++i) {
    auto* entry = CastObject<EntryTextWidget>(panel->GetChildAt(i));
    ASSERT_NE(entry, nullptr);
    shown += entry->Entry.Text.ToUtf8();
  }
  EXPECT_EQ(shown, "abc");
}

TEST_F(CategoryScreensTest, TheImageScalarIsReadFromTheImageChildsMaterial) {
  auto* widget = Make<TexturedImageWidget>();
  // Without a root widget there is no image to find, and the result is 0 instead of a failure.
  EXPECT_EQ(widget->GetImageScalar(), 0.0f) << "no image child";
  auto* panel = CreateObject<CanvasPanel>(widget, NameValue("Root"));
  widget->SetRootWidget(panel);
  // The image is found by this name, so another name would leave the scalar at 0.
  auto* image = CreateObject<ImageWidget>(widget, NameValue(TexturedImageWidget::kImageName));
  panel->AddChild(image);
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("ScalarMaterial"));
  made_.push_back(material);
  material->SetNamedScalar(NameValue("Scalar"), 0.75f);
  image->SetMaterial(material);
  EXPECT_EQ(widget->GetImageScalar(), 0.75f);
  // Changes the material the image really uses, so the second reading shows that the scalar is
  // read afresh on each call and not remembered from the first.
  image->GetMutableMaterial()->SetNamedScalar(NameValue("Scalar"), 0.5f);
  EXPECT_EQ(widget->GetImageScalar(), 0.5f) << "the widget's own material instance";
}

TEST_F(CategoryScreensTest, TheTuningComponentStartsWithItsTuningValues) {
  auto* tuning = CreateObject<TuningSubComponent>(nullptr, NameValue("Tuning"));
  made_.push_back(tuning);
  EXPECT_EQ(tuning->TuningFloatA, -200.0f);
  EXPECT_EQ(tuning->TuningFloatB, 320.0f);
  EXPECT_EQ(tuning->TuningCount, 10);
  EXPECT_EQ(tuning->TuningFloatC, 300.0f);
  EXPECT_EQ(tuning->TuningFloatD, 0.1f);
  // The mask tests this one bit and leaves the other flags open.
  EXPECT_EQ(tuning->ComponentFlags & 0x02, 0x02);
}

// 1 grows the scales and 0 shrinks them. Growing tests the limit before adding, so X goes 1.0,
// 1.1, 1.2 and, as 1.2 is still below 1.25, on to 1.3; Y goes 0.04, 0.08, 0.12 past its 0.1.
TEST_F(CategoryScreensTest, DisplayScalesStepByWholeStepsAndTheMinimumResetsBoth) {
  auto* display = Make<TuningDisplayWidget>();
  display->MinScaleX = 1.0f, display->MaxScaleX = 1.25f, display->MinScaleY = 0.0f, display->MaxScaleY = 0.1f;
  display->ScaleX = 1.0f, display->ScaleY = 0.0f;
  display->RateX = 0.1f, display->RateY = 0.04f, display->ScaleSteps = 1;
  for (int i = 0; i < 3; ++i) display->StepScales(1);
  EXPECT_FLOAT_EQ(display->ScaleX, 1.3f) << "may pass the maximum by less than a step";
  EXPECT_FLOAT_EQ(display->ScaleY, 0.12f);
  EXPECT_TRUE(display->StepScales(1) == true);
  EXPECT_FLOAT_EQ(display->ScaleX, 1.3f) << "no step at or above the maximum";
  display->StepScales(0);
  display->StepScales(0);
  // Three steps down from 1.3 arrive at 1.0. The checks below compare exactly, since both scales
  // are set to their minimum there and carry no rounding error from the subtractions.
  EXPECT_FALSE(display->StepScales(0)) << "the step that reaches the minimum ends the change";
  EXPECT_EQ(display->ScaleX, 1.0f);
  EXPECT_EQ(display->ScaleY, 0.0f);
}

TEST_F(CategoryScreensTest, HintsLeaveOnlyForTheirOwnNameAndOnlyOnce) {
  auto* display = Make<TuningDisplayWidget>();
  Widget* a = Make<TextWidget>();
  Widget* b = Make<TextWidget>();
  display->HintChildA = a;
  display->HintChildB = b;
  display->OnTrackObjectAdded(NameValue(TuningDisplayWidget::kHintAName_Track));
  EXPECT_EQ(display->HintChildA.Get(), nullptr);
  EXPECT_EQ(display->HintChildB.Get(), b);
  // The hint for this name is already gone, so the repeated call must cope with the empty
  // reference and must not fall through to the other hint.
  display->OnTrackObjectAdded(NameValue(TuningDisplayWidget::kHintAName_Track));
  EXPECT_EQ(display->HintChildB.Get(), b) << "a second call with the first name does nothing";
}

// Edge mode keeps a marker at the edge distance; outside it the edge hides it, and so does the
// height band at either bound unless height is ignored.
TEST_F(CategoryScreensTest, MarkersHideAtTheEdgeAndTheBandBoundsAndEdgeModeKeepsThemOnTheEdge) {
  struct Case {
    uint8_t edgeMode, ignoreHeight;
    float distance, height;
    bool hidden;
  };
  const float radius = 100.0f;
  // Half the radius less a margin in proportion to it: for a radius of 100 the edge lies at 50
  // minus 100 times the factor.
  const float edge = radius * 0.5f - radius * MapMarkerWidget::kEdgeFactor;
  // The limits themselves count as outside: a marker exactly at the edge, at -200 or at 320 is
  // hidden, while one unit inside the edge is shown. In edge mode a marker 30 beyond the edge is
  // drawn in to it.
  const Case cases[] = {{0, 0, edge, 0, true},        {0, 0, edge - 1, 0, false}, {0, 0, 10, -200, true},
                        {0, 0, 10, 320, true},        {0, 1, 10, 320, false},     {1, 0, edge + 30, 0, false}};
  for (const Case& c : cases) {
    ClassRecord* cls = FindWidgetClassByName("MapMarkerWidget");
    auto* marker = CastObject<MapMarkerWidget>(CreateWidgetOfClass(cls, 0, nullptr, nullptr));
    made_.push_back(marker);
    auto* image = Make<ImageWidget>();
    marker->Image = image;
    marker->EdgeMode = c.edgeMode, marker->IgnoreHeight = c.ignoreHeight, marker->Radius = radius;
    // Offset and distance are separate inputs that have to agree, so the offset lies along X with
    // the distance as its length. That is why the X translation alone is enough to check the
    // result.
    marker->Offset = {c.distance, 0}, marker->Distance = c.distance, marker->HeightDifference = c.height;
    marker->Place();
    if (c.edgeMode) {
      EXPECT_NEAR(marker->Translation.X, edge, 1e-3) << "on the edge, on the bearing of the offset";
      continue;
    }
    EXPECT_EQ(image->GetVisibility() == WidgetVisibility_Hidden, c.hidden) << c.distance << " " << c.height;
    if (!c.hidden) {
      EXPECT_NEAR(marker->Translation.X, c.distance, 1e-3);
    }
  }
}

}  // namespace
