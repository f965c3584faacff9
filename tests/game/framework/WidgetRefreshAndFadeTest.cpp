#include <string>
#include <utility>
#include <vector>

#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ParameterImageWidget.h"
#include "runtime/render/MaterialVariant.h"
#include "game/screens/CompletionEntryViewer.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class ForwardListener : public ObjectBase {
  GW_CLASS(ForwardListener, ObjectBase)
 public:
  std::vector<std::pair<OptionRow*, int32_t>> calls;
  void OnForward(OptionRow* row, int32_t value) { calls.emplace_back(row, value); }
};

GW_DESCRIBE_CLASS(ForwardListener, d) { d.Function("OnForward", &ForwardListener::OnForward, {"Row", "Value"}); }

class WidgetRefreshAndFadeTest : public OptionWidgetsTest {};

// A selector row hands every index change of its selector to the value forward list with the
// row; rows of other kinds bind nothing there.
TEST_F(WidgetRefreshAndFadeTest, ASelectorRowForwardsItsValueChangesWithTheRow) {
  Load("FwdSelector", R"({"parent": "OptionSelector", "children": {
      "name": "SizeBox", "class": "CanvasPanel", "children": [{"name": "ValueText", "class": "TextWidget"}]}})");
  struct Case {
    uint8_t kind;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {{3, {2, 0}}, {0, {}}};
  for (const Case& c : cases) {
    const std::string name = "FwdRow" + std::to_string(c.kind);
    ClassRecord* cls = Load(name, R"({"parent": "OptionRow", "defaults": {"Kind": )" + std::to_string(c.kind) +
                                      R"(}, "children": {"name": "ContentBox", "class": "CanvasPanel", "children": [
          {"name": "Label", "class": "TextWidget"}, {"name": "Sel", "class": "/Data/ui/FwdSelector.FwdSelector"}]}})");
    auto* row = MakeOf<OptionRow>(cls);
    ASSERT_NE(row, nullptr);
    // Unnamed: a fixed name could be taken by an asset a data load left in the same package.
    auto* listener = CreateObject<ForwardListener>(nullptr);
    ASSERT_NE(listener, nullptr);
    AddUniqueDynamicBinding(row->ValueForwardHandlers, listener, NameValue("OnForward"));
    OptionSelector* selector = row->Selector.Get();
    ASSERT_NE(selector, nullptr);
    DynamicArray<DisplayText> options;
    for (const char16_t* text : {u"A", u"B", u"C"}) options.Add(DisplayText(WideText(text)));
    selector->SetOptions(options, 0, false, 0);
    selector->SetIndex(2, true);
    selector->SetIndex(0, true);
    std::vector<int32_t> values;
    for (const auto& [from, value] : listener->calls) {
      EXPECT_EQ(from, row) << "kind " << int(c.kind);
      values.push_back(value);
    }
    EXPECT_EQ(values, c.expected) << "kind " << int(c.kind);
    Destroy(listener);
  }
}

// The entry fade sets the alpha of every part it touches, keeping their fixed colours.
TEST_F(WidgetRefreshAndFadeTest, TheEntryFadeSetsTheAlphaOfTheTitleTheImageAndTheDetail) {
  ClassRecord* cls = Load("FadeViewer", R"({"parent": "CompletionEntryViewer", "children": {
      "name": "Box", "class": "CanvasPanel", "children": [
        {"name": "Title", "class": "TextWidget"}, {"name": "EntryImage", "class": "ImageWidget"},
        {"name": "Detail", "class": "TextWidget"}]}})");
  auto* viewer = MakeOf<CompletionEntryViewer>(cls);
  ASSERT_NE(viewer, nullptr);
  TextWidget* title = viewer->GetTitleChild();
  ImageWidget* image = viewer->GetImageChild();
  TextWidget* detail = viewer->GetDetailChild();
  ASSERT_TRUE(title && image && detail);
  for (float v : {0.0f, 0.4f, 1.0f}) {
    viewer->ApplyFade(v);
    const LinearColour white{1.0f, 1.0f, 1.0f, v};
    const LinearColour black{0.0f, 0.0f, 0.0f, v};
    EXPECT_EQ(title->TextColour, white) << v;
    EXPECT_EQ(title->ShadowColour, black) << v;
    EXPECT_EQ(image->Tint, white) << v;
    EXPECT_EQ(detail->TextColour, white) << v;
  }
  // Shown assets start the fade from nothing; the ticks bring it to full.
  viewer->ApplyLoadedAssets();
  EXPECT_EQ(detail->TextColour.A, 0.0f);
  for (int i = 0; i < 20; ++i) viewer->Tick(viewer->GetCachedGeometry(), 0.05f);
  EXPECT_EQ(detail->TextColour.A, 1.0f);
}

// The property refresh puts back what the widgets store, over what their children show.
TEST_F(WidgetRefreshAndFadeTest, APropertyRefreshShowsTheStoredNumberAgain) {
  ClassRecord* numberClass = Load("RefreshNumber", R"({"parent": "NumberLabelWidget", "children": {
      "name": "NumberText", "class": "TextWidget"}})");
  auto* number = MakeOf<NumberLabelWidget>(numberClass);
  ASSERT_NE(number, nullptr);
  number->SetValue(42);
  TextWidget* text = number->GetTextChild();
  ASSERT_NE(text, nullptr);
  text->SetText(DisplayText(WideText(u"stale")));
  number->BaseHandlerE();
  EXPECT_EQ(text->GetText().GetText().View(), u"42");

}

// The four stored floats reach the image child's material only at a refresh, each under its
// own name; a widget without the image child refreshes without harm.
TEST_F(WidgetRefreshAndFadeTest, AParameterImageRefreshHandsTheFourFloatsToItsMaterial) {
  ClassRecord* cls = Load("ParamImage", R"({"parent": "ParameterImageWidget", "children": {
      "name": "ParameterImage", "class": "ImageWidget"}})");
  auto* widget = MakeOf<ParameterImageWidget>(cls);
  ASSERT_NE(widget, nullptr);
  ImageWidget* image = widget->GetImageChild();
  ASSERT_NE(image, nullptr);
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("ParamMaterial"));
  made_.push_back(material);
  image->SetMaterial(material);
  widget->SetFirstParameter(0.25f);
  widget->SetSecondParameter(0.5f);
  widget->SetThirdParameter(0.75f);
  widget->SetFourthParameter(2.0f);
  MutableMaterial* own = image->GetMutableMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetNamedScalar(NameValue(ParameterImageWidget::kParameterNames[0])), 0.0f) << "stored only";
  widget->BaseHandlerE();
  const float expected[4] = {0.25f, 0.5f, 0.75f, 2.0f};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(own->GetNamedScalar(NameValue(ParameterImageWidget::kParameterNames[i])), expected[i]) << i;

  ClassRecord* bare = Load("ParamImageBare", R"({"parent": "ParameterImageWidget"})");
  auto* without = MakeOf<ParameterImageWidget>(bare);
  ASSERT_NE(without, nullptr);
  without->SetFirstParameter(1.0f);
  without->BaseHandlerE();
  EXPECT_EQ(without->GetImageChild(), nullptr);
}

}  // namespace
