// The classifier's matrices and network: shapes, the bias input, training and the stored form.
#include "game/state/PerceptronNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/platform/Random.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

// Generated has to call the function row by row, since the expected values below assume it:
// Counting(3, 2) is [1 2; 3 4; 5 6].
FloatMatrix Counting(int32_t rows, int32_t columns) {
  float next = 1.0f;
  return FloatMatrix::Generated(rows, columns, [&next] { return next++; });
}

TEST(FloatMatrixTest, ProductsAndElementOperationsRefuseShapesThatDoNotFit) {
  // Operands that do not fit give back the left one unchanged, not an empty matrix, so a caller
  // sees no error. Here a 3 x 2 needs 2 rows on the right for the product and its own exact shape
  // for the others; a 1 x 2 is not repeated down the rows.
  const FloatMatrix a = Counting(3, 2);
  EXPECT_EQ(FloatMatrix::Multiply(a, Counting(3, 1)), a);
  EXPECT_EQ(FloatMatrix::Add(a, Counting(2, 3)), a);
  EXPECT_EQ(FloatMatrix::Subtract(a, Counting(3, 1)), a);
  EXPECT_EQ(FloatMatrix::MultiplyElements(a, Counting(1, 2)), a);

  // [1 2; 3 4; 5 6] x [1; 2] = [5; 11; 17]; five inner terms use the four-step and the rest.
  const FloatMatrix p = FloatMatrix::Multiply(a, Counting(2, 1));
  ASSERT_EQ(p.Rows, 3);
  ASSERT_EQ(p.Columns, 1);
  EXPECT_FLOAT_EQ(p.At(2, 0), 17.0f);
  // 1 + 4 + 9 + 16 + 25 = 55, so a fifth term dropped or added twice would show.
  const FloatMatrix q = FloatMatrix::Multiply(Counting(1, 5), Counting(5, 1));
  EXPECT_FLOAT_EQ(q.At(0, 0), 55.0f);
  EXPECT_FLOAT_EQ(a.Transposed().At(1, 2), 6.0f);
  EXPECT_FLOAT_EQ(a.Complement().At(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(a.Scaled(2.0f).At(2, 1), 12.0f);

  // A default matrix is 2 x 2 zeros, so a row count of 0 cannot serve as the test for an unset
  // one.
  const FloatMatrix empty;
  EXPECT_EQ(empty.Rows, 2);
  EXPECT_EQ(empty, FloatMatrix::Filled(2, 2, 0.0f));
}

TEST(FloatMatrixTest, AFlatArrayOneShortGetsTheBiasAndAShorterOneIsRefused) {
  bool ok = false;
  const FloatMatrix full = FloatMatrix::FromFlatArray(4, 1, {1, 2, 3, 4}, -1, -1, &ok);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(full.At(3, 0), 4.0f);
  const FloatMatrix biased = FloatMatrix::FromFlatArray(4, 1, {1, 2, 3}, -1, -1, &ok);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(biased.At(3, 0), -1.0f);
  // A refused array still yields zeros in the asked shape; only the flag tells them from real
  // zeros.
  const FloatMatrix tooShort = FloatMatrix::FromFlatArray(4, 1, {}, -1, -1, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(tooShort, FloatMatrix::Filled(4, 1, 0.0f));
  // The bounds 1 and 2 pick {1, 2} and drop the 9 and the 3. The picked part fills both rows, so
  // no bias is added.
  const FloatMatrix trimmed = FloatMatrix::FromFlatArray(2, 1, {9, 1, 2, 3}, 1, 2, &ok);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(trimmed.At(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(trimmed.At(1, 0), 2.0f);
}

TEST(PerceptronNetworkTest, TrainingMarksTheNetworkAndPullsTheTargetOutputUp) {
  PlatformSrand(7);
  PerceptronNetwork network(6, 4, 3, 0.3f);
  EXPECT_EQ(network.Trained, 0);
  // Weights have one row per receiving node and one column per sending node, so a 6 x 1 input
  // column fits on their right.
  EXPECT_EQ(network.InputWeights.Rows, 4);
  EXPECT_EQ(network.InputWeights.Columns, 6);
  EXPECT_EQ(network.OutputWeights.Rows, 3);
  const std::vector<float> sample = {1, 0, 1, 0, 1};  // one short: the bias makes six
  const std::vector<float> targets = {0.01f, 0.99f, 0.01f};
  const float before = network.Query(sample).At(1, 0);
  for (int i = 0; i < 300; ++i) network.Train(sample, targets);
  EXPECT_EQ(network.Trained, 1);
  const FloatMatrix after = network.Query(sample);
  EXPECT_GT(after.At(1, 0), before);
  EXPECT_GT(after.At(1, 0), 0.9f);
  EXPECT_LT(after.At(0, 0), 0.1f);
}

TEST(PerceptronNetworkTest, TheStoredFormRoundTripsInItsOrderAndRefusesCountsThatDoNotFit) {
  PlatformSrand(3);
  PerceptronNetwork network(3, 2, 2, 0.25f);
  network.Train({1, 0, 1}, {0.99f, 0.01f});
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  ASSERT_TRUE(network.Serialize(writer));
  // Header 20 bytes; the output weights first: columns (2) before rows (2), then the input
  // weights' columns (3) before rows (2).
  auto intAt = [&bytes](size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  EXPECT_EQ(intAt(0), 1);
  EXPECT_EQ(intAt(4), 2);  // hidden
  EXPECT_EQ(intAt(8), 3);  // inputs
  EXPECT_EQ(intAt(12), 2);  // outputs
  EXPECT_EQ(intAt(20), 2);
  EXPECT_EQ(intAt(24), 2);
  // Each matrix takes 12 bytes for columns, rows and a count of stored rows, then a 4-byte count
  // and the floats of each row. The 2 x 2 output weights therefore end at 20 + 12 + 2 * 12 = 56.
  const size_t second = 20 + 12 + 2 * (4 + 2 * 4);
  EXPECT_EQ(intAt(second), 3);
  EXPECT_EQ(intAt(second + 4), 2);
  float firstOutputWeight = 0;
  // 36 is the 20-byte header, the 12 bytes of matrix counts and the first row's own 4-byte count.
  std::memcpy(&firstOutputWeight, bytes.data() + 36, 4);
  EXPECT_FLOAT_EQ(firstOutputWeight, network.OutputWeights.At(0, 0));

  PerceptronNetwork read;
  ByteArrayReaderArchive reader(bytes);
  ASSERT_TRUE(read.Serialize(reader));
  EXPECT_EQ(read, network);

  // Damaged copies: a wrong input count, a row count past the bytes, a cut file.
  struct Damage {
    size_t at;
    int32_t value;
  };
  for (const Damage damage : {Damage{8, 4}, Damage{28, 1000000}, Damage{second + 4, 3}, Damage{0, 2}}) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + damage.at, &damage.value, 4);
    // A failed read may not leave half a network behind, so each case reads into a fresh one and
    // compares it with the default afterwards.
    PerceptronNetwork untouched;
    ByteArrayReaderArchive badReader(bad);
    EXPECT_FALSE(untouched.Serialize(badReader)) << damage.at;
    EXPECT_EQ(untouched, PerceptronNetwork()) << damage.at;
  }
  // The counts all stay right here; only running out of bytes inside the last value can reveal the
  // damage.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
  PerceptronNetwork untouched;
  ByteArrayReaderArchive cutReader(cut);
  EXPECT_FALSE(untouched.Serialize(cutReader));
  EXPECT_EQ(untouched, PerceptronNetwork());
}

}  // namespace
