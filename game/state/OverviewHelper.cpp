/*
 * Recognises drawings: a canvas is turned into an input vector, a small perceptron network scores
 * it, and the best class index comes back if it is clear enough. MarkText stores drawings as
 * numbered sample images in one folder per class, and StartTraining reads them back and schedules
 * TrainingEpoch on the world's timer until the network is good enough or the epoch limit is
 * reached. Classification and training share Network, which is read from disk at most once, on
 * first need, and written back when training ends.
 */
#include "game/state/OverviewHelper.h"

#include <cstdlib>
#include <string>

#include "core/TextEncoding.h"
#include "runtime/assets/ImageFile.h"
#include "runtime/log/Log.h"
#include "runtime/platform/FileDescriptor.h"
#include "runtime/platform/RegularFile.h"
#include "runtime/reflect/Describe.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/object/Objects.h"
#include <cstring>

// Only the settings are described here; working state such as Network and ClassRecords is left
// out.
GW_DESCRIBE_CLASS(OverviewHelper, d) {
  d.Member("FirstClassCount", &OverviewHelper::FirstClassCount)
      .Member("SecondClassCount", &OverviewHelper::SecondClassCount)
      .Member("MinimumMargin", &OverviewHelper::MinimumMargin)
      .Member("SamplesPerClass", &OverviewHelper::SamplesPerClass)
      .Member("HiddenSize", &OverviewHelper::HiddenSize)
      .Member("Enabled", &OverviewHelper::Enabled)
      .Member("FollowPointer", &OverviewHelper::FollowPointer);
}

// Training timers come from this world. Without an owner it is null, and StartTraining then loads
// its samples but schedules no epoch.
World* OverviewHelper::GetWorld() const {
  ObjectBase* owner = GetOwner();
  return owner ? owner->GetWorld() : nullptr;
}

OverviewHelper* OverviewHelper::Create(ObjectBase* control) {
  auto* helper = CreateObject<OverviewHelper>(control);
  if (helper) helper->Owner = control;
  return helper;
}

// The canvas is made on first use, under the helper itself when Owner is no longer there. Callers
// still check the result for null.
OverviewImage* OverviewHelper::GetImage() {
  if (!Canvas) Canvas = OverviewImage::Create(Owner.Get() ? Owner.Get() : this);
  return Canvas.Get();
}

// The low 32 bits go to PenX and the high 32 bits to PenY. They are copied as raw bits, so the
// caller must pack the fields' own bit patterns, not whole-number coordinates.
void OverviewHelper::SetImageValue(uint64_t packed) {
  OverviewImage* image = GetImage();
  if (!image) return;
  const uint32_t low = static_cast<uint32_t>(packed), high = static_cast<uint32_t>(packed >> 32);
  std::memcpy(&image->PenX, &low, 4);
  std::memcpy(&image->PenY, &high, 4);
}

// While disabled nothing is drawn and StrokeContinues is cleared, so the flag does not carry over
// to the time after enabling. Without FollowPointer the pen stays where it was last put, for
// instance by SetImageValue.
void OverviewHelper::Refresh() {
  OverviewImage* image = GetImage();
  if (!image) return;
  if (!Enabled) {
    image->StrokeContinues = 0;
    return;
  }
  if (FollowPointer) {
    ObjectBase* owner = Owner.Get();
    // Owner may be any object, so the class test has to come before the cast; for another kind of
    // owner the pen is left alone.
    if (auto* control = ClassChainTest(owner, PlayerControl::StaticClass()) ? static_cast<PlayerControl*>(owner)
                                                                             : nullptr) {
      image->PenX = control->cursorPosition.x;
      image->PenY = control->cursorPosition.y;
    }
  }
  image->Draw();
}

void OverviewHelper::ResetImage() {
  if (OverviewImage* image = GetImage()) image->Reset();
}

// A missing canvas gives -1, the same answer as a drawing that no class matches well enough.
int32_t OverviewHelper::ClassifyCanvas(float minimumMargin, float minimumConfidence) {
  OverviewImage* image = GetImage();
  if (!image) return -1;
  return ClassifyInput(image->ToInputVector(), minimumMargin, minimumConfidence);
}

// Saves the canvas as sample `number` of a class, then clears it. The folder must equal the
// ClassKey text of the class, and StartTraining reads only numbers 0 to 9. A refused name, a
// negative number or a missing canvas returns false and leaves the drawing as it was.
bool OverviewHelper::MarkText(const WideText& folder, int32_t number) {
  const std::u16string_view name = folder.View();
  // The folder names a class key: a plain name, so the file stays inside the sample folder.
  bool plain = !name.empty() && name.size() <= 64 && name != u"." && name != u"..";
  for (char16_t c : name)
    if (c < 0x20 || c == u'/' || c == u'\\' || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) plain = false;
  OverviewImage* image = GetImage();
  if (!plain || !image || number < 0) return false;
  // A failure to create the folder is not reported here; it shows when the image cannot be
  // written.
  const std::filesystem::path directory = ClassifierFolder() / Utf16ToUtf8(name);
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  std::vector<uint8_t> bgra;
  bgra.reserve(static_cast<size_t>(OverviewImage::kSide * OverviewImage::kSide) * 4);
  for (int32_t y = 0; y < OverviewImage::kSide; ++y)
    for (int32_t x = 0; x < OverviewImage::kSide; ++x) {
      const BgraTexel texel = image->ReadTexel(x, y);
      // Colours are stored inverted and fully opaque: a channel of 0 is written as 255, and 200 as
      // 55.
      bgra.push_back(static_cast<uint8_t>(255 - texel.B));
      bgra.push_back(static_cast<uint8_t>(255 - texel.G));
      bgra.push_back(static_cast<uint8_t>(255 - texel.R));
      bgra.push_back(255);
    }
  const bool written = WriteImageFile(directory / (std::string(kSamplePrefix) + std::to_string(number) + kSampleExtension),
                                      OverviewImage::kSide, OverviewImage::kSide, bgra);
  // The canvas is cleared whether or not the write succeeded.
  image->Reset();
  return written;
}

// An empty variable counts as unset. With no XDG_DATA_HOME and HOME=/home/user the result is
// /home/user/.local/share/gridwalk/classifier. Samples and the network file share this folder.
std::filesystem::path OverviewHelper::ClassifierFolder() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
  else base = std::filesystem::temp_directory_path();
  return base / "gridwalk" / "classifier";
}

// The text is the full path of the stored network file.
WideText OverviewHelper::BuildCaption() const {
  return WideText(Utf8ToUtf16((ClassifierFolder() / kNetworkFileName).string()));
}

// Loads a network file. It is read into a local object first, so `network` changes only when the
// whole file parses and its input and output counts fit. A network saved with another number of
// classes is therefore refused. A file that cannot be read returns false without a log line from
// here.
bool OverviewHelper::ShowCaption(const std::filesystem::path& path, PerceptronNetwork& network, int32_t outputCount) {
  std::string bytes;
  if (!ReadRegularFile(path, kMaxNetworkFileBytes, bytes)) return false;
  const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ByteArrayReaderArchive reader(view);
  PerceptronNetwork read;
  if (!read.Serialize(reader) || read.InputCount != kInputCount || read.OutputCount != outputCount) {
    GW_LOG(LogClassifier, Warning, "network file %s refused: not a network of %d inputs and %d classes",
           path.string().c_str(), kInputCount, outputCount);
    return false;
  }
  network = std::move(read);
  return true;
}

bool OverviewHelper::SaveNetwork(const std::filesystem::path& path, PerceptronNetwork& network) {
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  // Serialising to memory first means that a failure here leaves an existing file untouched.
  if (!network.Serialize(writer)) return false;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  FileDescriptor fd;
  if (!OpenRegularFileForWriting(path, fd)) return false;
  int error = 0;
  return WriteAll(fd.Get(), bytes.data(), bytes.size(), error);
}

void OverviewHelper::LoadStoredNetworkOnce() {
  if (NetworkLoaded) return;
  // Set before the read, so a missing or refused file is not tried again at every classification.
  NetworkLoaded = 1;
  ShowCaption(ClassifierFolder() / kNetworkFileName, Network, FirstClassCount + SecondClassCount);
}

// Answers the index of the highest output, or -1 when the network has the wrong input count or no
// output is above 0. Equal outputs keep the lower index.
int32_t OverviewHelper::BestOutput(const std::vector<float>& input, float& best, float& previous) {
  LoadStoredNetworkOnce();
  best = 0.0f;
  previous = 0.0f;
  int32_t index = -1;
  if (Network.InputCount != kInputCount) return index;  // no network built or loaded
  const PerceptronNetwork copy = Network;
  const FloatMatrix outputs = copy.Query(input);
  for (int32_t i = 0; i < outputs.Rows; ++i) {
    if (outputs.At(i, 0) > best) {
      previous = best;
      best = outputs.At(i, 0);
      index = i;
    }
  }
  return index;
}

// Only measures: it tells whether the network picks the expected class with a margin strictly
// above MinimumMargin, and trains nothing. ClassifyInput also accepts a margin equal to its limit.
bool OverviewHelper::Update(const std::vector<float>& sample, int32_t expectedClass) {
  float best = 0.0f, previous = 0.0f;
  const int32_t index = BestOutput(sample, best, previous);
  return index >= 0 && index == expectedClass && best - previous > MinimumMargin;
}

int32_t OverviewHelper::ClassifyInput(const std::vector<float>& input, float minimumMargin, float minimumConfidence) {
  float best = 0.0f, previous = 0.0f;
  const int32_t index = BestOutput(input, best, previous);
  return index >= 0 && best >= minimumConfidence && best - previous >= minimumMargin ? index : -1;
}

// Runs one training step and stores the result in Network as well as in the caller's object. With
// three outputs and class 1 the targets are 0.01, 0.99, 0.01; a class index out of range leaves
// them all at 0.01.
void OverviewHelper::TrainSample(PerceptronNetwork& network, const std::vector<float>& sample, int32_t classIndex,
                                 int32_t outputCount) {
  std::vector<float> targets(static_cast<size_t>(outputCount < 0 ? 0 : outputCount), 0.01f);
  if (classIndex >= 0 && classIndex < outputCount) targets[static_cast<size_t>(classIndex)] = 0.99f;
  // A cleared Trained flag or a changed shape discards the old weights; this is how StartTraining
  // gets its fresh network.
  if (!network.Trained || network.InputCount != kInputCount || network.OutputCount != outputCount)
    network = PerceptronNetwork(kInputCount, static_cast<int32_t>(HiddenSize), outputCount, kLearningRate);
  network.Train(sample, targets);
  NetworkLoaded = 1;  // a trained network is never overwritten by the file
  Network = network;
}

// Numbers the second group from zero again behind its prefix: with FirstClassCount 10, class 3
// gives "3" and class 12 gives the prefix followed by "2". These keys are also the sample folder
// names, so changing FirstClassCount changes which folder belongs to a class.
WideText OverviewHelper::ClassKey(int32_t classIndex) const {
  if (classIndex < FirstClassCount) return WideText(Utf8ToUtf16(std::to_string(classIndex)));
  WideText key(SecondClassKeyPrefix);
  key += Utf8ToUtf16(std::to_string(classIndex - FirstClassCount));
  return key;
}

void OverviewHelper::LoadSamples(std::vector<std::vector<float>>& out, const WideText& key, int32_t count) const {
  out.clear();
  // The key is one of ours (a number or the prefix and a number): never a path of its own.
  const std::filesystem::path folder = ClassifierFolder() / Utf16ToUtf8(key.View());
  // Files that are missing or do not decode are skipped, so gaps in the numbering do no harm and
  // `out` may hold fewer than `count` samples.
  for (int32_t i = 0; i < count; ++i) {
    std::vector<uint8_t> texels;
    int32_t width = 0, height = 0;
    const std::filesystem::path file = folder / (std::string(kSamplePrefix) + std::to_string(i) + kSampleExtension);
    if (!DecodeImageFile(file, kImageFormatGrey, texels, width, height)) continue;
    // Only a drawing of the canvas's size (or one cell short, which gets the bias) is a sample.
    if (texels.size() != static_cast<size_t>(kInputCount) && texels.size() != static_cast<size_t>(kInputCount - 1))
      continue;
    std::vector<float> sample;
    sample.reserve(texels.size());
    for (uint8_t v : texels) sample.push_back(static_cast<float>(v) * kInputScale + kInputOffset);
    out.push_back(std::move(sample));
  }
}

void OverviewHelper::StartTraining() {
  ClassCount = FirstClassCount + SecondClassCount;
  SamplesPerClass = 10;
  // Loading has to come before Trained is cleared. Otherwise a classification made before the
  // first epoch could read the file in and bring back a network already marked as trained.
  LoadStoredNetworkOnce();
  Network.Trained = 0;  // the first training step builds a fresh network
  ClassRecords.clear();
  TotalSamples = 0.0f;
  // Classes without samples still get a record, so a record's position equals its class index.
  for (int32_t c = 0; c < ClassCount; ++c) {
    TrainingClassRecord record;
    LoadSamples(record.Samples, ClassKey(c), static_cast<int32_t>(SamplesPerClass));
    record.SampleCount = static_cast<int32_t>(record.Samples.size());
    record.ClassIndex = c;
    for (int32_t i = 0; i < record.SampleCount; ++i) record.Order.push_back(i);
    TotalSamples += static_cast<float>(record.SampleCount);
    ClassRecords.push_back(std::move(record));
  }
  TargetAccuracy = 0.94f;
  ExtendWhileBelowTarget = 1;
  Epoch = 0;
  // This is a starting limit; TrainingEpoch raises it while the accuracy is too low.
  EpochLimit = 5;
  if (TotalSamples <= 0.0f) {
    // Nothing to learn from: no epoch, no accuracy to divide out, nothing saved.
    GW_LOG(LogClassifier, Warning, "no classifier samples found: training stops");
    ClassRecords.clear();
    return;
  }
  // TrainingEpoch starts this timer again itself for each further epoch, so the training is spread
  // over time instead of running in one call.
  if (World* world = GetWorld())
    world->GetTimerService().StartTimer(TrainingTimer, TimerCallable(this, [this] { TrainingEpoch(); }),
                                        kEpochTimerRate, false, -1.0f);
}

// Trains once on each sample, then measures the accuracy in a second pass, so all samples are
// judged by the same final weights. The samples measured are the ones trained on. TotalSamples is
// the divisor, hence the guard.
void OverviewHelper::TrainingEpoch() {
  if (TotalSamples <= 0.0f || ClassRecords.empty()) return;
  ++Epoch;
  for (const TrainingClassRecord& record : ClassRecords)
    for (const std::vector<float>& sample : record.Samples) {
      PerceptronNetwork network = Network;
      // TrainSample writes the trained copy back to Network, so the next sample's copy starts from
      // this step's weights.
      TrainSample(network, sample, record.ClassIndex, ClassCount);
    }
  int32_t correct = 0;
  for (const TrainingClassRecord& record : ClassRecords)
    for (const std::vector<float>& sample : record.Samples) correct += Update(sample, record.ClassIndex) ? 1 : 0;
  LastAccuracy = static_cast<float>(correct) / TotalSamples;
  // Each epoch below the target earns one more, up to kMaxEpochs. If epochs 1 to 3 fall short and
  // the later ones do not, the limit goes from 5 to 8 and training ends after epoch 8. An accuracy
  // of 47 out of 50 meets the 0.94 target.
  if (LastAccuracy < TargetAccuracy && ExtendWhileBelowTarget && EpochLimit < kMaxEpochs) ++EpochLimit;
  if (Epoch < EpochLimit) {
    if (World* world = GetWorld())
      world->GetTimerService().StartTimer(TrainingTimer, TimerCallable(this, [this] { TrainingEpoch(); }),
                                          kEpochTimerRate, false, -1.0f);
    return;
  }
  // The file is written only after the last epoch, so training that is cut short leaves the stored
  // network as it was.
  SaveNetwork(ClassifierFolder() / kNetworkFileName, Network);
  // Frees the samples, and the emptied list makes a further call of TrainingEpoch return at once.
  ClassRecords.clear();
}
