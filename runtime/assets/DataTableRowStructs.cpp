/*
 * Keeps a list of object paths with their row struct getters, and searches it in order, so the
 * first entry registered for a path wins.
 */
#include "runtime/assets/DataTableRowStructs.h"

#include <string>
#include <vector>

#include "runtime/platform/CommandLine.h"

namespace {

struct Entry {
  std::u16string path;
  RowStructGetter getter;
};

// A function-local static is built on first use, so static initialisers in other source files can
// register in whatever order they run.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool RegisterDataTableRowStruct(std::u16string_view objectPath, RowStructGetter rowStruct) {
  Entries().push_back({std::u16string(objectPath), rowStruct});
  return true;
}

const StructDescriptor* FindDataTableRowStruct(std::u16string_view objectPath) {
  for (const Entry& entry : Entries())
    if (EqualsNoCase(entry.path, objectPath)) return entry.getter ? entry.getter() : nullptr;
  return nullptr;
}
