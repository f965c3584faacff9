#pragma once
// PerceptronNetwork: the drawing classifier's network, fully connected with one hidden layer and
// logistic activation, trained by gradient descent one sample at a time. A plain value; its
// owner keeps one and copies it in and out.
//
// Stored form (little-endian): trained flag (int32 0/1); hidden, input and output counts (int32);
// learning rate (float); then OutputWeights and InputWeights, each as column count, row count,
// a 32-bit row count and each row as a float array (int32 count, then the floats).
#include <cstdint>
#include <vector>

#include "game/state/FloatMatrix.h"

class Archive;

// One initial weight: a draw of the program's rand scaled into [RandomWeightOffset,
// RandomWeightOffset + RandomWeightScale] (our choice: small weights keep the 784-input hidden
// layer away from saturation).
constexpr float RandomWeightScale = 0.1f;
constexpr float RandomWeightOffset = -0.05f;
float RandomWeight();

class PerceptronNetwork {
 public:
  PerceptronNetwork() : PerceptronNetwork(0, 0, 0, 0.0f) {}
  PerceptronNetwork(int32_t inputs, int32_t hidden, int32_t outputs, float learningRate);

  int32_t InputCount = 0;
  int32_t HiddenCount = 0;
  int32_t OutputCount = 0;
  float LearningRate = 0.0f;
  FloatMatrix InputWeights;   // hidden x input
  FloatMatrix OutputWeights;  // output x hidden
  float (*Activation)(float) = &Sigmoid;
  uint8_t Trained = 0;

  // The outputs (output count by 1) for one sample of input-count values.
  FloatMatrix Query(const std::vector<float>& inputs) const;
  // One training step on one sample; targets holds output-count values.
  void Train(const std::vector<float>& inputs, const std::vector<float>& targets);

  // Writes the stored form, or reads it. A read whose stored counts or matrix shapes do not fit
  // each other, or the bytes left, sets the archive's error bit and leaves the network as it was.
  bool Serialize(Archive& archive);

  bool operator==(const PerceptronNetwork& other) const {
    return InputCount == other.InputCount && HiddenCount == other.HiddenCount && OutputCount == other.OutputCount &&
           LearningRate == other.LearningRate && InputWeights == other.InputWeights &&
           OutputWeights == other.OutputWeights && Trained == other.Trained;
  }
};
