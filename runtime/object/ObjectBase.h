#pragma once
// ObjectBase: the root of every class of objects the runtime creates.
//
// Objects are made only by CreateObject (Objects.h): their memory is the class's instance size,
// zero-filled, and ObjectBase's constructor takes the object's class, owner, name and flags from
// the published construction record and enters the object table. An object belongs to its owner
// (outer); Destroy marks it and everything it owns for destruction, and CollectDestroyedObjects
// frees them. Each class declares itself with GW_CLASS(ThisClass, SuperClass) in its body.
#include <cstdint>
#include <new>
#include <type_traits>

#include "runtime/object/ClassRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectConstructionRecord.h"

class World;

// Object flags (the object's own word; the object table keeps its flags apart).
enum ObjectFlag : uint32_t {
  ObjectFlag_ClassDefaultObject = 0x10,  // a class default object or one of its sub-objects
  ObjectFlag_Transient = 0x40,
};

class ObjectBase {
 public:
  static ClassRecord* StaticClass();

  ObjectBase();
  virtual ~ObjectBase();
  ObjectBase(const ObjectBase&) = delete;
  ObjectBase& operator=(const ObjectBase&) = delete;

  ClassRecord* GetClass() const { return class_; }
  ObjectBase* GetOwner() const { return owner_; }
  // The owner at the top of the owner chain (a package for most objects); the object itself
  // when it has no owner.
  ObjectBase* GetOutermost() const;
  NameValue GetName() const { return name_; }
  // Object flags are the low kObjectFlagBits bits of the word; the table keeps its own (a
  // destroyed mark, for one) in the object's slot.
  static constexpr int kObjectFlagBits = 16;
  uint32_t GetObjectFlags() const { return flags_; }
  // A flag above those bits is a programmer's mistake and stops the process.
  void SetObjectFlags(uint32_t flags);
  void ClearObjectFlags(uint32_t flags);
  bool HasAnyObjectFlags(uint32_t flags) const { return (flags_ & flags) != 0; }
  int32_t GetObjectTableIndex() const { return tableIndex_; }
  // This object is in the table and not marked for destruction: IsObjectUsable for `this`,
  // through the object's own slot index (constant time, no lookup by address).
  bool IsUsable() const;

  // The world the object lives in; objects outside worlds answer null.
  virtual World* GetWorld() const { return nullptr; }

  bool IsA(const ClassRecord* cls) const { return ClassRecordChainTest(class_, cls); }
  template <class T>
  bool IsA() const { return IsA(T::StaticClass()); }

  // Calls visit for each object this one owns, newest first; with nested, for their owned
  // objects too (each after its owner). Objects marked for destruction are included until
  // they are freed. visit may destroy objects (they stay listed until collected); objects it
  // creates under a visited owner are not visited.
  template <class Visit>
  void ForEachOwnedObject(Visit&& visit, bool nested = false) const {
    for (ObjectBase* owned = firstOwned_; owned;) {
      ObjectBase* const next = owned->nextSibling_;
      visit(owned);
      if (nested) owned->ForEachOwnedObject(visit, true);
      owned = next;
    }
  }

  // Runs once, when CreateObject has run the constructors and the data-defined defaults of the
  // object's class (a data class's defaults are in place). Overrides call Super's first.
  virtual void OnConstructed() {}
  // Runs once, when Destroy marks the object (directly or through its owner), before the end
  // of the frame frees it: the place to leave lists and registrations at once. The object is
  // already marked (IsMarkedForDestruction); an owner's hook runs before its owned objects'.
  virtual void OnMarkedForDestruction() {}
  // Runs once an object's stored values have been read into it (a level file's members, for
  // one), with the loader's flag word (kLoadedFromData: the values came from data). Overrides
  // call Super's first.
  static constexpr uint32_t kLoadedFromData = 0x1;
  virtual void OnLoaded(uint32_t loadFlags) { (void)loadFlags; }

 private:
  friend class ObjectTable;

  // The base is one 64-byte line (with the vtable pointer): creating, walking and collecting
  // many objects touches one line each, and the two 16-bit fields are what make it fit.
  ClassRecord* class_;
  ObjectBase* owner_;
  NameValue name_;
  uint16_t flags_ = 0;
  // How many objects this one owns while they are found by walking its list (at most the
  // table's small walk limit); -1 once it owns enough that they are indexed by owner and name
  // instead (ObjectTable).
  int16_t ownedCount_ = 0;
  int32_t tableIndex_ = -1;
  // The objects this one owns, as an intrusive list (newest first).
  ObjectBase* firstOwned_ = nullptr;
  ObjectBase* nextSibling_ = nullptr;
  ObjectBase* previousSibling_ = nullptr;

  static inline const bool gwClassRegistered_ = RegisterNativeClass("ObjectBase", &ObjectBase::StaticClass, __FILE__);
};

// The construction callback of a concrete class T.
template <class T>
void ConstructObjectInPlace(const ObjectConstructionRecord& record) {
  ::new (record.memory) T;
}

template <class T>
constexpr ConstructInPlaceCallback ConstructCallbackFor() {
  if constexpr (std::is_abstract_v<T>)
    return nullptr;
  else
    return &ConstructObjectInPlace<T>;
}

// Inside the class body: declares the class record getter (built on first request), Super, and
// the registration of the class by name before main. Leaves the access at public.
#define GW_CLASS_FLAGS(ThisClass, SuperClass, ClassFlags)                                              \
 public:                                                                                              \
  using Super = SuperClass;                                                                           \
  static ClassRecord* StaticClass() {                                                                 \
    static_assert(std::is_base_of_v<SuperClass, ThisClass>, #ThisClass " must derive from " #SuperClass); \
    static ClassRecord* const record =                                                                \
        ::MakeNativeClassRecord(#ThisClass, SuperClass::StaticClass(), sizeof(ThisClass), alignof(ThisClass), \
                                (ClassFlags), ::ConstructCallbackFor<ThisClass>());                   \
    return record;                                                                                    \
  }                                                                                                   \
                                                                                                      \
 private:                                                                                             \
  static inline const bool gwClassRegistered_ = ::RegisterNativeClass(#ThisClass, &ThisClass::StaticClass, __FILE__); \
                                                                                                      \
 public:

#define GW_CLASS(ThisClass, SuperClass) GW_CLASS_FLAGS(ThisClass, SuperClass, 0u)

// The object as a T when it passes the class test for T, else null.
template <class T>
T* CastObject(ObjectBase* object) {
  return ClassChainTest(object, T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* CastObject(const ObjectBase* object) {
  return ClassChainTest(object, T::StaticClass()) ? static_cast<const T*>(object) : nullptr;
}

template <class T>
T* WeakObjectRef::GetAs() const {
  return CastObject<T>(Get());
}
