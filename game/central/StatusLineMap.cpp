/*
 * Keeps the elements in an indexed array, with buckets_ leading from a key's hash to its index
 * there. Find walks the entries of one hash, and AddPair goes through AddKey, which asks Find
 * first so that an equal key never gets a second element.
 */
#include "game/central/StatusLineMap.h"

#include <utility>

int32_t StatusLineMap::Find(const WideText& key) const {
  auto [first, last] = buckets_.equal_range(HashWideTextNoCase(key.CStr()));
  for (auto it = first; it != last; ++it)
    if (elements_[it->second].Key == key) return it->second;
  return -1;
}

int32_t StatusLineMap::AddKey(WideText&& key) {
  if (const int32_t existing = Find(key); existing >= 0) {
    elements_[existing].Key = std::move(key);
    elements_[existing].Value = WideText();
    return existing;
  }
  // Taken before the key is moved into the element below.
  const uint32_t hash = HashWideTextNoCase(key.CStr());
  const int32_t index = elements_.Add(Element{std::move(key), WideText()});
  buckets_.emplace(hash, index);
  return index;
}

int32_t StatusLineMap::AddPair(const WideText& key, const WideText& value) {
  const int32_t index = AddKey(WideText(key));
  elements_[index].Value = value;
  return index;
}

void StatusLineMap::Empty() {
  elements_.Empty();
  buckets_.clear();
}
