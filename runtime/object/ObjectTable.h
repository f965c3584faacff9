#pragma once
// ObjectTable: the process's table of live objects. Every object enters a slot when its base
// constructor runs and leaves it when it is freed; a slot carries the object, the serial number
// it entered with and the object-table flags (pending destruction, keep-alive). Free slots are
// reused, last freed first; serials come from one process-wide counter, so a weak reference to a
// freed object never matches the next object in its slot. The table also indexes objects by
// name and keeps the list of objects marked for destruction until CollectDestroyedObjects frees
// them. It belongs to the game thread: nothing here is locked. Never destroyed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/SlotArray.h"
#include "runtime/object/NameValue.h"

class ObjectBase;
struct ClassRecord;

class ObjectTable {
 public:
  // Object-table flags.
  static constexpr uint32_t kPendingKillFlag = 0x20000000;  // marked for destruction
  static constexpr uint32_t kKeepAliveFlag = 0x40000000;    // kept (no collector reads it)

  // Links of a slot in one of the name chains (slot indices, -1 at either end).
  struct ChainLink {
    int32_t previous = -1;
    int32_t next = -1;
  };

  // 16 bytes: a resolve reads only this, so four slots share a cache line. The name chains, used
  // when objects are made, renamed, found by name or freed, live in a side array (links_).
  struct Slot {
    ObjectBase* object = nullptr;
    int32_t serial = 0;  // 0 while the object is being freed
    uint32_t flags = 0;
  };
  struct SlotLinks {
    ChainLink byName;       // all objects of the name, creation order
    ChainLink byOwnerName;  // the objects of the name under the same owner, creation order
  };

  // Made on first use, on the game thread, before any other thread starts. A plain pointer
  // rather than a function-local static: every weak-reference resolve comes through here, and
  // the static's guard would cost a load and a branch each time.
  static ObjectTable& Get() {
    if (!instance_) [[unlikely]] instance_ = new ObjectTable();
    return *instance_;
  }

  // The object in the slot when the serial matches; an object marked for destruction only with
  // includeDestroying. Null for any index out of range.
  ObjectBase* Resolve(int32_t index, int32_t serial, bool includeDestroying) const {
    if (!slots_.IsAllocated(index)) return nullptr;
    const Slot& slot = slots_[index];
    if (slot.serial != serial || slot.serial == 0) return nullptr;
    if (!includeDestroying && (slot.flags & kPendingKillFlag)) return nullptr;
    return slot.object;
  }

  // The slot of an object that is in the table, else null. By address: it never reads the
  // object, so it answers for a pointer to a freed one too (IsObjectUsable).
  const Slot* FindSlot(const ObjectBase* object) const;
  // The slot at the index when it holds exactly that object (the object's own index, for a
  // pointer valid in the current call), else null. Constant time, no hash.
  const Slot* SlotAt(int32_t index, const ObjectBase* object) const {
    if (!slots_.IsAllocated(index)) return nullptr;
    const Slot& slot = slots_[index];
    return slot.object == object && slot.serial != 0 ? &slot : nullptr;
  }
  uint32_t GetFlags(const ObjectBase* object) const;
  // The object moves under another owner (its name stays; it is indexed under the new owner).
  void Reown(ObjectBase* object, ObjectBase* owner);
  void SetKeepAlive(const ObjectBase* object, bool keep);

  size_t GetSlotCount() const { return static_cast<size_t>(slots_.GetSlotCount()); }
  size_t GetLiveObjectCount() const { return static_cast<size_t>(slots_.Num()); }
  size_t GetPendingDestroyCount() const { return pendingCount_; }

  // Live objects (not marked for destruction) of the class or a derived class, in slot order,
  // without class default objects (object flag 0x10) and their sub-objects.
  std::vector<ObjectBase*> CollectObjectsOfClass(const ClassRecord* cls) const;

  // The first live object of that name (creation order), under that owner when one is given,
  // passing the class test when a class is given.
  ObjectBase* FindByName(NameValue name, const ObjectBase* owner, const ClassRecord* cls) const;
  // The live object of that name whose owner is exactly owner (null: a top-level object).
  ObjectBase* FindByNameExact(NameValue name, const ObjectBase* owner) const;

  // Marks the object and everything it owns for destruction (Destroy).
  void MarkPendingKill(ObjectBase* object);

 private:
  friend class ObjectBase;
  friend size_t CollectDestroyedObjects();

  struct PendingEntry {
    int32_t index;
    int32_t serial;
  };

  ObjectTable();

  inline static ObjectTable* instance_ = nullptr;

  void Add(ObjectBase* object);
  void Remove(ObjectBase* object);
  size_t CollectPending();
  size_t FreeObject(ObjectBase* object);

  SlotArray<Slot> slots_;  // its free list gives the last freed slot first
  std::vector<SlotLinks> links_;  // by slot index, as long as the slots have ever been
  int32_t nextSerial_ = 1;
  // Entries marked since the last collection; a freed one no longer resolves and is skipped.
  std::vector<PendingEntry> pending_;
  size_t pendingCount_ = 0;
  bool collecting_ = false;
  // The name indexes are chains threaded through the slots, so that adding and removing an
  // object costs the same however many objects share its name or its owner.
  struct Chain {
    int32_t head = -1;
    int32_t tail = -1;
  };
  using LinkMember = ChainLink SlotLinks::*;

  void Link(Chain& chain, int32_t index, LinkMember link);
  // Unlinks the slot; true when the chain is empty afterwards.
  bool Unlink(Chain& chain, int32_t index, LinkMember link);
  void AddToNameIndex(int32_t index, const ObjectBase* owner, NameValue name);
  // The owner's list of what it owns, and its count (the owner-and-name index takes over past a
  // few objects).
  void JoinOwner(ObjectBase* object, ObjectBase* owner);
  void LeaveOwner(ObjectBase* object, ObjectBase* owner);
  ObjectBase* FindOwnedByWalk(NameValue name, const ObjectBase* owner, const ClassRecord* cls) const;
  void RemoveFromNameIndex(int32_t index, const ObjectBase* owner, NameValue name);
  // The first live object of a chain passing the test, walking in creation order.
  template <typename Test>
  ObjectBase* FirstLive(const Chain& chain, LinkMember link, Test&& test) const;

  // The hashed indexes (by name, by owner and name, by address), laid out in ObjectTable.cpp.
  // Owned; made with the table, which is never destroyed.
  struct Indexes;
  Indexes* indexes_;
};
