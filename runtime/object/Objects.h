#pragma once
// Creating, finding and destroying objects. All of it belongs to the game thread.
//
// Lifetime: Destroy marks an object and everything it owns for destruction at once (they stop
// being usable and stop resolving through WeakObjectRef::Get); CollectDestroyedObjects, run at
// the end of the frame, frees them, owned objects before their owners, after which no weak
// reference to them resolves, not even one taken while they were being destroyed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/object/ClassRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/Package.h"

// What CreateObject may be told beyond the class: owner, name, flags and the classes to make in
// place of named default sub-objects (an override is used when it derives from the class the
// constructor asks for; it applies to the object's own default sub-objects, not to theirs).
struct ObjectCreationParameters {
  ObjectBase* owner = nullptr;
  NameValue name;
  uint32_t flags = 0;
  std::vector<std::pair<NameValue, ClassRecord*>> subobjectClassOverrides;
};

// Creates an object of the class: allocates the instance size zero-filled, publishes the
// construction record and runs the class's construction callback; for a data-defined class the
// post-construction hooks of its chain follow, then the object's OnConstructed. A null owner means the temporary package, except
// for packages and class default objects, which stand at the top. With no name the object gets
// "<ClassName>_<N>", unique under its owner. Null for a null or abstract class, and when a live
// object of the given name already exists under the same owner. An object created under an
// owner that is being destroyed is marked for destruction with it.
ObjectBase* CreateObject(ClassRecord* cls, ObjectBase* owner = nullptr, NameValue name = NameValue(),
                         uint32_t flags = 0);

ObjectBase* CreateObject(ClassRecord* cls, const ObjectCreationParameters& parameters);

template <class T>
T* CreateObject(ObjectBase* owner = nullptr, NameValue name = NameValue(), uint32_t flags = 0) {
  return static_cast<T*>(CreateObject(T::StaticClass(), owner, name, flags));
}
template <class T>
T* CreateObject(const ObjectCreationParameters& parameters) {
  return static_cast<T*>(CreateObject(T::StaticClass(), parameters));
}

// In a constructor only: creates the named default sub-object with the object being constructed
// as its owner. A class override in the construction record for that name is used when it
// derives from the requested class. Sub-objects of class default objects are flagged like them.
ObjectBase* CreateDefaultSubobject(NameValue name, ClassRecord* cls, uint32_t flags = 0);

template <class T>
T* CreateDefaultSubobject(NameValue name, uint32_t flags = 0) {
  return static_cast<T*>(CreateDefaultSubobject(name, T::StaticClass(), flags));
}

// The class's default object, "Default__<ClassName>", made on first request (again after one was
// destroyed). Null for null and abstract classes, and while the class's default object is still
// being constructed.
ObjectBase* GetClassDefaultObject(ClassRecord* cls);

template <class T>
T* GetDefault() {
  return static_cast<T*>(GetClassDefaultObject(T::StaticClass()));
}

// The package that owns objects made without an owner ("/Temp"); made on first request.
Package* GetTemporaryPackage();

// The first live object of that name in creation order: under that owner when one is given,
// under any owner when it is null; of that class or a derived one when a class is given.
ObjectBase* FindObjectByName(NameValue name, const ObjectBase* owner = nullptr, const ClassRecord* cls = nullptr);
ObjectBase* FindObjectByName(std::u16string_view name, const ObjectBase* owner = nullptr,
                             const ClassRecord* cls = nullptr);  // never interns the text

// Marks the object and everything it owns (at any depth) for destruction, then runs
// OnMarkedForDestruction on each of them that was not marked before (owners first). Null, an
// object that is already marked and a pointer that is not a live object are ignored.
void Destroy(ObjectBase* object);

// Frees every object marked for destruction (also those that destructors mark on the way) and
// answers how many were freed. A call from inside a destructor does nothing.
size_t CollectDestroyedObjects();

// Moves a live object under another live owner. Refused (false) for null, a marked object or
// owner, and an owner that is the object itself or owned by it at any depth (no cycle).
bool ReownObject(ObjectBase* object, ObjectBase* owner);

// False for null, for an object marked for destruction and for a pointer to no live object.
bool IsObjectUsable(const ObjectBase* object);
// True while the object is marked for destruction and not yet freed.
bool IsMarkedForDestruction(const ObjectBase* object);
