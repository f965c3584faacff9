/*
 * Computes the network's answers, adjusts its weights and moves it to and from an archive. Query
 * and Train share the same forward pass: input column, hidden column, output column, each a matrix
 * product put through the sigmoid. Train then carries the output error back and changes both
 * weight matrices in place. Serialize uses one matrix helper for both directions and, when
 * reading, builds a separate network that replaces this one only after everything has been
 * accepted.
 */
#include "game/state/PerceptronNetwork.h"

#include "runtime/platform/Random.h"
#include "runtime/save/Archive.h"

float RandomWeight() {
  // A draw of 0 gives -0.05, a middle draw about 0 and the largest draw 0.05, so weights start
  // with either sign.
  return static_cast<float>(PlatformRand()) * (RandomWeightScale / static_cast<float>(kPlatformRandMax)) +
         RandomWeightOffset;
}

PerceptronNetwork::PerceptronNetwork(int32_t inputs, int32_t hidden, int32_t outputs, float learningRate)
    : InputCount(inputs), HiddenCount(hidden), OutputCount(outputs), LearningRate(learningRate) {
  InputWeights = FloatMatrix::Generated(hidden, inputs, &RandomWeight);
  OutputWeights = FloatMatrix::Generated(outputs, hidden, &RandomWeight);
}

FloatMatrix PerceptronNetwork::Query(const std::vector<float>& inputs) const {
  // With 784 inputs, 100 hidden cells and 12 outputs, 100 x 784 times 784 x 1 gives a 100 x 1
  // column, and 12 x 100 times that gives the 12 x 1 result.
  const FloatMatrix x = FloatMatrix::FromFlatArray(InputCount, 1, inputs, -1, -1);
  const FloatMatrix h = FloatMatrix::Multiply(InputWeights, x).Mapped(&Sigmoid);
  return FloatMatrix::Multiply(OutputWeights, h).Mapped(&Sigmoid);
}

void PerceptronNetwork::Train(const std::vector<float>& inputs, const std::vector<float>& targets) {
  const FloatMatrix x = FloatMatrix::FromFlatArray(InputCount, 1, inputs, -1, -1);
  const FloatMatrix t = FloatMatrix::FromFlatArray(OutputCount, 1, targets, -1, -1);
  const FloatMatrix h = FloatMatrix::Multiply(InputWeights, x).Mapped(&Sigmoid);
  const FloatMatrix o = FloatMatrix::Multiply(OutputWeights, h).Mapped(&Sigmoid);
  const FloatMatrix outputError = FloatMatrix::Subtract(t, o);
  // With the output weights as they were before this step.
  const FloatMatrix hiddenError = FloatMatrix::Multiply(OutputWeights.Transposed(), outputError);
  // Error times o times (1 - o), the slope of the sigmoid. For target 0.99 and output 0.5 this is
  // 0.49 x 0.25 = 0.1225; with a hidden value of 0.8 and a learning rate of 0.1, that weight grows
  // by 0.0098. The error is target minus output, which is why the step is added.
  const FloatMatrix outputGradient = FloatMatrix::MultiplyElements(FloatMatrix::MultiplyElements(outputError, o),
                                                                   o.Complement());
  OutputWeights = FloatMatrix::Add(
      OutputWeights, FloatMatrix::Multiply(outputGradient, h.Transposed()).Scaled(LearningRate));
  // The same rule one layer down, with the hidden column's own slope and the error shared out
  // through the output weights.
  const FloatMatrix hiddenGradient = FloatMatrix::MultiplyElements(FloatMatrix::MultiplyElements(hiddenError, h),
                                                                   h.Complement());
  InputWeights =
      FloatMatrix::Add(InputWeights, FloatMatrix::Multiply(hiddenGradient, x.Transposed()).Scaled(LearningRate));
  // Set after a single step, so it tells that training has begun, not that a target was reached.
  Trained = 1;
}

namespace {
// A matrix in the stored form; reading, its shape must be rows x columns (the network's counts).
bool SerializeMatrix(Archive& archive, FloatMatrix& matrix, int32_t rows, int32_t columns) {
  // Columns go before rows in the stored form. Local copies take the values, so a read does not
  // touch the matrix before its shape is checked.
  int32_t storedColumns = matrix.Columns;
  int32_t storedRows = matrix.Rows;
  archive.Serialize(storedColumns);
  archive.Serialize(storedRows);
  int32_t rowCount = matrix.Values.Num();
  // Each row takes at least its count and its floats.
  const int64_t rowBytes = 4 + 4 * static_cast<int64_t>(columns < 0 ? 0 : columns);
  if (!archive.SerializeCount(rowCount, rowBytes)) return false;
  if (archive.IsSaving()) {
    for (const DynamicArray<float>& row : matrix.Values) {
      std::vector<float> values(row.begin(), row.end());
      archive.SerializeFloatArray(values);
    }
    return !archive.HasError();
  }
  // The row number is stored twice, and both must match the shape expected by the caller.
  if (storedColumns != columns || storedRows != rows || rowCount != rows) {
    archive.SetError();
    return false;
  }
  // Rows are gathered in a temporary, so a short or broken row halfway leaves the caller's matrix
  // untouched.
  FloatMatrix read = FloatMatrix::Filled(rows, columns, 0.0f);
  for (int32_t i = 0; i < rows; ++i) {
    std::vector<float> values;
    archive.SerializeFloatArray(values);
    if (archive.HasError() || static_cast<int32_t>(values.size()) != columns) {
      archive.SetError();
      return false;
    }
    for (int32_t j = 0; j < columns; ++j) read.At(i, j) = values[static_cast<size_t>(j)];
  }
  matrix = std::move(read);
  return true;
}
}  // namespace

bool PerceptronNetwork::Serialize(Archive& archive) {
  if (archive.IsSaving()) {
    // The write order here and the read order below must stay the same, or existing files stop
    // loading.
    int32_t trained = Trained ? 1 : 0;
    archive.Serialize(trained);
    archive.Serialize(HiddenCount);
    archive.Serialize(InputCount);
    archive.Serialize(OutputCount);
    archive.Serialize(LearningRate);
    SerializeMatrix(archive, OutputWeights, OutputCount, HiddenCount);
    SerializeMatrix(archive, InputWeights, HiddenCount, InputCount);
    return !archive.HasError();
  }
  PerceptronNetwork read;
  int32_t trained = 0;
  archive.Serialize(trained);
  archive.Serialize(read.HiddenCount);
  archive.Serialize(read.InputCount);
  archive.Serialize(read.OutputCount);
  archive.Serialize(read.LearningRate);
  // The counts are checked before they size the matrices below; zero and negative ones are
  // refused.
  if (archive.HasError() || (trained != 0 && trained != 1) || read.HiddenCount <= 0 || read.InputCount <= 0 ||
      read.OutputCount <= 0) {
    archive.SetError();
    return false;
  }
  read.Trained = static_cast<uint8_t>(trained);
  // Output weights come first, as they were written. Their column count and the input weights' row
  // count are both the hidden count, so the two matrices fit each other.
  if (!SerializeMatrix(archive, read.OutputWeights, read.OutputCount, read.HiddenCount) ||
      !SerializeMatrix(archive, read.InputWeights, read.HiddenCount, read.InputCount))
    return false;
  *this = std::move(read);
  return true;
}
