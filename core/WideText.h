#pragma once
// WideText: the program's UTF-16 text, owned by value. Layout {data, count, capacity}: count
// counts the units in use including the terminating 0 (0 = empty), capacity the units allocated.
// An empty text reads as the static empty literal, so readers never see a null pointer. Storage
// is allocated only when there is something to hold; copies get exactly the source's count.
//
// Beside it, the text routines every subsystem shares. Case-insensitive compare, hash and search
// all fold with FoldWideTextUnit, so keys that compare equal always hash alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DynamicArray.h"

class WideText {
 public:
  WideText() = default;
  // A zero-terminated text; null reads as empty.
  WideText(const char16_t* text);  // NOLINT: literals convert implicitly on purpose
  explicit WideText(std::u16string_view text);
  WideText(const WideText& other);
  WideText(WideText&& other) noexcept;
  ~WideText();

  WideText& operator=(const WideText& other) { return Assign(other); }
  WideText& operator=(WideText&& other) noexcept;
  WideText& operator=(const char16_t* literal) {
    AssignLiteral(literal);
    return *this;
  }

  // Invalid UTF-8 becomes U+FFFD, one per maximal invalid subsequence.
  static WideText FromUtf8(std::string_view utf8);
  // Unpaired surrogates become U+FFFD.
  std::string ToUtf8() const;

  std::u16string_view View() const { return {CStr(), static_cast<std::size_t>(Length())}; }
  // Never null: the static empty literal while the text is empty.
  const char16_t* CStr() const { return count_ != 0 ? data_ : kEmptyLiteral; }
  int32_t Length() const { return count_ != 0 ? count_ - 1 : 0; }
  bool IsEmpty() const { return Length() == 0; }

  // The raw record, for code that works on the storage itself.
  const char16_t* Data() const { return data_; }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  // Copies source with storage of exactly its count (the source's slack is not kept). Nothing is
  // allocated when both the source's count and this text's capacity are 0.
  WideText& Assign(const WideText& source);
  // Copies count units (terminator included) into storage of exactly count + slack units, for a
  // caller that appends right after. Nothing is allocated when count, slack and capacity are 0.
  void AssignWithSlack(const char16_t* units, int32_t count, int32_t slack);
  // Copies a zero-terminated literal; storage is set to exactly its units unless it already is.
  void AssignLiteral(const char16_t* literal);

  // Appends units, growing the storage by the array growth rule.
  void Append(std::u16string_view units);
  WideText& operator+=(std::u16string_view units) {
    Append(units);
    return *this;
  }

  // Exact, case-sensitive equality of the units.
  friend bool operator==(const WideText& a, const WideText& b) { return a.View() == b.View(); }

  friend void GrowTextStorage(WideText& text);
  friend void SetTextCapacity(WideText& text, int32_t newCapacity);

 private:
  static constexpr char16_t kEmptyLiteral[1] = {0};

  bool PointsIntoStorage(const char16_t* units) const;
  void CopyIn(const char16_t* units, int32_t count, int32_t capacity);

  char16_t* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// After a text's count was raised: makes room for count units by the array growth rule, keeping
// the contents.
void GrowTextStorage(WideText& text);
// Sets the storage to exactly newCapacity units (0 frees it), keeping the leading contents; a
// text longer than that is cut and stays terminated.
void SetTextCapacity(WideText& text, int32_t newCapacity);

// The case fold of every case-insensitive routine: ASCII letters to upper case, every other unit
// unchanged. Our choice: this is the C runtime's upper-case conversion in the "C" locale the
// program runs in, fixed here so that a locale change can never move the hash of a stored key.
inline char16_t FoldWideTextUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// Widens sourceLength bytes into destination (room for capacity units): bytes below 0x80 as the
// same unit, others as the replacement unit, after which the narrow-text notice is called once.
// Answers the pointer past the last unit written (destination itself for an empty source), or
// null when the room ran out (the units written stay). Writes no terminator.
char16_t* CopyNarrowToWideText(char16_t* destination, int32_t capacity, const char* source,
                               int32_t sourceLength, char16_t replacement);

// The narrow-text notice: told of every source that CopyNarrowToWideText widened lossily. The
// runtime installs a handler that reports it; without one the notice does nothing.
using NarrowTextNoticeHandler = void (*)(const char* source, int32_t length);
// Installs handler (null removes it) and answers the previous one.
NarrowTextNoticeHandler SetNarrowTextNoticeHandler(NarrowTextNoticeHandler handler);
void ConvertNarrowTextToWide(const char* source, int32_t length);

// 0 when equal ignoring case, else the difference of the first folded units that differ; a text
// that ends first is smaller. Null reads as empty.
int CompareWideTextNoCase(const char16_t* a, const char16_t* b);
// Table-driven hash of the folded units up to the terminator; empty (or null) hashes to 0. Only
// for placing keys in memory: never stored.
uint32_t HashWideTextNoCase(const char16_t* text);
// The first position in text where needle occurs ignoring case, or null (also for a null text or
// needle, and for an empty needle).
const char16_t* FindWideTextNoCase(const char16_t* text, const char16_t* needle);

// Frees every element's text, then the array's storage.
void DestroyTextArray(DynamicArray<WideText>& texts);
