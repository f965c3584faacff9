/*
 * Builds the typed operations, for numbers, texts, arrays, bit runs and counts, on the virtual
 * byte-level Serialize of the concrete archive. Each works in both directions, branching on
 * loading or saving only where the two differ. Stored counts are checked against the bytes left
 * before memory is sized by them. Failures end in the error bit, not in a return value alone.
 */
#include "runtime/save/Archive.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

std::int64_t Archive::RemainingBytes() const {
  if (HasError()) return 0;
  // The position can lie past the end after a reader's limit is lowered, hence the clamp to 0.
  return std::max<std::int64_t>(0, TotalSize() - Tell());
}

void Archive::SwapBytes(void* data, std::size_t byteCount) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::reverse(bytes, bytes + byteCount);
}

void Archive::SerializeNumber(void* value, std::size_t byteCount) {
  // The host order and the flag cancel out: a big-endian host with the flag set does not swap.
  // Single bytes have no order.
  const bool swap = byteCount > 1 && ((std::endian::native != std::endian::little) !=
                                      ((flags_ & kArchiveFlagSwapBytes) != 0));
  if (!swap) {
    Serialize(value, static_cast<std::int64_t>(byteCount));
    return;
  }
  if (IsLoading()) {
    Serialize(value, static_cast<std::int64_t>(byteCount));
    SwapBytes(value, byteCount);
  } else {
    // Swapping a copy leaves the caller's value intact when saving; 8 bytes hold the widest number
    // type.
    std::uint8_t copy[8];
    std::memcpy(copy, value, byteCount);
    SwapBytes(copy, byteCount);
    Serialize(copy, static_cast<std::int64_t>(byteCount));
  }
}

void Archive::SerializeWideText(WideText& text) {
  if (IsSaving()) {
    const std::u16string_view units = text.View();
    // Equality is refused too, because the terminator adds one unit to the stored count.
    if (units.size() >= static_cast<std::size_t>(kMaxArchiveTextUnits)) {
      SetError();
      return;
    }
    // "ab" is stored as the count 3 and the units a, b, 0, which makes 4 + 6 = 10 bytes.
    std::int32_t count = units.empty() ? 0 : static_cast<std::int32_t>(units.size()) + 1;
    Serialize(count);
    if (count == 0) return;
    for (char16_t unit : units) {
      std::uint16_t stored = unit;
      Serialize(stored);
    }
    std::uint16_t terminator = 0;
    Serialize(terminator);
    return;
  }

  // Emptied up front, so every early return below leaves the text empty.
  text = WideText();
  std::int32_t count = 0;
  Serialize(count);
  if (HasError() || count == 0) return;
  // Halving the bytes left, rather than doubling the count, tests the fit: 20 bytes left admit at
  // most 10 units. This must precede the allocation below.
  if (count < 0 || count > kMaxArchiveTextUnits || count > RemainingBytes() / 2) {
    SetError();
    return;
  }
  std::u16string loaded(static_cast<std::size_t>(count), u'\0');
  for (char16_t& unit : loaded) {
    std::uint16_t stored = 0;
    Serialize(stored);
    unit = static_cast<char16_t>(stored);
  }
  // The count is at least 1 here, so back() is valid.
  if (HasError() || loaded.back() != u'\0') {
    SetError();
    return;
  }
  text = WideText(std::u16string_view(loaded.data(), loaded.size() - 1));
}

void Archive::SerializeFloatArray(std::vector<float>& values) {
  if (IsSaving() && values.size() > static_cast<std::size_t>(INT32_MAX)) {
    SetError();
    return;
  }
  std::int32_t count = IsSaving() ? static_cast<std::int32_t>(values.size()) : 0;
  if (!SerializeCount(count, sizeof(float))) {
    if (IsLoading()) values.clear();
    return;
  }
  if (IsLoading()) values.assign(static_cast<std::size_t>(count), 0.0f);
  for (float& value : values) Serialize(value);
  // Drops the partly loaded or zeroed values after a failed read.
  if (IsLoading() && HasError()) values.clear();
}

void Archive::SerializeBits(void* data, std::int64_t bitCount) {
  if (bitCount < 0) {
    SetError();
    return;
  }
  const std::int64_t byteCount = (bitCount + 7) / 8;
  Serialize(data, byteCount);
  // For 11 bits, 2 bytes are read and the last is masked with (1 << 3) - 1 = 7, keeping its low 3
  // bits. Saving writes the spare bits as they are.
  if (IsLoading() && bitCount % 8 != 0) {
    auto* last = static_cast<std::uint8_t*>(data) + byteCount - 1;
    *last &= static_cast<std::uint8_t>((1u << (bitCount % 8)) - 1u);
  }
}

bool Archive::SerializeCount(std::int32_t& count, std::int64_t minElementBytes) {
  assert(minElementBytes >= 1);
  if (IsSaving()) {
    if (count < 0) {
      SetError();
      return false;
    }
    Serialize(count);
    return !HasError();
  }
  Serialize(count);
  // Dividing avoids an overflowing product, and the lower bound of 1 prevents division by zero
  // where asserts are compiled out.
  if (!HasError() && (count < 0 || count > RemainingBytes() / std::max<std::int64_t>(1, minElementBytes))) {
    SetError();
  }
  if (HasError()) {
    count = 0;
    return false;
  }
  return true;
}

void Archive::WriteBytes(const void* data, std::int64_t byteCount) {
  assert(IsSaving());
  // Casting const away relies on a saving archive only reading from data.
  Serialize(const_cast<void*>(data), byteCount);
}

void Archive::WriteWideText(std::u16string_view text) {
  assert(IsSaving());
  WideText copy(text);
  SerializeWideText(copy);
}

WideText Archive::ReadWideText() {
  assert(IsLoading());
  WideText text;
  SerializeWideText(text);
  return text;
}
