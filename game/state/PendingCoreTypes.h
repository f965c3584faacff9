#pragma once
// Stand-ins for the shared text, array and name types until their own headers are merged; the
// names and meanings are those of the shared types, so code written against them stays put.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

using WideText = std::u16string;
template <typename T>
using DynamicArray = std::vector<T>;

inline char16_t FoldUnitUpper(char16_t u) { return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u; }

inline int CompareWideTextNoCase(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const int fa = FoldUnitUpper(a[i]), fb = FoldUnitUpper(b[i]);
    if (fa != fb) return fa - fb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

inline uint32_t HashWideTextNoCase(std::u16string_view text) {
  uint32_t h = 2166136261u;
  for (char16_t u : text) h = (h ^ FoldUnitUpper(u)) * 16777619u;
  return h;
}

inline WideText WideFromNarrow(std::string_view s) { return WideText(s.begin(), s.end()); }

// An interned name: an index into the process's name table and a number; compared by value.
struct NameValue {
  uint32_t Index = 0; // 0 = the empty name
  int32_t Number = 0;

  static NameValue FromText(std::u16string_view text) {
    if (text.empty()) return {};
    static std::mutex lock;
    static std::vector<WideText> names{WideText()};
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 1; i < names.size(); ++i) {
      if (CompareWideTextNoCase(names[i], text) == 0) return {uint32_t(i), 0};
    }
    names.emplace_back(text);
    Table() = &names;
    return {uint32_t(names.size() - 1), 0};
  }
  static NameValue FromLiteral(const char* text) { return FromText(WideFromNarrow(text)); }
  WideText ToText() const { return (Index == 0 || !Table()) ? WideText() : (*Table())[Index]; }
  bool IsNone() const { return Index == 0; }
  uint64_t Bits() const { return uint64_t(Index) | (uint64_t(uint32_t(Number)) << 32); }
  bool operator==(const NameValue&) const = default;

private:
  static const std::vector<WideText>*& Table() {
    static const std::vector<WideText>* table = nullptr;
    return table;
  }
};

// The process clock in seconds, advanced by the frame loop.
inline double& PendingProcessClock() {
  static double seconds = 0.0;
  return seconds;
}
inline double ReadProcessClock() { return PendingProcessClock(); }
