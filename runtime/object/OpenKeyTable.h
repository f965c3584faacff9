#pragma once
// OpenKeyTable: the object table's own hash map. Entries sit in one array (open addressing,
// linear probing in Robin Hood order, backward-shift removal), so a lookup costs about one cache line however many
// objects there are, and adding or removing allocates nothing but an occasional doubling. The
// capacity is a power of two kept above 8/7 of the count (Robin Hood order keeps probes short at
// that load, and the tables stay small); nothing is allocated before the first
// insert, and the table never shrinks. Hash gives a size_t; its bits are spread here by a
// Fibonacci multiply, so plain key values (addresses, counted name numbers) do not pile up in runs;
// a hash may keep its low bits unspread (Home) to place related keys side by side.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename Key, typename Value, typename Hash>
class OpenKeyTable {
 public:
  Value* Find(const Key& key) {
    const int64_t at = IndexOf(key);
    return at < 0 ? nullptr : &entries_[static_cast<size_t>(at)].value;
  }
  const Value* Find(const Key& key) const { return const_cast<OpenKeyTable*>(this)->Find(key); }

  // The value of the key, made (value-initialised) when it is new. The reference holds until the
  // next insert or removal.
  Value& FindOrAdd(const Key& key) {
    if (const int64_t at = IndexOf(key); at >= 0) return entries_[static_cast<size_t>(at)].value;
    if ((count_ + 1) * 8 > entries_.size() * MaxLoadEighths()) Grow();
    ++count_;
    return entries_[Insert(Entry{key, Value{}, true})].value;
  }

  // True when the key was there.
  bool Remove(const Key& key) {
    const int64_t at = IndexOf(key);
    if (at < 0) return false;
    // Backward shift: the displaced entries after it move up one, up to the first empty entry or
    // entry at its home (entries of a run are in home order), so no tombstones are left.
    size_t hole = static_cast<size_t>(at);
    for (size_t next = (hole + 1) & Mask(); entries_[next].used && Distance(next) > 0; next = (next + 1) & Mask()) {
      entries_[hole] = entries_[next];
      hole = next;
    }
    entries_[hole].used = false;
    --count_;
    return true;
  }

  size_t Size() const { return count_; }

 private:
  struct Entry {
    Key key{};
    Value value{};
    bool used = false;
  };

  size_t Mask() const { return entries_.size() - 1; }
  // A hash with runs (Hash::kRunBits) keeps its low bits as the place within a run of that many
  // entries and spreads only the rest, so keys that differ only there stay neighbours.
  static constexpr int RunBits() {
    if constexpr (requires { Hash::kRunBits; })
      return Hash::kRunBits;
    else
      return 0;
  }
  // Runs that land on one another add up their entries there, so a table with runs is kept
  // emptier (3/8 full at most) for its probes to stay short.
  static constexpr size_t MaxLoadEighths() { return RunBits() > 0 ? 3 : 7; }
  size_t Home(const Key& key) const {
    const uint64_t hash = static_cast<uint64_t>(Hash{}(key));
    const size_t run = static_cast<size_t>(((hash >> RunBits()) * 0x9E3779B97F4A7C15ull) >> shift_);
    return (run + static_cast<size_t>(hash & ((uint64_t{1} << RunBits()) - 1))) & Mask();
  }
  // How far the entry at the index sits from its home.
  size_t Distance(size_t index) const { return (index - Home(entries_[index].key)) & Mask(); }

  int64_t IndexOf(const Key& key) const {
    if (count_ == 0) return -1;
    size_t i = Home(key);
    for (size_t distance = 0; entries_[i].used; ++distance, i = (i + 1) & Mask()) {
      if (entries_[i].key == key) return static_cast<int64_t>(i);
      if (Distance(i) < distance) return -1;  // the key would have taken this entry's place
    }
    return -1;
  }
  // Robin Hood insertion: an entry nearer its home than the one being placed gives way, which
  // keeps every run in home order. Answers where the given entry went.
  size_t Insert(Entry carried) {
    size_t placedAt = entries_.size();
    size_t i = Home(carried.key);
    for (size_t distance = 0;; ++distance, i = (i + 1) & Mask()) {
      if (!entries_[i].used) {
        entries_[i] = carried;
        return placedAt == entries_.size() ? i : placedAt;
      }
      const size_t theirs = Distance(i);
      if (theirs < distance) {
        std::swap(carried, entries_[i]);
        if (placedAt == entries_.size()) placedAt = i;
        distance = theirs;
      }
    }
  }
  void Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(old.empty() ? 16 : old.size() * 2);
    shift_ = 64 - std::countr_zero(entries_.size());
    for (Entry& entry : old)
      if (entry.used) Insert(entry);
  }

  std::vector<Entry> entries_;
  size_t count_ = 0;
  int shift_ = 64;  // 64 - log2(capacity)
};
