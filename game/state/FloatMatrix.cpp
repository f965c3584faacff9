/*
 * Builds matrices as arrays of rows and computes new ones from them. Results either start as zeros
 * from Sized and are filled through At, or start as a copy whose values are changed in place. Rows
 * and Columns must match the shape of Values, because the loops take their bounds from them. Shape
 * mismatches go through Refuse, which shows a message on screen and hands back the left operand,
 * so the returned matrix itself does not tell a caller that the operation failed.
 */
#include "game/state/FloatMatrix.h"

#include <algorithm>
#include <cmath>

#include "game/base/ShowScreenMessage.h"

namespace {
FloatMatrix Sized(int32_t rows, int32_t columns) { return FloatMatrix::Filled(rows, columns, 0.0f); }

FloatMatrix Refuse(const FloatMatrix& left, const char16_t* text) {
  ShowScreenMessage(ScreenMessageWarningColour, WideText(text));
  return left;
}

// Shared body of the three element-wise operations; op receives a's element first, which matters
// for the difference.
template <class Op>
FloatMatrix ElementWise(const FloatMatrix& a, const FloatMatrix& b, Op op, const char16_t* refusal) {
  if (!a.SameShape(b)) return Refuse(a, refusal);
  FloatMatrix out = Sized(a.Rows, a.Columns);
  for (int32_t i = 0; i < a.Rows; ++i)
    for (int32_t j = 0; j < a.Columns; ++j) out.At(i, j) = op(a.At(i, j), b.At(i, j));
  return out;
}
}  // namespace

FloatMatrix::FloatMatrix() {
  for (int32_t i = 0; i < Rows; ++i) {
    DynamicArray<float> row;
    for (int32_t j = 0; j < Columns; ++j) row.Add(0.0f);
    Values.Add(std::move(row));
  }
}

// Negative counts become 0, giving an empty matrix.
FloatMatrix FloatMatrix::Filled(int32_t rows, int32_t columns, float value) {
  FloatMatrix m;
  m.Rows = rows < 0 ? 0 : rows;
  m.Columns = columns < 0 ? 0 : columns;
  // The default constructor has already added two rows of zeros; they must go before the new rows
  // are added.
  m.Values = DynamicArray<DynamicArray<float>>();
  for (int32_t i = 0; i < m.Rows; ++i) {
    DynamicArray<float> row;
    for (int32_t j = 0; j < m.Columns; ++j) row.Add(value);
    m.Values.Add(std::move(row));
  }
  return m;
}

FloatMatrix FloatMatrix::Generated(int32_t rows, int32_t columns, const std::function<float()>& generator) {
  FloatMatrix m = Sized(rows, columns);
  // Uses the matrix's own counts, so negative arguments mean no generator calls.
  for (int32_t i = 0; i < m.Rows; ++i)
    for (int32_t j = 0; j < m.Columns; ++j) m.At(i, j) = generator();
  return m;
}

// Skips first, then keeps: for a 2 by 2 shape, {9,1,2,3,4} with skip 1 and keep 3 leaves {1,2,3},
// gains -1 and reads as rows {1,2} and {3,-1}. Values beyond the shape are ignored.
FloatMatrix FloatMatrix::FromFlatArray(int32_t rows, int32_t columns, const std::vector<float>& values, int32_t skip,
                                       int32_t keep, bool* ok) {
  std::vector<float> flat = values;
  if (skip >= 1) flat.erase(flat.begin(), flat.begin() + std::min<size_t>(flat.size(), static_cast<size_t>(skip)));
  if (keep > 0 && static_cast<size_t>(keep) < flat.size()) flat.resize(static_cast<size_t>(keep));
  FloatMatrix m = Sized(rows, columns);
  const size_t count = static_cast<size_t>(m.Rows) * static_cast<size_t>(m.Columns);
  // The count > 0 test keeps count - 1 from wrapping round for an empty shape. For a 1 by 1 shape
  // an empty array is one value short, so it yields -1.
  if (count > 0 && flat.size() == count - 1) flat.insert(flat.begin() + static_cast<ptrdiff_t>(count - 1), -1.0f);
  if (flat.size() < count) {
    // Shorter than one value short: no matrix of this shape can be read from it.
    if (ok) *ok = false;
    return m;
  }
  if (ok) *ok = true;
  size_t at = 0;
  for (int32_t i = 0; i < m.Rows; ++i)
    for (int32_t j = 0; j < m.Columns; ++j) m.At(i, j) = flat[at++];
  return m;
}

// Each element is a row of a times a column of b, summed in one float. Keeping k rising matters,
// as another order could round differently. With n = 6 the stepped loop takes terms 0 to 3 and the
// last loop 4 and 5; n = 0 leaves zeros.
FloatMatrix FloatMatrix::Multiply(const FloatMatrix& a, const FloatMatrix& b) {
  if (a.Columns != b.Rows) return Refuse(a, u"matrix product: the inner counts differ.");
  FloatMatrix out = Sized(a.Rows, b.Columns);
  const int32_t n = a.Columns;
  for (int32_t i = 0; i < a.Rows; ++i) {
    const DynamicArray<float>& left = a.Values[i];
    for (int32_t j = 0; j < b.Columns; ++j) {
      float sum = 0.0f;
      int32_t k = 0;
      // Four terms a step, in rising k, then the rest.
      for (; k + 4 <= n; k += 4) {
        sum += left[k] * b.Values[k][j];
        sum += left[k + 1] * b.Values[k + 1][j];
        sum += left[k + 2] * b.Values[k + 2][j];
        sum += left[k + 3] * b.Values[k + 3][j];
      }
      for (; k < n; ++k) sum += left[k] * b.Values[k][j];
      out.At(i, j) = sum;
    }
  }
  return out;
}

FloatMatrix FloatMatrix::Add(const FloatMatrix& a, const FloatMatrix& b) {
  return ElementWise(a, b, [](float x, float y) { return x + y; }, u"matrix sum: the shapes differ.");
}
FloatMatrix FloatMatrix::Subtract(const FloatMatrix& a, const FloatMatrix& b) {
  return ElementWise(a, b, [](float x, float y) { return x - y; }, u"matrix difference: the shapes differ.");
}
FloatMatrix FloatMatrix::MultiplyElements(const FloatMatrix& a, const FloatMatrix& b) {
  return ElementWise(a, b, [](float x, float y) { return x * y; }, u"element product: the shapes differ.");
}

FloatMatrix FloatMatrix::Transposed() const {
  // The counts are swapped here to match the swapped indices below: 2 by 3 becomes 3 by 2.
  FloatMatrix out = Sized(Columns, Rows);
  for (int32_t i = 0; i < Rows; ++i)
    for (int32_t j = 0; j < Columns; ++j) out.At(j, i) = At(i, j);
  return out;
}

FloatMatrix FloatMatrix::Scaled(float factor) const {
  FloatMatrix out = *this;
  for (auto& row : out.Values)
    for (float& v : row) v *= factor;
  return out;
}

FloatMatrix FloatMatrix::Complement() const {
  FloatMatrix out = *this;
  for (auto& row : out.Values)
    for (float& v : row) v = 1.0f - v;
  return out;
}

// Calls function once per element, in row order; Sigmoid has the signature it takes.
FloatMatrix FloatMatrix::Mapped(float (*function)(float)) const {
  FloatMatrix out = *this;
  for (auto& row : out.Values)
    for (float& v : row) v = function(v);
  return out;
}

// Everything stays on one line: a 1 by 2 matrix of zeros gives "1, 2| 0.000000 ; 0.000000".
std::string FloatMatrix::Describe() const {
  std::string text = std::to_string(Rows) + ", " + std::to_string(Columns);
  for (const auto& row : Values) {
    text += "| ";
    for (int32_t j = 0; j < row.Num(); ++j) {
      if (j) text += " ; ";
      text += std::to_string(row[j]);
    }
  }
  return text;
}

// Maps 0 to 0.5 and large inputs towards 0 or 1. The exponential is taken in double because for x
// = -100 it would overflow a float.
float Sigmoid(float x) { return static_cast<float>(1.0 / (std::exp(-static_cast<double>(x)) + 1.0)); }
