// The drawing classifier: its network file in the user's data folder, samples from image files,
// classification margins and training by epochs.
#include "game/state/OverviewHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/assets/ImageFile.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "tests/support/TempDir.h"

namespace {

class OverviewHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) saved = old, hadOld = true;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    helper = CreateObject<OverviewHelper>();
    helper->FirstClassCount = 2;
    helper->SecondClassCount = 1;
    helper->HiddenSize = 16;
    PlatformSrand(5);
  }
  void TearDown() override {
    if (hadOld) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  // A 28 x 28 drawing (or another size) of one lit band for the class, written as a sample file.
  void WriteSample(const WideText& key, int index, int cls, int side = 28) {
    std::vector<uint8_t> bgra(static_cast<size_t>(side * side) * 4, 255);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if ((x / 9) == cls && (x + y + index) % 3 != 0)
          for (int c = 0; c < 3; ++c) bgra[static_cast<size_t>((y * side + x) * 4 + c)] = 0;
    const auto folder = OverviewHelper::ClassifierFolder() / std::string(key.View().begin(), key.View().end());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteImageFile(folder / ("smp" + std::to_string(index) + ".png"), side, side, bgra));
  }

  TempDir home{"gw-classifier"};
  std::string saved;
  bool hadOld = false;
  OverviewHelper* helper = nullptr;
};

TEST_F(OverviewHelperTest, ClassKeysAndTheNetworkFileLieInTheUsersDataFolder) {
  EXPECT_EQ(helper->ClassKey(1), WideText(u"1"));
  EXPECT_EQ(helper->ClassKey(2), WideText(u"extra_0"));
  helper->FirstClassCount = 10;
  EXPECT_EQ(helper->ClassKey(11), WideText(u"extra_1"));
  const std::u16string caption(helper->BuildCaption().View());
  const std::u16string folder = (home.Path() / "gridwalk/classifier").u16string();
  EXPECT_EQ(caption.rfind(folder, 0), 0u);
}

TEST_F(OverviewHelperTest, SamplesOfAnotherSizeOrMissingAreSkipped) {
  WriteSample(WideText(u"0"), 0, 0);
  WriteSample(WideText(u"0"), 2, 0, 27);  // 729 values: neither 784 nor 783
  std::vector<std::vector<float>> samples;
  helper->LoadSamples(samples, WideText(u"0"), 4);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].size(), 784u);
  EXPECT_NEAR(samples[0][0], 0.01f + 0.99f, 1e-4);  // a white cell
}

TEST_F(OverviewHelperTest, TrainingWithoutSamplesStopsAtOnceAndSavesNothing) {
  helper->StartTraining();
  EXPECT_TRUE(helper->ClassRecords.empty());
  EXPECT_EQ(helper->Epoch, 0);
  helper->TrainingEpoch();
  EXPECT_EQ(helper->Epoch, 0);
  EXPECT_FALSE(std::filesystem::exists(OverviewHelper::ClassifierFolder() / OverviewHelper::kNetworkFileName));
}

TEST_F(OverviewHelperTest, AnUnreachableTargetEndsAtTheEpochCapAndTheSavedNetworkLoadsBack) {
  for (int cls = 0; cls < 3; ++cls)
    for (int i = 0; i < 3; ++i) WriteSample(helper->ClassKey(cls), i, cls);
  helper->StartTraining();
  ASSERT_EQ(helper->TotalSamples, 9.0f);
  helper->TargetAccuracy = 2.0f;  // never reached
  // Without a world no timer runs: the epochs are stepped here.
  for (int i = 0; i < 1000 && !helper->ClassRecords.empty(); ++i) helper->TrainingEpoch();
  EXPECT_TRUE(helper->ClassRecords.empty());
  EXPECT_EQ(helper->Epoch, OverviewHelper::kMaxEpochs);
  const auto file = OverviewHelper::ClassifierFolder() / OverviewHelper::kNetworkFileName;
  ASSERT_TRUE(std::filesystem::exists(file));

  // Trained on its bands, the network tells them apart; a margin above 1 refuses everything.
  std::vector<std::vector<float>> samples;
  helper->LoadSamples(samples, helper->ClassKey(1), 1);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(helper->ClassifyInput(samples[0], 0.05f, 0.5f), 1);
  EXPECT_EQ(helper->ClassifyInput(samples[0], 1.5f, 0.0f), -1);
  EXPECT_EQ(helper->ClassifyInput(samples[0], 0.0f, 1.5f), -1);

  PerceptronNetwork loaded;
  ASSERT_TRUE(OverviewHelper::ShowCaption(file, loaded, 3));
  EXPECT_EQ(loaded, helper->Network);
  // The class count must match, and a file that is no network is refused.
  PerceptronNetwork untouched;
  EXPECT_FALSE(OverviewHelper::ShowCaption(file, untouched, 4));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a network";
  EXPECT_FALSE(OverviewHelper::ShowCaption(file, untouched, 3));
  EXPECT_EQ(untouched, PerceptronNetwork());
  EXPECT_FALSE(OverviewHelper::ShowCaption(home.Path() / "missing.bin", untouched, 3));
}

}  // namespace

namespace {

uint64_t Pack(float x, float y) {
  uint32_t lx = 0, ly = 0;
  std::memcpy(&lx, &x, 4);
  std::memcpy(&ly, &y, 4);
  return static_cast<uint64_t>(ly) << 32 | lx;
}

TEST_F(OverviewHelperTest, TheCanvasStartsStrokesKeepsStepsAndFitsTheDrawing) {
  OverviewImage* image = helper->GetImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(helper->GetImage(), image);
  EXPECT_EQ(image->TexelCount, 784);
  EXPECT_EQ(image->MinX, 9999.0f);
  EXPECT_EQ(image->MaxY, -9999.0f);
  helper->Enabled = 1;
  helper->FollowPointer = 0;
  helper->SetImageValue(Pack(100.0f, 100.0f));
  helper->Refresh();
  ASSERT_EQ(image->Points.Num(), 1);
  EXPECT_EQ(image->Points[0].StrokeStart, 1);
  EXPECT_EQ(image->MinX, 100.0f);
  EXPECT_EQ(image->MaxX, 100.0f);
  helper->SetImageValue(Pack(101.0f, 100.0f));  // closer than the minimum step
  helper->Refresh();
  EXPECT_EQ(image->Points.Num(), 1);
  for (int i = 1; i <= 10; ++i) {
    helper->SetImageValue(Pack(100.0f + 20.0f * i, 100.0f + 20.0f * i));
    helper->Refresh();
  }
  EXPECT_EQ(image->Points.Num(), 11);
  // The drawing fills 80 % of the canvas around its centre, and the stroke darkens the inputs.
  EXPECT_NEAR(image->Points[0].CanvasX, 14.0f - 0.4f * 28.0f, 1e-3);
  EXPECT_NEAR(image->Points[10].CanvasY, 14.0f + 0.4f * 28.0f, 1e-3);
  const std::vector<float> inputs = image->ToInputVector();
  ASSERT_EQ(inputs.size(), 784u);
  EXPECT_GT(inputs[14 * 28 + 14], 0.5f);
  EXPECT_NEAR(inputs[0], 0.01f, 1e-3);
  // Lifting the helper ends the stroke: the next point starts a new one.
  helper->Enabled = 0;
  helper->Refresh();
  helper->Enabled = 1;
  helper->SetImageValue(Pack(400.0f, 100.0f));
  helper->Refresh();
  EXPECT_EQ(image->Points[image->Points.Num() - 1].StrokeStart, 1);

  // A stored drawing is a sample of its class; a folder name that walks elsewhere is refused.
  EXPECT_FALSE(helper->MarkText(WideText(u"../x"), 0));
  EXPECT_FALSE(helper->MarkText(WideText(u".."), 0));
  EXPECT_EQ(image->Points.Num(), 12);
  const std::vector<float> drawn = image->ToInputVector();
  EXPECT_TRUE(helper->MarkText(WideText(u"1"), 0));
  EXPECT_EQ(image->Points.Num(), 0);
  EXPECT_EQ(image->MinX, 9999.0f);
  std::vector<std::vector<float>> samples;
  helper->LoadSamples(samples, WideText(u"1"), 1);
  ASSERT_EQ(samples.size(), 1u);
  for (size_t i = 0; i < drawn.size(); ++i) ASSERT_NEAR(samples[0][i], drawn[i], 0.01f) << i;
  EXPECT_EQ(helper->ClassifyCanvas(0.0f, 0.0f), -1);  // no network yet
}

}  // namespace
