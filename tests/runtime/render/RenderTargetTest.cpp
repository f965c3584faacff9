/*
 * Tests drawing surfaces whose texels can be read back on the CPU, and the material parameters
 * used to stamp onto them. A target gets its size first, is then drawn to or stamped, and is
 * checked texel by texel or through an image file. Objects come from the fixture, which destroys
 * them after the test. The shared material parameters belong to no object, so the test that sets
 * them also resets them.
 */
#include "runtime/render/RenderTarget.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cairo.h>

#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SharedMaterialParameters.h"

namespace {

class RenderTargetTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too. Everything is handed to Destroy before the one collection, so
  // the order in which the test made its objects does not matter.
  void TearDown() override {
    for (ObjectBase* object : made_) Destroy(object);
    CollectDestroyedObjects();
  }
  // The raw pointer is only for use within the test: made_ remembers it and TearDown destroys it,
  // so a test must not destroy it as well. T has to derive from ObjectBase.
  template <class T>
  T* Make() {
    T* object = CreateObject<T>();
    made_.push_back(object);
    return object;
  }
  std::vector<ObjectBase*> made_;
};

TEST_F(RenderTargetTest, ScaledSizesAreExact) {
  struct Case {
    int32_t w, h;
    float scale;
    int32_t expectedW, expectedH;
  };
  // 1280 * 0.33 = 422.4 and 720 * 0.33 = 237.6 are expected as 424 and 240, the next multiples of
  // 4. The remaining results, 540 and 28 included, are multiples of 4 already and stay as they
  // are.
  for (const Case c : {Case{1280, 720, 1.0f, 1280, 720}, Case{1280, 720, 0.33f, 424, 240}, Case{1920, 1080, 0.5f, 960, 540},
                       Case{28, 28, 1.0f, 28, 28}}) {
    auto* target = Make<RenderTarget>();
    target->InitSizeFormat(ScaledTargetExtent(c.w, c.scale), ScaledTargetExtent(c.h, c.scale), 2, true);
    EXPECT_EQ(target->Width, c.expectedW) << c.w << " x " << c.scale;
    EXPECT_EQ(target->Height, c.expectedH) << c.h << " x " << c.scale;
    EXPECT_EQ(target->Format, 2) << "the format code is kept as given";
  }
  auto* odd = Make<RenderTarget>();
  // Neither 422 nor 237 is a multiple of 4, so the rounding seen above belongs to
  // ScaledTargetExtent and not to the target.
  odd->InitSize(422, 237);
  EXPECT_EQ(odd->GetSize(), (WidgetVector2{422, 237})) << "a size is taken exactly";
  // A negative width ends up as 0, which leaves even texel (0, 0) outside the target; such a read
  // gives a default texel.
  odd->InitSize(-5, 10);
  EXPECT_EQ(odd->Width, 0);
  EXPECT_EQ(odd->ReadTexel(0, 0), BgraTexel{}) << "no pixels to read";
}

TEST_F(RenderTargetTest, RasterDrawsThickLinesStampsAndReadsBgra) {
  auto* target = Make<RenderTarget>();
  target->ClearColour = {0, 0, 0, 1};
  target->InitSizeFormat(28, 28, 2, false);
  target->BeginDrawing();
  // Centred on y = 14 with thickness 4, the line spans y 12 to 16. Row 13 is therefore white,
  // while row 2 still shows the opaque black of ClearColour.
  target->DrawLine({2, 14}, {26, 14}, 4, {1, 1, 1, 1});
  target->EndDrawing();
  EXPECT_EQ(target->ReadTexel(14, 14), (BgraTexel{255, 255, 255, 255}));
  EXPECT_EQ(target->ReadTexel(14, 13), (BgraTexel{255, 255, 255, 255})) << "the line is 4 texels thick";
  EXPECT_EQ(target->ReadTexel(14, 2), (BgraTexel{0, 0, 0, 255}));
  EXPECT_EQ(target->ReadTexel(-1, 0), BgraTexel{});

  auto* material = Make<MaterialVariant>();
  material->SetNamedVector(NameValue("Colour"), {1, 0, 0, 1});
  // The stamp covers 6 x 6 texels from the corner, so (3, 3) lies well inside it. Its red comes
  // from the material's "Colour" parameter.
  target->StampMaterial(material, {0, 0}, {6, 6}, 0, {0, 0});
  EXPECT_EQ(target->ReadTexel(3, 3), (BgraTexel{0, 0, 255, 255})) << "red, as blue green red alpha";
  // Clearing takes a colour of its own and paints over the stamp: blue now, although ClearColour
  // is still black.
  target->ClearRaster({0, 0, 1, 1});
  EXPECT_EQ(target->ReadTexel(3, 3), (BgraTexel{255, 0, 0, 255}));

  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gw_render_target_test.png";
  ASSERT_TRUE(target->WriteImage(file.string()));
  cairo_surface_t* read = cairo_image_surface_create_from_png(file.string().c_str());
  // cairo answers a failed read with an error surface instead of null, and the width of that is 0,
  // so this check also catches a file that is no readable PNG.
  EXPECT_EQ(cairo_image_surface_get_width(read), 28);
  cairo_surface_destroy(read);
  std::filesystem::remove(file);
  EXPECT_FALSE(target->WriteImage("/nonexistent-folder/x.png"));
}

TEST_F(RenderTargetTest, MaterialParametersReadBackWhatWasSet) {
  auto* source = Make<MaterialVariant>();
  source->SetNamedScalar(NameValue("Glow"), 0.5f);
  source->SetNamedVector(NameValue("Tint"), {0.1f, 0.2f, 0.3f, 1});
  // The source is passed for both arguments, so the instance is owned by it and also falls back to
  // it for parameters it has not set itself.
  MutableMaterial* instance = MaterialVariant::CreateMutable(source, source);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->IsA<MutableMaterial>());
  EXPECT_FALSE(source->IsA<MutableMaterial>());
  EXPECT_EQ(instance->GetOwner(), source);
  EXPECT_EQ(instance->GetNamedScalar(NameValue("Glow")), 0.5f) << "unset on the instance: the source's";
  instance->SetNamedScalar(NameValue("Glow"), 2.0f);
  EXPECT_EQ(instance->GetNamedScalar(NameValue("Glow")), 2.0f);
  EXPECT_EQ(source->GetNamedScalar(NameValue("Glow")), 0.5f) << "the source is untouched";
  EXPECT_EQ(instance->GetNamedVector(NameValue("Tint")), (LinearColour{0.1f, 0.2f, 0.3f, 1}));
  // A name that neither the instance nor its source knows reads as 0, as does any name on a null
  // material below.
  EXPECT_EQ(instance->GetNamedScalar(NameValue("Unknown")), 0.0f);
  EXPECT_EQ(GetMaterialScalar(nullptr, NameValue("Glow")), 0.0f);

  auto* texture = Make<TextureAsset>();
  instance->SetNamedTexture(NameValue("Icon"), texture);
  EXPECT_EQ(instance->GetNamedTexture(NameValue("Icon")), texture);
  instance->ClearNamedTexture(NameValue("Icon"));
  EXPECT_EQ(instance->GetNamedTexture(NameValue("Icon")), nullptr);

  SetSharedMaterialScalar(NameValue("Time"), 3.5f);
  // ColourFromVector takes three components; the alpha of 1 expected below is filled in by it.
  SetSharedMaterialVector(NameValue("Sky"), ColourFromVector(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(GetSharedMaterialScalar(NameValue("Time")), 3.5f);
  EXPECT_EQ(GetSharedMaterialVector(NameValue("Sky")), (LinearColour{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(GetSharedMaterialScalar(NameValue("Never")), 0.0f);
  // These values are shared by the whole process, so without the reset they would still be there
  // for tests that run later.
  ResetSharedMaterialParameters();
  EXPECT_EQ(GetSharedMaterialScalar(NameValue("Time")), 0.0f);
}

}  // namespace

#include "runtime/assets/ImageFile.h"
#include "runtime/render/DrawableRenderTarget.h"

namespace {

TEST_F(RenderTargetTest, DrawableTargetRedrawsThroughItsHandlersAndRoundTripsAsAnImage) {
  auto* canvas = Make<DrawableRenderTarget>();
  canvas->ClearColour = {1, 1, 1, 1};
  canvas->InitSizeFormat(28, 28, 2, true);
  std::vector<std::pair<int32_t, int32_t>> sizes;
  // Declared ahead of both handlers because the first captures it by reference. By the time
  // UpdateResource runs the handlers it holds the second one's id.
  uint64_t second = 0;
  canvas->AddDrawHandler([&](DrawableRenderTarget& target, int32_t w, int32_t h) {
    sizes.emplace_back(w, h);
    target.DrawLine({4, 4}, {24, 4}, 3, {0, 0, 0, 1});
    target.RemoveDrawHandler(second);  // unbinding a later handler while drawing skips it
  });
  second = canvas->AddDrawHandler([&](DrawableRenderTarget&, int32_t, int32_t) { sizes.emplace_back(-1, -1); });
  canvas->UpdateResource();
  // One entry means the first handler ran once, with the target's size, and the removed one did
  // not run: it would have added {-1, -1}.
  EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{28, 28}}));
  EXPECT_EQ(canvas->ReadTexel(14, 4), (BgraTexel{0, 0, 0, 255}));
  EXPECT_EQ(canvas->ReadTexel(14, 20), (BgraTexel{255, 255, 255, 255})) << "cleared before drawing";

  // Texels out as an image file and back as one byte per texel.
  std::vector<uint8_t> bgra;
  // Rows from the top, four bytes a texel: 28 * 28 * 4 = 3136 bytes, the amount WriteImageFile
  // needs for this size.
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 28; ++x) {
      const BgraTexel t = canvas->ReadTexel(x, y);
      bgra.insert(bgra.end(), {t.B, t.G, t.R, t.A});
    }
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gw_drawable_target_test.png";
  ASSERT_TRUE(WriteImageFile(file, 28, 28, bgra));
  std::vector<uint8_t> grey;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(DecodeImageFile(file, kImageFormatGrey, grey, w, h));
  EXPECT_EQ(grey.size(), 784u);
  // Index 4 * 28 + 14 = 126 is texel (14, 4) on the black line; 20 * 28 + 14 = 574 is (14, 20) on
  // the white ground.
  EXPECT_EQ(grey[4 * 28 + 14], 0);
  EXPECT_EQ(grey[20 * 28 + 14], 255);
  std::filesystem::remove(file);
  EXPECT_FALSE(DecodeImageFile(file, kImageFormatGrey, grey, w, h)) << "a missing file";
  // 2 x 2 texels would take 16 bytes, but 3136 are passed.
  EXPECT_FALSE(WriteImageFile(file, 2, 2, bgra)) << "sizes that do not match the bytes";
}

}  // namespace
