#pragma once
// How a widget reaches the named children of its layout: each reference has one fixed child name
// and one expected class, and a child that is missing or of another class leaves a null
// reference. Three shapes serve the menus, screens and rows:
//   BindNamedChild    the binding step at construction: resolves at once, overwriting the member;
//   CachedNamedChild  a getter that resolves on first use: a found child is kept and never
//                     searched again, a null one is searched again on the next call;
//   KeyedNamedChild   a name-keyed map filled on demand: a miss is kept too, so each name is
//                     searched once.
// GetCachedChildWithHandlers is the cached getter of a row that, on the call that finds it, adds its
// owner's handlers by name to the row's value widget; CachedNamedMaterial keeps the mutable
// material of a named image child. A root-menu getter is CachedNamedChild with the screen
// manager's root menu as the owner. Game thread only.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/Widget.h"

class MutableMaterial;
class ObjectBase;
class OptionRow;

// The owner's child of that name when it is a T; null otherwise (or without an owner).
template <class T>
T* ResolveNamedChild(Widget* owner, NameValue name) {
  return owner ? CastObject<T>(owner->FindChildByName(name)) : nullptr;
}

template <class T>
T* BindNamedChild(Widget* owner, WeakObjectPtr<T>& member, const char* name) {
  member = ResolveNamedChild<T>(owner, NameValue(name));
  return member.Get();
}

template <class T>
T* CachedNamedChild(Widget* owner, WeakObjectPtr<T>& member, const char* name) {
  if (!member.Get()) member = ResolveNamedChild<T>(owner, NameValue(name));
  return member.Get();
}

// Map: a name-keyed map of WeakObjectPtr<T> with Find (pointer to the value or null) and Add.
template <class T, class Map>
T* KeyedNamedChild(Widget* owner, Map& map, NameValue name) {
  if (const WeakObjectPtr<T>* held = map.Find(name)) return held->Get();
  T* child = ResolveNamedChild<T>(owner, name);
  map.Add(name, WeakObjectPtr<T>(child));
  return child;
}

// The handler names (the text after the last "::" of each) a found row is bound to: a selector
// row's selection-committed and index-changed lists, a slider row's value-changed list. An empty
// name adds nothing.
struct RowHandlerNames {
  NameValue committed;
  NameValue indexChanged;
  NameValue valueChanged;
};
OptionRow* GetCachedChildWithHandlers(Widget* owner, WeakObjectPtr<OptionRow>& member, const char* name,
                                      const ObjectBase* handlerOwner, const RowHandlerNames& handlers);

// The mutable material of the owner's image child of that name, kept in the cache once made; null
// while the child is missing or no image.
MutableMaterial* CachedNamedMaterial(Widget* owner, WeakObjectRef& cache, const char* imageName);
