#include "core/WideText.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <limits>
#include <utility>

#include "core/ArrayGrowth.h"
#include "core/Memory.h"
#include "core/TextEncoding.h"

namespace {

int32_t CountOf(std::size_t length) {
  assert(length < static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
  return length == 0 ? 0 : static_cast<int32_t>(length) + 1;
}

std::size_t LengthOf(const char16_t* text) {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The hash's fixed table: our choice is the reflected CRC-32 table (polynomial 0xEDB88320); any
// fixed table serves, since hashes only place keys in buckets. The hash is then CRC-32 over each
// folded unit's low and high byte, so it can be computed four bytes at a time ("slicing"): the
// three derived tables give the same result with independent lookups.
using HashTables = std::array<std::array<uint32_t, 256>, 4>;
constexpr HashTables MakeHashTables() {
  HashTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (int k = 1; k < 4; ++k) {
    for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
  return t;
}
constexpr HashTables kHashTables = MakeHashTables();

std::atomic<NarrowTextNoticeHandler> gNarrowTextNotice{nullptr};

}  // namespace

WideText::WideText(const char16_t* text) : WideText(std::u16string_view(text, LengthOf(text))) {}

WideText::WideText(std::u16string_view text) {
  const int32_t count = CountOf(text.size());
  if (count != 0) {
    SetTextCapacity(*this, count);
    std::memcpy(data_, text.data(), text.size() * sizeof(char16_t));
    data_[count - 1] = 0;
    count_ = count;
  }
}

WideText::WideText(const WideText& other) { Assign(other); }

WideText::WideText(WideText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

WideText::~WideText() { FreeMemory(data_); }

WideText& WideText::operator=(WideText&& other) noexcept {
  if (this != &other) {
    FreeMemory(data_);
    data_ = std::exchange(other.data_, nullptr);
    count_ = std::exchange(other.count_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

WideText WideText::FromUtf8(std::string_view utf8) { return WideText(std::u16string_view(Utf8ToUtf16(utf8))); }

std::string WideText::ToUtf8() const { return Utf16ToUtf8(View()); }

bool WideText::PointsIntoStorage(const char16_t* units) const {
  // Compared as addresses: units from elsewhere are never inside our block.
  const auto p = reinterpret_cast<std::uintptr_t>(units);
  const auto begin = reinterpret_cast<std::uintptr_t>(data_);
  return data_ != nullptr && p >= begin && p < begin + capacity_ * sizeof(char16_t);
}

void WideText::CopyIn(const char16_t* units, int32_t count, int32_t capacity) {
  // Units inside our own storage would move or vanish when it is resized: copy them out first.
  if (count != 0 && PointsIntoStorage(units)) {
    WideText copy(std::u16string_view(units, static_cast<std::size_t>(count)));
    CopyIn(copy.data_, count, capacity);
    return;
  }
  count_ = 0;
  if (capacity != capacity_) SetTextCapacity(*this, capacity);
  count_ = count;
  if (count != 0) std::memcpy(data_, units, static_cast<std::size_t>(count) * sizeof(char16_t));
}

WideText& WideText::Assign(const WideText& source) {
  if (this == &source) return *this;
  if (source.count_ == 0 && capacity_ == 0) {
    count_ = 0;
    return *this;
  }
  CopyIn(source.data_, source.count_, source.count_);
  return *this;
}

void WideText::AssignWithSlack(const char16_t* units, int32_t count, int32_t slack) {
  assert(count >= 0 && slack >= 0);
  if (count == 0 && slack == 0 && capacity_ == 0) {
    count_ = 0;
    return;
  }
  CopyIn(units, count, count + slack);
}

void WideText::AssignLiteral(const char16_t* literal) {
  if (literal != nullptr && literal == data_) return;
  const int32_t count = CountOf(LengthOf(literal));
  CopyIn(literal, count, count);
}

void WideText::Append(std::u16string_view units) {
  if (units.empty()) return;
  if (PointsIntoStorage(units.data())) {
    const WideText copy(units);
    Append(copy.View());
    return;
  }
  const int32_t oldLength = Length();
  count_ = CountOf(static_cast<std::size_t>(oldLength) + units.size());
  GrowTextStorage(*this);
  std::memcpy(data_ + oldLength, units.data(), units.size() * sizeof(char16_t));
  data_[count_ - 1] = 0;
}

void GrowTextStorage(WideText& text) {
  if (text.count_ <= text.capacity_) return;
  SetTextCapacity(text, CalculateArrayGrowth(text.count_, text.capacity_, sizeof(char16_t)));
}

void SetTextCapacity(WideText& text, int32_t newCapacity) {
  assert(newCapacity >= 0);
  if (newCapacity == text.capacity_) return;
  text.data_ = static_cast<char16_t*>(
      ReallocateMemory(text.data_, static_cast<std::size_t>(newCapacity) * sizeof(char16_t)));
  text.capacity_ = newCapacity;
  if (text.count_ > newCapacity) {  // cut short: the last unit kept becomes the terminator
    text.count_ = newCapacity;
    if (newCapacity != 0) text.data_[newCapacity - 1] = 0;
  }
}

char16_t* CopyNarrowToWideText(char16_t* destination, int32_t capacity, const char* source,
                               int32_t sourceLength, char16_t replacement) {
  if (sourceLength <= 0) return destination;
  bool lossy = false;
  char16_t* out = destination;
  for (int32_t i = 0; i < sourceLength; ++i) {
    if (out - destination >= capacity) return nullptr;
    const auto byte = static_cast<unsigned char>(source[i]);
    if (byte < 0x80) {
      *out++ = byte;
    } else {
      *out++ = replacement;
      lossy = true;
    }
  }
  if (lossy) ConvertNarrowTextToWide(source, sourceLength);
  return out;
}

NarrowTextNoticeHandler SetNarrowTextNoticeHandler(NarrowTextNoticeHandler handler) {
  return gNarrowTextNotice.exchange(handler);
}

void ConvertNarrowTextToWide(const char* source, int32_t length) {
  if (NarrowTextNoticeHandler handler = gNarrowTextNotice.load()) handler(source, length);
}

int CompareWideTextNoCase(const char16_t* a, const char16_t* b) {
  if (a == nullptr) a = u"";
  if (b == nullptr) b = u"";
  // Folding equal units first gives the same answer (they fold alike) without a branch per unit;
  // only 0 folds to 0, so equal folded units that are 0 end both texts.
  for (;; ++a, ++b) {
    const char16_t fa = FoldWideTextUnit(*a), fb = FoldWideTextUnit(*b);
    if (fa != fb) return static_cast<int>(fa) - static_cast<int>(fb);
    if (fa == 0) return 0;
  }
}

uint32_t HashWideTextNoCase(const char16_t* text) {
  // Per folded unit u: c = T[(h ^ u) & 0xFF] ^ (h >> 8); h = T[((u >> 8) ^ c) & 0xFF] ^ (c >> 8),
  // here two units per step where there are two.
  const auto& t = kHashTables;
  uint32_t h = 0;
  if (text == nullptr) return h;
  while (text[0] != 0) {
    const uint32_t u0 = FoldWideTextUnit(text[0]);
    if (text[1] == 0) {
      const uint32_t x = h ^ u0;
      return t[1][x & 0xFF] ^ t[0][(x >> 8) & 0xFF] ^ (h >> 16);
    }
    const uint32_t x = h ^ (u0 | static_cast<uint32_t>(FoldWideTextUnit(text[1])) << 16);
    h = t[3][x & 0xFF] ^ t[2][(x >> 8) & 0xFF] ^ t[1][(x >> 16) & 0xFF] ^ t[0][x >> 24];
    text += 2;
  }
  return h;
}

const char16_t* FindWideTextNoCase(const char16_t* text, const char16_t* needle) {
  if (text == nullptr || needle == nullptr || *needle == 0) return nullptr;
  const char16_t first = FoldWideTextUnit(*needle);
  for (; *text != 0; ++text) {
    if (FoldWideTextUnit(*text) != first) continue;
    // The rest of the needle against the text, stopping at the text's end.
    std::size_t k = 1;
    while (needle[k] != 0 && FoldWideTextUnit(text[k]) == FoldWideTextUnit(needle[k])) ++k;
    if (needle[k] == 0) return text;
  }
  return nullptr;
}

void DestroyTextArray(DynamicArray<WideText>& texts) { texts.Empty(); }
