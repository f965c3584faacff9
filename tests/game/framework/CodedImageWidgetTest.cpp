/*
 * Checks how an image widget turns codes into a picture. An image code selects a column and row
 * that are written as scalars to the widget's dynamic material, and a key code is first mapped to
 * an image code by the layout's records or the fixed ones. A second group of tests binds script
 * delegates to a small described object, which then supplies the colour or the whole image when
 * the widget is refreshed.
 */
#include "game/framework/CodedImageWidget.h"

#include "runtime/render/MaterialVariant.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

using CodedImageWidgetTest = OptionWidgetsTest;

TEST_F(CodedImageWidgetTest, CodesWriteTheirAtlasCellAndTheAtlasIsLookedUpOnce) {
  auto* image = Make<CodedImageWidget>();
  // A second widget is made only to show that it reuses the first lookup; the count below stays at
  // 1.
  Make<CodedImageWidget>();
  EXPECT_EQ(CodedImageWidget::GetAtlasLookupCount(), 1);
  EXPECT_EQ(image->ImageSize, (WidgetVector2{32, 32}));
  // Without the program's data there is no atlas: give the widget a material of its own.
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("TestAtlas"));
  made_.push_back(material);
  image->SetMaterial(material);
  struct Case {
    uint8_t code;
    float column;
    float row;
  };
  // Different codes may share a cell: 44 and 45 both give column 12, row 3, and 150 and 152 both
  // give column 9, row 2. Code 22 has to stay last, because the check after the loop expects its
  // row to be still in the material.
  const Case cases[] = {{44, 12, 3}, {45, 12, 3}, {150, 9, 2}, {152, 9, 2}, {0, 0, 0},   {61, 0, 5},
                        {76, 15, 5}, {104, 2, 7}, {147, 13, 9}, {154, 11, 10}, {22, 0, CodedImageWidget::CellConstB}};
  for (const Case& c : cases) {
    image->SetImageCode(c.code);
    MutableMaterial* dynamic = image->GetDynamicMaterial();
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->GetNamedScalar(NameValue(CodedImageWidget::kColumnParameter)), c.column) << int(c.code);
    EXPECT_EQ(dynamic->GetNamedScalar(NameValue(CodedImageWidget::kRowParameter)), c.row) << int(c.code);
  }
  // Code 135 has no cell: only the code changes.
  image->SetImageCode(135);
  EXPECT_EQ(image->ImageCode, 135);
  EXPECT_EQ(image->GetDynamicMaterial()->GetNamedScalar(NameValue(CodedImageWidget::kRowParameter)), CodedImageWidget::CellConstB)
      << "the cell of the code before stays";
  // 155 entries are enough for codes 0 to 154, the highest one in the table above.
  EXPECT_EQ(image->CodeCells.Num(), 155);
}

TEST_F(CodedImageWidgetTest, TheFixedRecordsFollowEveryLayoutAndALayoutRecordWins) {
  struct Case {
    uint8_t key;
    uint8_t image;
    uint8_t alternative;
  };
  const Case cases[] = {{0x2a, 0x58, 0x31}, {0x2b, 0x5a, 0x30}, {0x2c, 0x5b, 0x32}, {0x2d, 0x59, 0x33}};
  const DynamicArray<LayoutCodeRecord> empty;
  for (const Case& c : cases) {
    uint8_t code = 0;
    // With no layout records the fixed ones answer. The flag selects the alternative: key 0x2a
    // gives 0x58 without it and 0x31 with it.
    ASSERT_TRUE(CodedImageWidget::PickImageCode(empty, c.key, false, code));
    EXPECT_EQ(code, c.image);
    ASSERT_TRUE(CodedImageWidget::PickImageCode(empty, c.key, true, code));
    EXPECT_EQ(code, c.alternative);
  }
  DynamicArray<LayoutCodeRecord> layout;
  // This record has the same key as a fixed one, so the result 0x11 in place of 0x58 shows that
  // the layout is consulted first.
  layout.Add({0x2a, 0x10, 0, 0x11});
  uint8_t code = 0;
  ASSERT_TRUE(CodedImageWidget::PickImageCode(layout, 0x2a, false, code));
  EXPECT_EQ(code, 0x11);
  // Key 0x70 is in neither the layout nor the fixed records, which is reported by the return
  // value.
  EXPECT_FALSE(CodedImageWidget::PickImageCode(layout, 0x70, false, code));
}

TEST_F(CodedImageWidgetTest, KeyCodeZeroIsStoredButNeverApplied) {
  auto* image = Make<CodedImageWidget>();
  image->SetImageCode(44);
  image->SetKeyCode(0x2a);
  EXPECT_EQ(image->ActionCode, 0x2a);
  EXPECT_EQ(image->ImageCode, 44) << "no hub: the layout is not applied";
  // Zero replaces the stored key code but leaves the shown image alone, so it cannot be used to
  // clear the picture.
  image->SetKeyCode(0);
  EXPECT_EQ(image->ActionCode, 0);
  EXPECT_EQ(image->ImageCode, 44);
}

TEST_F(CodedImageWidgetTest, PathsOutsideTheDataFolderAreRefused) {
  // Two of the paths begin with /Data/ and climb out of it again through "..", so a matching start
  // is not enough. The others name places outside it from the beginning.
  for (const char16_t* path : {u"/Data/../secret", u"/etc/passwd", u"C:/x", u"/Data/materials/../../x"})
    EXPECT_EQ(CodedImageWidget::FindAssetByPath(WideText(path)), nullptr) << WideText(path).ToUtf8();
}

}  // namespace

#include "runtime/reflect/Describe.h"

namespace {

class ImageProviderObject : public ObjectBase {
  GW_CLASS(ImageProviderObject, ObjectBase)
 public:
  LinearColour GiveColour() { return {0.25f, 0.5f, 0.75f, 1.0f}; }
  CodedImageRecord GiveImage() {
    CodedImageRecord record;
    record.ImageSize = {20, 10};
    record.Colour = {1, 0, 0, 1};
    return record;
  }
  int presses = 0;
};
// Delegates find a function by its described name, so only the two registered here can be called
// through one. A name that is not registered stands for a missing function in the tests.
GW_DESCRIBE_CLASS(ImageProviderObject, d) {
  d.Function("GiveColour", &ImageProviderObject::GiveColour).Function("GiveImage", &ImageProviderObject::GiveImage);
}

using CodedImageProvidersTest = OptionWidgetsTest;

TEST_F(CodedImageProvidersTest, BoundProvidersGiveTheColourAndImageAndAMissingFunctionKeepsTheFixedOnes) {
  auto* provider = CreateObject<ImageProviderObject>(nullptr, NameValue("Provider"));
  made_.push_back(provider);
  auto* image = Make<CodedImageWidget>();
  image->Colour = {0, 1, 0, 1};
  image->ColourProvider = ScriptDelegate{WeakObjectRef(provider), NameValue("NoSuchFunction")};
  image->RefreshWidget();
  EXPECT_EQ(image->Tint, (LinearColour{0, 1, 0, 1})) << "a provider without the function leaves the fixed colour";
  // Only the function name changes; the bound object stays, so the new tint is due to the name now
  // being found.
  image->ColourProvider.functionName = NameValue("GiveColour");
  image->RefreshWidget();
  EXPECT_EQ(image->Tint, (LinearColour{0.25f, 0.5f, 0.75f, 1.0f}));
  image->ImageProvider = ScriptDelegate{WeakObjectRef(provider), NameValue("GiveImage")};
  // The colour provider is cleared so that the red tint below can only come from the image record.
  // It also replaces the widget's fixed green.
  image->ColourProvider = ScriptDelegate{};
  image->RefreshWidget();
  EXPECT_EQ(image->ImageSize, (WidgetVector2{20, 10}));
  EXPECT_EQ(image->Tint, (LinearColour{1, 0, 0, 1}));
}

TEST_F(CodedImageProvidersTest, APressWithoutALiveBoundHandlerIsUnhandled) {
  auto* provider = CreateObject<ImageProviderObject>(nullptr, NameValue("PressTarget"));
  made_.push_back(provider);
  auto* image = Make<CodedImageWidget>();
  // First with no handler bound at all, then with a live object that lacks the named function.
  // Both must come back as unhandled.
  EXPECT_FALSE(image->BasePressHandler({}, {}).Handled);
  image->PressHandler = ScriptDelegate{WeakObjectRef(provider), NameValue("OnPressed")};
  EXPECT_FALSE(image->BasePressHandler({}, {}).Handled) << "the object lacks the function: nothing runs";
}

}  // namespace
