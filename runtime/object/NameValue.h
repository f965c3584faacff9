#pragma once
// NameValue: an interned name, 8 bytes {entry index, number}, compared by value.
//
// Texts are interned once into a process-wide table and never removed. The lookup ignores
// letter case; the first spelling a text was made with is the one kept and given back. A trailing
// "_<digits>" becomes the number: "Foo_3" is entry "Foo" with number 4 (the parsed suffix + 1),
// so that 0 can mean "no suffix" and "Foo" and "Foo_0" stay different names. Case is folded as
// every case-insensitive key of the program folds it (FoldWideTextUnit). The table is safe to
// use from any thread; entries never move, so a name's text stays readable without a lock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class WideText;

class NameValue {
 public:
  // The none name: entry 0 ("None"), number 0.
  constexpr NameValue() = default;

  // Find-or-add; the empty text is the none name. The text is split into base and number as described above.
  explicit NameValue(std::u16string_view text);
  explicit NameValue(const char16_t* text) : NameValue(std::u16string_view(text ? text : u"")) {}
  explicit NameValue(const WideText& text);
  // A narrow text is 7-bit; bytes of 0x80 and above become '?' (CopyNarrowToWideText).
  explicit NameValue(std::string_view narrowText);
  explicit NameValue(const char* narrowText) : NameValue(std::string_view(narrowText ? narrowText : "")) {}
  // Find-or-add of the base text as it is (no split), with the stored number given directly
  // (0 = no suffix, n = suffix n - 1).
  NameValue(std::u16string_view baseText, int32_t number);

  // Find only: the none name when the text (after the split) has never been interned. Use it for
  // texts read from files or the command line, which need not grow the table.
  static NameValue FindExisting(std::u16string_view text);

  bool IsNone() const { return index_ == 0 && number_ == 0; }
  uint32_t GetIndex() const { return index_; }
  // The stored number: 0 without a suffix, else the suffix + 1.
  int32_t GetNumber() const { return number_; }
  NameValue WithNumber(int32_t number) const { NameValue n = *this; n.number_ = number; return n; }

  // The entry's text, without the number (the first spelling made). Stable for the process.
  std::u16string_view GetBaseText() const;
  // The whole name as text: base, then "_<number - 1>" when the number is not 0.
  std::u16string ToString() const;
  WideText ToText() const;
  // The same in 7-bit narrow form for log lines; units above 0x7F become '?'.
  std::string ToNarrowString() const;

  // Low word + high word, as the hashed maps of the program expect.
  uint32_t GetHash() const { return index_ + static_cast<uint32_t>(number_); }

  friend bool operator==(NameValue a, NameValue b) { return a.index_ == b.index_ && a.number_ == b.number_; }
  friend bool operator!=(NameValue a, NameValue b) { return !(a == b); }
  // An order for sorted containers (by entry, then number; not alphabetical).
  friend bool operator<(NameValue a, NameValue b) {
    return a.index_ != b.index_ ? a.index_ < b.index_ : a.number_ < b.number_;
  }

  // Splits a trailing "_<digits>" off a text: digits without a leading zero (a lone "0" is
  // allowed), a value below 2147483647, and a non-empty base. Returns false when there is none.
  static bool SplitTrailingNumber(std::u16string_view text, std::u16string_view& base, int32_t& parsed);

  // Number of entries in the table (for tests and diagnostics).
  static size_t GetEntryCount();

 private:
  uint32_t index_ = 0;
  int32_t number_ = 0;
};

static_assert(sizeof(NameValue) == 8);

template <>
struct std::hash<NameValue> {
  size_t operator()(NameValue n) const noexcept { return n.GetHash(); }
};
