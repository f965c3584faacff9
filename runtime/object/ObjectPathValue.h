#pragma once
// ObjectPathValue: the path of an object, "<package>.<object>[:<sub-object>...]", for example
// "/Data/tables/Rules.Rules" for the object Rules inside the package /Data/tables/Rules.
// Paths come from data and saves, so they are only ever looked up, never trusted as file names
// (the asset registry checks them before it maps one to a file).
#include "core/WideText.h"

class ObjectBase;
struct ClassRecord;

struct ObjectPathValue {
  WideText path;

  static ObjectPathValue FromText(const WideText& text) { return ObjectPathValue{text}; }
  bool IsEmpty() const { return path.IsEmpty(); }
  // The object already in memory under the path, or null.
  ObjectBase* FindObject() const;
  // Loads the object synchronously through the asset registry (ObjectLoaders.h), or finds it
  // when it is loaded; null when nothing can be loaded. A load that makes objects changes
  // ObjectSearchSerial.
  ObjectBase* LoadObject() const;
  // The short name of the path's object: the text after the last '.' or ':' (the whole path
  // when it has neither), for finding classes by a class path.
  WideText GetShortName() const;

  friend bool operator==(const ObjectPathValue& a, const ObjectPathValue& b) { return a.path == b.path; }
};

static_assert(sizeof(ObjectPathValue) == 16);

// The path under which FindObject finds the object again (empty for null).
WideText GetObjectPathName(const ObjectBase* object);
