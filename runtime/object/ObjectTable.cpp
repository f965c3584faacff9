#include "runtime/object/ObjectTable.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <new>
#include <vector>

#include "core/BitArrayIterator.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/ObjectMemoryPool.h"
#include "runtime/object/OpenKeyTable.h"
#include "runtime/object/WeakObjectRef.h"

namespace {

// The keys are hashed so that objects made one after another land in neighbouring entries: the
// low bits of each hash (the run, OpenKeyTable.h) are where the key sits within a short run of
// entries, the rest pick the run. Objects are made in bursts (a spawn and its sub-objects, a
// level's actors) whose addresses and counted names follow on from each other; entries laid out
// in that order are filled and emptied a cache line at a time instead of one random line each.

struct OwnerName {
  const ObjectBase* owner;
  NameValue name;
  friend bool operator==(const OwnerName&, const OwnerName&) = default;
};

constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

// A name's runs: consecutive numbers of one text (Class_0, Class_1, ...) take every second entry
// of a run of 64, so 32 of them share a run and another run landing on it has room to mingle
// instead of pushing a whole run along; names without a number, one run per text. (Counted names
// are kept in pages instead, below; the hashes still place any key.)
struct NameHash {
  static constexpr int kRunBits = 6;
  size_t operator()(NameValue name) const noexcept {
    const uint64_t number = static_cast<uint32_t>(name.GetNumber());
    const uint64_t run = (static_cast<uint64_t>(name.GetIndex()) * kMix) ^ (number >> (kRunBits - 1));
    return static_cast<size_t>((run << kRunBits) | ((number * 2) & ((1u << kRunBits) - 1)));
  }
};

// Every object takes at least 64 bytes, so no two objects share a 64-byte piece of memory: the
// piece's number is an address's place in a run without clashing.
static_assert(sizeof(ObjectBase) >= 64);
constexpr int kAddressGrainBits = 6;

// Under one owner, consecutive numbers are neighbours (every second entry, as above); with one
// name, owners made one after another are (sub-objects of consecutive spawns).
struct OwnerNameHash {
  static constexpr int kRunBits = 8;
  size_t operator()(const OwnerName& key) const noexcept {
    const uint64_t owner = reinterpret_cast<uintptr_t>(key.owner) >> kAddressGrainBits;
    const uint64_t number = static_cast<uint32_t>(key.name.GetNumber());
    const uint64_t run = ((owner >> kRunBits) * kMix) ^ (static_cast<uint64_t>(key.name.GetIndex()) << 32) ^
                         (number >> (kRunBits - 1));
    return static_cast<size_t>((run << kRunBits) | ((owner + number * 2) & ((1u << kRunBits) - 1)));
  }
};

// One run per 16 KB of memory, an object's place in it by its address: objects allocated one
// after another fill a run in order, and two objects of one run never share a home.
struct AddressHash {
  static constexpr int kRunBits = 8;
  size_t operator()(const ObjectBase* object) const noexcept {
    return reinterpret_cast<uintptr_t>(object) >> kAddressGrainBits;
  }
};

// An owner with at most this many owned objects has them found by walking its own list (they sit
// next to it in memory) rather than by the owner-and-name index, which would cost one random
// cache line per object: most owners are actors with a handful of components. Past it, all its
// objects enter the index and stay there for the owner's life. Eight keeps the walk within a few
// lines.
constexpr int32_t kWalkedOwnedLimit = 8;

// Whether the objects of that owner are in the owner-and-name index (top-level ones always are).
bool IsOwnerIndexed(const ObjectBase* owner, int32_t ownedCount) { return !owner || ownedCount < 0; }

// Counted names (a number after the text: every unnamed object's "Class_N") are kept in pages of
// this many consecutive numbers, found by the key with the number's high bits. Unnamed objects
// of a class take the next numbers, so the chains of objects made together fill a page in order
// and a page table many times smaller than the objects stays in cache; a hashed entry per name
// would cost a cache line each once the indexes outgrow the cache. Our choice: 64 (512 bytes).
constexpr int kPageBits = 6;
constexpr uint32_t kPageSize = 1u << kPageBits;

NameValue PageNameOf(NameValue name) {
  return name.WithNumber(static_cast<int32_t>(static_cast<uint32_t>(name.GetNumber()) >> kPageBits));
}
NameValue NameOf(NameValue name) { return name; }
NameValue NameOf(const OwnerName& key) { return key.name; }
NameValue PageKeyOf(NameValue name) { return PageNameOf(name); }
OwnerName PageKeyOf(const OwnerName& key) { return OwnerName{key.owner, PageNameOf(key.name)}; }

// Page keys are few and unrelated to one another: spread plainly.
struct PageHash {
  size_t operator()(NameValue name) const noexcept {
    return static_cast<size_t>((static_cast<uint64_t>(name.GetIndex()) << 32) ^ static_cast<uint32_t>(name.GetNumber()));
  }
  size_t operator()(const OwnerName& key) const noexcept {
    return static_cast<size_t>(reinterpret_cast<uintptr_t>(key.owner) * kMix) ^ (*this)(key.name);
  }
};

}  // namespace

struct ObjectTable::Indexes {
  // Chains by key: names without a number in a hashed entry each, counted names in pages. The
  // reference FindOrAdd gives is stable until the key is removed, and the caller links the slot
  // into it at once (an empty chain counts as absent).
  template <typename Key, typename Hash>
  class ChainIndex {
   public:
    Chain* Find(const Key& key) {
      const uint32_t number = static_cast<uint32_t>(NameOf(key).GetNumber());
      if (number == 0) return direct_.Find(key);
      Page* const* page = pages_.Find(PageKeyOf(key));
      if (!page) return nullptr;
      Chain& chain = (*page)->chains[number & (kPageSize - 1)];
      return chain.head >= 0 ? &chain : nullptr;
    }
    Chain& FindOrAdd(const Key& key) {
      const uint32_t number = static_cast<uint32_t>(NameOf(key).GetNumber());
      if (number == 0) return direct_.FindOrAdd(key);
      Page*& page = pages_.FindOrAdd(PageKeyOf(key));
      if (!page) page = TakePage();
      Chain& chain = page->chains[number & (kPageSize - 1)];
      if (chain.head < 0) ++page->used;
      return chain;
    }
    // After the key's chain was left empty.
    void Remove(const Key& key) {
      const uint32_t number = static_cast<uint32_t>(NameOf(key).GetNumber());
      if (number == 0) {
        direct_.Remove(key);
        return;
      }
      const Key pageKey = PageKeyOf(key);
      Page** page = pages_.Find(pageKey);
      if (!page) return;
      (*page)->chains[number & (kPageSize - 1)] = Chain{};
      if (--(*page)->used > 0) return;
      spare_.push_back(*page);
      pages_.Remove(pageKey);
    }

   private:
    struct Page {
      Chain chains[kPageSize];
      uint32_t used = 0;  // chains not empty
    };
    Page* TakePage() {
      if (spare_.empty()) return new Page();
      Page* page = spare_.back();
      spare_.pop_back();
      return page;
    }

    OpenKeyTable<Key, Chain, Hash> direct_;
    OpenKeyTable<Key, Page*, PageHash> pages_;
    std::vector<Page*> spare_;  // emptied pages, kept for reuse like the tables' entries
  };

  ChainIndex<NameValue, NameHash> byName;
  ChainIndex<OwnerName, OwnerNameHash> byOwnerName;
  // Objects outside the memory pool only: a pooled cell records its own slot. Tolerates pointers
  // to gone objects.
  OpenKeyTable<const ObjectBase*, int32_t, AddressHash> slotOf;
};

ObjectTable::ObjectTable() : indexes_(new Indexes()) {}

void WeakObjectRef::Set(const ObjectBase* object) {
  // The pointer is valid for this call (the rule for plain pointers), so its own index finds the
  // slot; an object being freed (serial 0) is not referenced.
  const ObjectTable::Slot* slot = object ? ObjectTable::Get().SlotAt(object->GetObjectTableIndex(), object) : nullptr;
  if (!slot) {
    Reset();
    return;
  }
  slotIndex = object->GetObjectTableIndex();
  serial = slot->serial;
}

const ObjectTable::Slot* ObjectTable::FindSlot(const ObjectBase* object) const {
  if (const int32_t* record = ObjectMemoryPool::Get().FindSlotRecord(object)) {
    // A free cell, or an address inside a cell other than its start, finds no slot.
    if (*record < 0) return nullptr;
    const Slot& slot = slots_[*record];
    return slot.object == object ? &slot : nullptr;
  }
  const int32_t* index = indexes_->slotOf.Find(object);
  return index ? &slots_[*index] : nullptr;
}

uint32_t ObjectTable::GetFlags(const ObjectBase* object) const {
  const Slot* slot = FindSlot(object);
  return slot ? slot->flags : 0;
}

void ObjectTable::SetKeepAlive(const ObjectBase* object, bool keep) {
  const Slot* found = FindSlot(object);
  if (!found) return;
  Slot& slot = const_cast<Slot&>(*found);
  slot.flags = keep ? (slot.flags | kKeepAliveFlag) : (slot.flags & ~kKeepAliveFlag);
}

void ObjectTable::Link(Chain& chain, int32_t index, LinkMember link) {
  ChainLink& added = links_[index].*link;
  added.previous = chain.tail;
  added.next = -1;
  if (chain.tail >= 0)
    (links_[chain.tail].*link).next = index;
  else
    chain.head = index;
  chain.tail = index;
}

bool ObjectTable::Unlink(Chain& chain, int32_t index, LinkMember link) {
  ChainLink& removed = links_[index].*link;
  if (removed.previous >= 0)
    (links_[removed.previous].*link).next = removed.next;
  else
    chain.head = removed.next;
  if (removed.next >= 0)
    (links_[removed.next].*link).previous = removed.previous;
  else
    chain.tail = removed.previous;
  removed = ChainLink{};
  return chain.head < 0;
}

void ObjectTable::AddToNameIndex(int32_t index, const ObjectBase* owner, NameValue name) {
  Link(indexes_->byName.FindOrAdd(name), index, &SlotLinks::byName);
  if (IsOwnerIndexed(owner, owner ? owner->ownedCount_ : 0))
    Link(indexes_->byOwnerName.FindOrAdd(OwnerName{owner, name}), index, &SlotLinks::byOwnerName);
}

void ObjectTable::RemoveFromNameIndex(int32_t index, const ObjectBase* owner, NameValue name) {
  if (Chain* named = indexes_->byName.Find(name); named && Unlink(*named, index, &SlotLinks::byName)) indexes_->byName.Remove(name);
  if (!IsOwnerIndexed(owner, owner ? owner->ownedCount_ : 0)) return;
  const OwnerName key{owner, name};
  if (Chain* keyed = indexes_->byOwnerName.Find(key); keyed && Unlink(*keyed, index, &SlotLinks::byOwnerName)) indexes_->byOwnerName.Remove(key);
}

void ObjectTable::JoinOwner(ObjectBase* object, ObjectBase* owner) {
  object->nextSibling_ = owner->firstOwned_;
  if (owner->firstOwned_) owner->firstOwned_->previousSibling_ = object;
  owner->firstOwned_ = object;
  if (owner->ownedCount_ < 0 || ++owner->ownedCount_ <= kWalkedOwnedLimit) return;
  // Too many to walk: index them all, oldest first, so each chain keeps the order they joined in.
  ObjectBase* oldest = owner->firstOwned_;
  while (oldest->nextSibling_) oldest = oldest->nextSibling_;
  for (ObjectBase* owned = oldest; owned; owned = owned->previousSibling_)
    Link(indexes_->byOwnerName.FindOrAdd(OwnerName{owner, owned->name_}), owned->tableIndex_, &SlotLinks::byOwnerName);
  owner->ownedCount_ = -1;
}

void ObjectTable::LeaveOwner(ObjectBase* object, ObjectBase* owner) {
  if (object->previousSibling_)
    object->previousSibling_->nextSibling_ = object->nextSibling_;
  else
    owner->firstOwned_ = object->nextSibling_;
  if (object->nextSibling_) object->nextSibling_->previousSibling_ = object->previousSibling_;
  object->nextSibling_ = object->previousSibling_ = nullptr;
  if (owner->ownedCount_ > 0) --owner->ownedCount_;
}

ObjectBase* ObjectTable::FindOwnedByWalk(NameValue name, const ObjectBase* owner,
                                         const ClassRecord* cls) const {
  // The list is newest first; the last match is the one that joined first.
  ObjectBase* found = nullptr;
  for (ObjectBase* owned = owner->firstOwned_; owned; owned = owned->nextSibling_) {
    if (owned->name_ != name || owned->tableIndex_ < 0) continue;
    if (slots_[owned->tableIndex_].flags & kPendingKillFlag) continue;
    if (cls && !owned->IsA(cls)) continue;
    found = owned;
  }
  return found;
}

void ObjectTable::Add(ObjectBase* object) {
  Slot entered;
  entered.object = object;
  entered.serial = nextSerial_;
  const int32_t index = slots_.Emplace(entered);
  if (static_cast<size_t>(index) >= links_.size()) links_.resize(static_cast<size_t>(index) + 1);
  // Serials are never 0; the counter wraps after 2^31 - 1 entries, far beyond any run.
  nextSerial_ = nextSerial_ == std::numeric_limits<int32_t>::max() ? 1 : nextSerial_ + 1;
  object->tableIndex_ = index;
  if (int32_t* record = ObjectMemoryPool::Get().FindSlotRecord(object))
    *record = index;
  else
    indexes_->slotOf.FindOrAdd(object) = index;
  AddToNameIndex(index, object->owner_, object->name_);
  if (ObjectBase* owner = object->owner_) JoinOwner(object, owner);
}

void ObjectTable::Reown(ObjectBase* object, ObjectBase* owner) {
  if (!FindSlot(object) || object->owner_ == owner) return;
  const int32_t index = object->tableIndex_;
  RemoveFromNameIndex(index, object->owner_, object->name_);
  if (ObjectBase* old = object->owner_) LeaveOwner(object, old);
  object->owner_ = owner;
  AddToNameIndex(index, owner, object->name_);
  if (owner) JoinOwner(object, owner);
}

void ObjectTable::Remove(ObjectBase* object) {
  if (!FindSlot(object)) return;
  const int32_t index = object->tableIndex_;
  if (int32_t* record = ObjectMemoryPool::Get().FindSlotRecord(object))
    *record = -1;
  else
    indexes_->slotOf.Remove(object);
  RemoveFromNameIndex(index, object->owner_, object->name_);
  if (slots_[index].flags & kPendingKillFlag) --pendingCount_;
  slots_.RemoveAt(index);
  object->tableIndex_ = -1;

  if (ObjectBase* owner = object->owner_) LeaveOwner(object, owner);
  // Collection frees owned objects first; anything still owned here loses its owner rather than
  // keep a dangling one.
  for (ObjectBase* owned = object->firstOwned_; owned;) {
    ObjectBase* next = owned->nextSibling_;
    if (owned->tableIndex_ >= 0) {
      RemoveFromNameIndex(owned->tableIndex_, object, owned->name_);
      AddToNameIndex(owned->tableIndex_, nullptr, owned->name_);
    }
    owned->owner_ = nullptr;
    owned->nextSibling_ = owned->previousSibling_ = nullptr;
    owned = next;
  }
  object->firstOwned_ = nullptr;
  object->ownedCount_ = 0;
}

void ObjectTable::MarkPendingKill(ObjectBase* object) {
  std::vector<ObjectBase*> work{object};
  while (!work.empty()) {
    ObjectBase* current = work.back();
    work.pop_back();
    // Live objects only (the one Destroy checked and what it owns): their own index is exact, no
    // lookup by address needed.
    const int32_t index = current->tableIndex_;
    if (index < 0) continue;
    Slot& slot = slots_[index];
    if (slot.flags & kPendingKillFlag) continue;
    slot.flags |= kPendingKillFlag;
    ++pendingCount_;
    pending_.push_back({index, slot.serial});
    for (ObjectBase* owned = current->firstOwned_; owned; owned = owned->nextSibling_) work.push_back(owned);
  }
}

size_t ObjectTable::FreeObject(ObjectBase* object) {
  size_t freed = 0;
  while (object->firstOwned_) freed += FreeObject(object->firstOwned_);
  const size_t size = object->class_->instanceSize;
  const size_t alignment = object->class_->alignment;
  // Nothing resolves to the object while its destructors run.
  slots_[object->tableIndex_].serial = 0;
  object->~ObjectBase();
  if (ObjectMemoryPool::IsPooled(size, alignment))
    ObjectMemoryPool::Get().Free(object, size, alignment);
  else
    ::operator delete(static_cast<void*>(object), std::align_val_t(alignment));
  return freed + 1;
}

size_t ObjectTable::CollectPending() {
  if (collecting_) return 0;
  collecting_ = true;
  size_t freed = 0;
  // Destructors may mark further objects; they join the end of the list and are freed in the same
  // call. The list keeps its memory for the next collection: a large one would otherwise be
  // allocated afresh, page by page, every frame that frees many objects.
  for (size_t i = 0; i < pending_.size(); ++i) {
    const PendingEntry entry = pending_[i];
    if (ObjectBase* object = Resolve(entry.index, entry.serial, true)) freed += FreeObject(object);
  }
  pending_.clear();
  collecting_ = false;
  return freed;
}

std::vector<ObjectBase*> ObjectTable::CollectObjectsOfClass(const ClassRecord* cls) const {
  std::vector<ObjectBase*> found;
  if (!cls) return found;
  for (BitArrayIterator it(slots_.GetAllocationBits()); it; it.Next()) {
    const Slot& slot = slots_[it.GetIndex()];
    if (slot.flags & kPendingKillFlag) continue;
    if (slot.object->HasAnyObjectFlags(ObjectFlag_ClassDefaultObject)) continue;
    if (slot.object->IsA(cls)) found.push_back(slot.object);
  }
  return found;
}

template <typename Test>
ObjectBase* ObjectTable::FirstLive(const Chain& chain, LinkMember link, Test&& test) const {
  for (int32_t index = chain.head; index >= 0;) {
    const Slot& slot = slots_[index];
    if (!(slot.flags & kPendingKillFlag) && test(slot.object)) return slot.object;
    index = (links_[index].*link).next;
  }
  return nullptr;
}

ObjectBase* ObjectTable::FindByName(NameValue name, const ObjectBase* owner, const ClassRecord* cls) const {
  auto passes = [cls](const ObjectBase* object) { return !cls || object->IsA(cls); };
  if (owner) {
    if (!IsOwnerIndexed(owner, owner->ownedCount_)) return FindOwnedByWalk(name, owner, cls);
    const Chain* keyed = indexes_->byOwnerName.Find(OwnerName{owner, name});
    return keyed ? FirstLive(*keyed, &SlotLinks::byOwnerName, passes) : nullptr;
  }
  const Chain* named = indexes_->byName.Find(name);
  return named ? FirstLive(*named, &SlotLinks::byName, passes) : nullptr;
}

ObjectBase* ObjectTable::FindByNameExact(NameValue name, const ObjectBase* owner) const {
  if (!IsOwnerIndexed(owner, owner ? owner->ownedCount_ : 0)) return FindOwnedByWalk(name, owner, nullptr);
  const Chain* keyed = indexes_->byOwnerName.Find(OwnerName{owner, name});
  if (!keyed) return nullptr;
  return FirstLive(*keyed, &SlotLinks::byOwnerName, [](const ObjectBase*) { return true; });
}
