#pragma once
// OverviewHelper: the drawing classifier of the local player. It asks its PerceptronNetwork which
// known shape a drawing of 28 x 28 cells (784 input values) is, trains the network on stored
// sample images in timed epochs, and keeps the trained network in a file in the user's data
// folder. The player's control owns it.
//
// Classes are numbered 0 .. FirstClassCount + SecondClassCount - 1; a class's samples are the
// image files "<sample folder>/<key>/<prefix><i>.png", the key being the class's decimal number,
// or SecondClassKeyPrefix and the number within the second group for the second group.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/state/OverviewImage.h"
#include "game/state/PerceptronNetwork.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/TimerHandle.h"

struct TrainingClassRecord {
  std::vector<std::vector<float>> Samples;
  int32_t SampleCount = 0;
  int32_t ClassIndex = 0;
  std::vector<int32_t> Order;  // 0 .. SampleCount - 1
};

class OverviewHelper : public ObjectBase {
  GW_CLASS(OverviewHelper, ObjectBase)

 public:
  static constexpr int32_t kInputCount = 784;  // 28 x 28 cells
  // Our choices: the file names, the key prefix of the second group (6 characters), the
  // learning rate, the timer rate between epochs, and the mapping of a stored byte to an input.
  static constexpr const char* kNetworkFileName = "overview-classifier-network.bin";
  static constexpr const char* kSamplePrefix = "smp";
  static constexpr const char* kSampleExtension = ".png";
  static constexpr const char16_t* SecondClassKeyPrefix = u"extra_";
  static constexpr float kLearningRate = 0.1f;
  static constexpr float kEpochTimerRate = 0.05f;
  static constexpr float kInputScale = 0.99f / 255.0f;
  static constexpr float kInputOffset = 0.01f;
  // Training extends itself while the accuracy is below the target, at most up to this many
  // epochs, so a target the samples cannot reach still ends.
  static constexpr int32_t kMaxEpochs = 50;
  // The largest network file read: the stored form of 784 inputs, at most 1024 hidden cells and
  // 64 classes fits well below it.
  static constexpr size_t kMaxNetworkFileBytes = 8u << 20;

  WeakObjectPtr<ObjectBase> Owner;
  int32_t FirstClassCount = 10;
  int32_t SecondClassCount = 2;
  float MinimumMargin = 0.1f;
  float SecondValue = 0.0f;
  uint32_t SamplesPerClass = 10;
  uint32_t HiddenSize = 100;
  uint8_t Enabled = 0;
  uint8_t FollowPointer = 1;
  WeakObjectPtr<OverviewImage> Canvas;  // made on first use (GetImage), owned by the control
  PerceptronNetwork Network;
  uint8_t NetworkLoaded = 0;
  int32_t ClassCount = 0;
  float TotalSamples = 0.0f;
  float TargetAccuracy = 0.94f;
  uint8_t ExtendWhileBelowTarget = 1;
  int32_t Epoch = 0;
  int32_t EpochLimit = 5;
  TimerHandle TrainingTimer;
  std::vector<TrainingClassRecord> ClassRecords;
  float LastAccuracy = 0.0f;

  // A helper for the control (its outer and owner).
  static OverviewHelper* Create(ObjectBase* control);
  OverviewImage* GetImage();
  // The pen position, x in the low 32 bits and y in the high, each a float.
  void SetImageValue(uint64_t packed);
  // Enabled: the pen follows the owner's pointer (with FollowPointer) and the canvas is redrawn;
  // not enabled: the next point starts a new stroke.
  void Refresh();
  void ResetImage();
  // ClassifyInput on the canvas's inputs.
  int32_t ClassifyCanvas(float minimumMargin, float minimumConfidence);
  // Stores the drawing as sample number of the folder (a plain name: no separators, no "..";
  // another is refused) and clears the canvas; false when refused or not written.
  bool MarkText(const WideText& folder, int32_t number);

  // The network file's path: the user's data folder (XDG_DATA_HOME/gridwalk, else
  // ~/.local/share/gridwalk) + "classifier/" + kNetworkFileName; the samples lie beside it.
  static std::filesystem::path ClassifierFolder();
  WideText BuildCaption() const;
  // Reads the network file into network: false for a missing or unreadable file, or a stored
  // network that is not one of kInputCount inputs and outputCount outputs (network unchanged).
  static bool ShowCaption(const std::filesystem::path& path, PerceptronNetwork& network, int32_t outputCount);
  static bool SaveNetwork(const std::filesystem::path& path, PerceptronNetwork& network);

  // True when the network's best answer for the sample is the class, ahead of the one before by
  // more than MinimumMargin.
  bool Update(const std::vector<float>& sample, int32_t expectedClass);
  // The best class for the input when its output reaches minimumConfidence and leads by at least
  // minimumMargin; -1 otherwise.
  int32_t ClassifyInput(const std::vector<float>& input, float minimumMargin, float minimumConfidence);
  void TrainSample(PerceptronNetwork& network, const std::vector<float>& sample, int32_t classIndex,
                   int32_t outputCount);
  // The key of a class (see above).
  WideText ClassKey(int32_t classIndex) const;
  // Out receives the readable samples of kInputCount values (or one short) of the class key; a
  // file that is missing or of another size is skipped.
  void LoadSamples(std::vector<std::vector<float>>& out, const WideText& key, int32_t count) const;
  // Gathers the samples and schedules the epochs; with no samples at all it stops at once and
  // saves nothing.
  void StartTraining();
  void TrainingEpoch();

  // The world of its owner (the training timer runs there).
  World* GetWorld() const override;

 private:
  void LoadStoredNetworkOnce();
  int32_t BestOutput(const std::vector<float>& input, float& best, float& previous);
};
