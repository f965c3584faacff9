// The drawing classifier's network at its shipped size (784 inputs): one query, one training
// step, and one epoch of training over 10 samples for each of 12 classes.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/state/PerceptronNetwork.h"
#include "runtime/platform/Random.h"

namespace {

// Times the network on made-up inputs, so no drawing files are needed. Sample and Targets build
// the input and the wanted output, and each case seeds the generator before constructing its
// network, so whatever the constructor draws from it repeats between runs.
constexpr int kInputs = 784;
constexpr int kHidden = 100;  // a typical hidden size for 28 x 28 drawings
constexpr int kClasses = 12;
constexpr int kSamplesPerClass = 10;

std::vector<float> Sample(int seed) {
  std::vector<float> values(kInputs);
  // The remainder is scaled into 0.01 up to just under 1, so no input is zero: seed 1 at i = 3
  // gives 110 % 97 = 13, about 0.143.
  for (int i = 0; i < kInputs; ++i) values[i] = ((i * 31 + seed * 17) % 97) / 97.0f * 0.99f + 0.01f;
  return values;
}

std::vector<float> Targets(int cls) {
  std::vector<float> t(kClasses, 0.01f);
  // cls must be from 0 to 11, as the index is not checked.
  t[cls] = 0.99f;
  return t;
}

void BM_NetworkQuery(benchmark::State& state) {
  PlatformSrand(1);
  const PerceptronNetwork network(kInputs, kHidden, kClasses, 0.1f);
  const std::vector<float> sample = Sample(1);
  for (auto _ : state) benchmark::DoNotOptimize(network.Query(sample));
}
BENCHMARK(BM_NetworkQuery)->Unit(benchmark::kMicrosecond);

void BM_NetworkTrainStep(benchmark::State& state) {
  PlatformSrand(1);
  PerceptronNetwork network(kInputs, kHidden, kClasses, 0.1f);
  const std::vector<float> sample = Sample(2);
  const std::vector<float> targets = Targets(3);
  // The same network is trained on throughout, so its weights carry over between iterations.
  for (auto _ : state) network.Train(sample, targets);
}
BENCHMARK(BM_NetworkTrainStep)->Unit(benchmark::kMicrosecond);

void BM_NetworkEpoch(benchmark::State& state) {
  PlatformSrand(1);
  PerceptronNetwork network(kInputs, kHidden, kClasses, 0.1f);
  std::vector<std::vector<float>> samples;
  for (int c = 0; c < kClasses; ++c)
    for (int s = 0; s < kSamplesPerClass; ++s) samples.push_back(Sample(c * kSamplesPerClass + s));
  for (auto _ : state) {
    for (int c = 0; c < kClasses; ++c) {
      const std::vector<float> targets = Targets(c);
      for (int s = 0; s < kSamplesPerClass; ++s) network.Train(samples[c * kSamplesPerClass + s], targets);
    }
    // The timed epoch also includes one query per sample, 120 in all, after the training.
    int correct = 0;
    for (int c = 0; c < kClasses; ++c)
      for (int s = 0; s < kSamplesPerClass; ++s) {
        const FloatMatrix out = network.Query(samples[c * kSamplesPerClass + s]);
        int best = 0;
        for (int i = 1; i < kClasses; ++i)
          if (out.At(i, 0) > out.At(best, 0)) best = i;
        correct += best == c;
      }
    benchmark::DoNotOptimize(correct);
  }
}
BENCHMARK(BM_NetworkEpoch)->Unit(benchmark::kMillisecond);

}  // namespace
