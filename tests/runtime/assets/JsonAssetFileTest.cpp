/*
 * Loads fonts, textures and material variants from JSON files by object path, then runs the folder
 * check over the same files. The test writes a good and a faulty file of each kind, compares the
 * loaded values, and expects the check to report the faulty ones and nothing else. The fixture's
 * Load helper notes the owner of each object it returns, so that TearDown can destroy them all.
 */
#include "runtime/assets/JsonAssetFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/engine/CheckDataUtilityCmd.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/FontAsset.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

class JsonAssetFileTest : public testing::Test {
 protected:
  void TearDown() override {
    for (ObjectBase* object : loaded_) Destroy(object);
    CollectDestroyedObjects();
  }
  ObjectBase* Load(const char16_t* path, const ClassRecord* cls) {
    ObjectBase* object = LoadObjectByPath(WideText(path), cls);
    // The owner is kept and not the object, because the owner is what has to be destroyed. A
    // failed load has none and is skipped.
    if (object) loaded_.push_back(object->GetOwner());
    return object;
  }
  ScopedDataFolder data_;
  std::vector<ObjectBase*> loaded_;
};

TEST_F(JsonAssetFileTest, EachKindLoadsByPathAndCheckDataFindsItsFaults) {
  data_.Write("fonts/JaGood.json", R"({"File": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
  data_.Write("fonts/JaNoFile.json", R"({"File": "fonts/missing.ttf"})");
  // Only R is given for the colour; the members left out are no fault.
  data_.Write("textures/JaPlain.json", R"({"Width": 16, "Height": 8, "Colour": {"R": 0.5}})");
  data_.Write("textures/JaUnknown.json", R"({"Width": 16, "Depth": 3})");
  data_.Write("materials/JaGlow.json", R"({"Scalars": {"Glow": 0.25}, "Vectors": {"Colour": {"R": 1, "A": 1}}})");
  data_.Write("materials/JaBad.json", R"({"Scalars": {"Glow": "bright"}})");

  auto* font = CastObject<FontAsset>(Load(u"/Data/fonts/JaGood.JaGood", FontAsset::StaticClass()));
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->EnsureLoaded());
  auto* texture = CastObject<TextureAsset>(Load(u"/Data/textures/JaPlain.JaPlain", TextureAsset::StaticClass()));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetSize(), (WidgetVector2{16, 8}));
  EXPECT_EQ(texture->Colour.R, 0.5f);
  auto* material = CastObject<MaterialVariant>(Load(u"/Data/materials/JaGlow.JaGlow", MaterialVariant::StaticClass()));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetNamedScalar(NameValue("Glow")), 0.25f);
  // The file gives R and A only, so G and B come out as 1 and not as 0.
  EXPECT_EQ(material->GetNamedVector(NameValue("Colour")), (LinearColour{1, 1, 1, 1}));
  EXPECT_EQ(Load(u"/Data/textures/JaUnknown.JaUnknown", nullptr), nullptr) << "a faulty file loads nothing";
  // The texture at this path was loaded above, so this shows that the kind asked for is checked
  // even for an object already in memory.
  EXPECT_EQ(Load(u"/Data/textures/JaPlain.JaPlain", MaterialVariant::StaticClass()), nullptr) << "another kind";

  std::vector<std::string> notes;
  int files = 0;
  const std::vector<std::string> problems = CheckDataUtilityCmd::CheckFolder(data_.Path(), &notes, &files);
  std::string all;
  // Joined into one text so that the checks below do not depend on the order in which the folder's
  // files are visited.
  for (const std::string& line : problems) all += line + "\n";
  // Of the six files three are faulty, and each gives exactly one line; a fourth line would mean
  // that a good file was reported.
  EXPECT_EQ(problems.size(), 3u) << all;
  // The file's JSON is in order; the check goes further and tries the font that it names.
  EXPECT_THAT(all, testing::HasSubstr("JaNoFile.json: the font file fonts/missing.ttf cannot be read as a font"));
  EXPECT_THAT(all, testing::HasSubstr("JaUnknown.json: field 'Depth'"));
  EXPECT_THAT(all, testing::HasSubstr("JaBad.json: scalar 'Glow' is not a number"));
  EXPECT_TRUE(notes.empty());
}

}  // namespace
