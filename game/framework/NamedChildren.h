#pragma once
// How a widget reaches the named children of its layout: each reference has one fixed child name
// and one expected class, and a child that is missing or of another class leaves a null
// reference. Three shapes serve the menus, screens and rows:
//   BindNamedChild    the binding step at construction: resolves at once, overwriting the member;
//   CachedNamedChild  a getter that resolves on first use: a found child is kept and never
//                     searched again, a null one is searched again on the next call;
//   KeyedNamedChild   a name-keyed map filled on demand: a miss is kept too, so each name is
//                     searched once.
// Game thread only.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ui/Widget.h"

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
