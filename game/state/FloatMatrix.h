#pragma once
// FloatMatrix: a dense matrix of 32-bit floats, a plain value copied deeply, that the drawing
// classifier's network computes with. Every operation returns a new matrix. The element-wise
// operations and the product refuse shapes that do not fit by returning a copy of the left
// operand unchanged (with a status text).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/DynamicArray.h"

struct FloatMatrix {
  int32_t Rows = 2;
  int32_t Columns = 2;
  DynamicArray<DynamicArray<float>> Values;  // Rows rows of Columns values

  FloatMatrix();  // 2 by 2, zeros

  float At(int32_t row, int32_t column) const { return Values[row][column]; }
  float& At(int32_t row, int32_t column) { return Values[row][column]; }

  static FloatMatrix Filled(int32_t rows, int32_t columns, float value);
  // Row by row, left to right, each element the next result of the generator.
  static FloatMatrix Generated(int32_t rows, int32_t columns, const std::function<float()>& generator);
  // Row-major from a flat array: skip >= 1 drops that many values from the front, keep > 0 keeps
  // only that many; an array then one value short gets -1.0 (a bias input) as its last value. An
  // array shorter than that has no matrix of the shape: the result is filled with zeros and
  // ok (when given) is false.
  static FloatMatrix FromFlatArray(int32_t rows, int32_t columns, const std::vector<float>& values, int32_t skip,
                                   int32_t keep, bool* ok = nullptr);

  static FloatMatrix Multiply(const FloatMatrix& a, const FloatMatrix& b);
  static FloatMatrix Add(const FloatMatrix& a, const FloatMatrix& b);
  static FloatMatrix Subtract(const FloatMatrix& a, const FloatMatrix& b);
  static FloatMatrix MultiplyElements(const FloatMatrix& a, const FloatMatrix& b);
  FloatMatrix Transposed() const;
  FloatMatrix Scaled(float factor) const;
  FloatMatrix Complement() const;  // 1 - each element
  FloatMatrix Mapped(float (*function)(float)) const;

  bool SameShape(const FloatMatrix& other) const { return Rows == other.Rows && Columns == other.Columns; }
  // A diagnostic text: "R, C" then each row after "| " with its values joined by " ; ".
  std::string Describe() const;

  bool operator==(const FloatMatrix&) const = default;
};

float Sigmoid(float x);
