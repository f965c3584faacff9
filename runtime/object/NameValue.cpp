#include "runtime/object/NameValue.h"

#include "core/WideText.h"

#include <atomic>
#include <cassert>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

// The program's one case fold (ASCII letters), for both hash and compare, so a name compares
// and hashes like the same text in every other case-insensitive key of the program.
char16_t FoldUnit(char16_t u) { return FoldWideTextUnit(u); }

struct NoCaseHash {
  size_t operator()(std::u16string_view s) const noexcept {
    // FNV-1a over folded units: only places keys in buckets, never stored.
    uint64_t h = 1469598103934665603ull;
    for (char16_t u : s) {
      h ^= FoldUnit(u);
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

struct NoCaseEqual {
  bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i] && FoldUnit(a[i]) != FoldUnit(b[i])) return false;
    return true;
  }
};

// Entries live in fixed-size chunks that are never moved or freed, so a reader holding an index
// reads its text without taking the lock. Our choice: 4096 chunks of 4096 entries (16M names).
constexpr uint32_t kChunkSize = 4096;
constexpr uint32_t kMaxChunks = 4096;

struct NameEntry {
  std::u16string text;
};

class NameTable {
 public:
  static NameTable& Get() {
    // Never destroyed: names are used by static objects until the very end of the process.
    static NameTable* table = new NameTable();
    return *table;
  }

  uint32_t Find(std::u16string_view base) {
    if (base.empty()) return 0;
    const size_t hash = NoCaseHash{}(base);
    if (const uint32_t cached = FindCached(base, hash); cached != kNotFound) return cached;
    uint32_t found = kNotFound;
    {
      std::shared_lock lock(mutex_);
      auto it = lookup_.find(base);
      if (it != lookup_.end()) found = it->second;
    }
    if (found != kNotFound) Remember(hash, found);
    return found;
  }

  uint32_t FindOrAdd(std::u16string_view base) {
    if (base.empty()) return 0;  // the empty text is the none name
    if (uint32_t found = Find(base); found != kNotFound) return found;
    std::unique_lock lock(mutex_);
    if (auto it = lookup_.find(base); it != lookup_.end()) return it->second;
    return AddLocked(base);
  }

  const std::u16string& Text(uint32_t index) const {
    assert(index < count_.load(std::memory_order_acquire));
    return chunks_[index / kChunkSize][index % kChunkSize].text;
  }

  size_t Count() const { return count_.load(std::memory_order_acquire); }

  static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

 private:
  // Each thread remembers the texts it interned last, so a text met again (a component's name in
  // its class's constructor, every time one is made) skips the shared lock and the map. An entry
  // is only a hint: its text is compared again, and entries never move or change, so reading it
  // needs no lock. Our choice: 256 entries, placed by the text's hash.
  struct CachedName {
    size_t hash;
    uint32_t index;
  };
  static constexpr size_t kCachedNames = 256;
  static inline thread_local CachedName cache_[kCachedNames] = {};

  uint32_t FindCached(std::u16string_view base, size_t hash) const {
    const CachedName& cached = cache_[hash % kCachedNames];
    if (cached.hash != hash || cached.index == 0) return kNotFound;
    return NoCaseEqual{}(Text(cached.index), base) ? cached.index : kNotFound;
  }
  static void Remember(size_t hash, uint32_t index) { cache_[hash % kCachedNames] = {hash, index}; }

  NameTable() { AddLocked(u"None"); }

  uint32_t AddLocked(std::u16string_view base) {
    const uint32_t index = count_.load(std::memory_order_relaxed);
    const uint32_t chunk = index / kChunkSize;
    if (chunk >= kMaxChunks) return 0;  // table full: the none name, never a wrong one
    if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<NameEntry[]>(kChunkSize);
    NameEntry& entry = chunks_[chunk][index % kChunkSize];
    entry.text.assign(base);
    lookup_.emplace(std::u16string_view(entry.text), index);
    count_.store(index + 1, std::memory_order_release);
    return index;
  }

  mutable std::shared_mutex mutex_;
  std::unordered_map<std::u16string_view, uint32_t, NoCaseHash, NoCaseEqual> lookup_;
  std::unique_ptr<NameEntry[]> chunks_[kMaxChunks];
  std::atomic<uint32_t> count_{0};
};

std::u16string Widen(std::string_view narrow) {
  std::u16string wide(narrow.size(), u'\0');
  CopyNarrowToWideText(wide.data(), static_cast<int32_t>(wide.size()), narrow.data(),
                       static_cast<int32_t>(narrow.size()), u'?');
  return wide;
}

}  // namespace

bool NameValue::SplitTrailingNumber(std::u16string_view text, std::u16string_view& base, int32_t& parsed) {
  size_t digitsStart = text.size();
  while (digitsStart > 0 && text[digitsStart - 1] >= u'0' && text[digitsStart - 1] <= u'9') --digitsStart;
  const size_t digitCount = text.size() - digitsStart;
  // Ten digits at most: anything longer cannot be below 2147483647.
  if (digitCount == 0 || digitCount > 10 || digitsStart < 2 || text[digitsStart - 1] != u'_') return false;
  if (text[digitsStart] == u'0' && digitCount > 1) return false;  // "Foo_01" keeps its text
  int64_t value = 0;
  for (size_t i = digitsStart; i < text.size(); ++i) value = value * 10 + (text[i] - u'0');
  if (value >= 2147483647) return false;  // the stored number (value + 1) must fit
  base = text.substr(0, digitsStart - 1);
  parsed = static_cast<int32_t>(value);
  return true;
}

NameValue::NameValue(std::u16string_view text) {
  std::u16string_view base = text;
  int32_t parsed = 0;
  if (SplitTrailingNumber(text, base, parsed)) number_ = parsed + 1;
  index_ = NameTable::Get().FindOrAdd(base);
}

NameValue::NameValue(const WideText& text) : NameValue(text.View()) {}

NameValue::NameValue(std::string_view narrowText) : NameValue(std::u16string_view(Widen(narrowText))) {}

NameValue::NameValue(std::u16string_view baseText, int32_t number)
    : index_(NameTable::Get().FindOrAdd(baseText)), number_(number) {}

NameValue NameValue::FindExisting(std::u16string_view text) {
  std::u16string_view base = text;
  int32_t parsed = 0;
  NameValue result;
  if (SplitTrailingNumber(text, base, parsed)) result.number_ = parsed + 1;
  const uint32_t index = NameTable::Get().Find(base);
  if (index == NameTable::kNotFound) return NameValue();
  result.index_ = index;
  return result;
}

std::u16string_view NameValue::GetBaseText() const { return NameTable::Get().Text(index_); }

std::u16string NameValue::ToString() const {
  std::u16string text(GetBaseText());
  if (number_ != 0) {
    text += u'_';
    for (char c : std::to_string(static_cast<int64_t>(number_) - 1)) text += static_cast<char16_t>(c);
  }
  return text;
}

WideText NameValue::ToText() const { return WideText(std::u16string_view(ToString())); }

std::string NameValue::ToNarrowString() const {
  std::string narrow;
  for (char16_t u : ToString()) narrow += u < 0x80 ? static_cast<char>(u) : '?';
  return narrow;
}

size_t NameValue::GetEntryCount() { return NameTable::Get().Count(); }
