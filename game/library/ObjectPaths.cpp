/*
 * Screens object paths, completes short ones and loads what they name. The two loaders first put
 * the raw path through IsSafeObjectPath, then complete it with the main-object or class-object
 * rule, and finally mark the result keep-alive in the object table.
 */
#include "game/library/ObjectPaths.h"

#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/ObjectTable.h"

namespace {

// The closing slashes matter: without them "/Database/x" would pass as a path under "/Data".
constexpr std::u16string_view kObjectRoots[] = {u"/Data/", u"/Temp/", u"/Script/"};

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool HasAllowedRoot(std::u16string_view path) {
  if (path == u"/Temp") return true;
  for (std::u16string_view root : kObjectRoots) {
    if (path.substr(0, root.size()) == root) return true;
  }
  return false;
}

// Keeps a loaded object from ever being collected while the program runs.
ObjectBase* KeepLoaded(ObjectBase* object) {
  // Null passes through untouched, so the loaders can wrap their load call directly.
  if (object) ObjectTable::Get().SetKeepAlive(object, true);
  return object;
}

}  // namespace

bool IsSafeObjectPath(std::u16string_view path) {
  if (!HasAllowedRoot(path)) return false;
  // Dropping the leading slash keeps the first segment from being empty, which the loop would
  // refuse.
  std::u16string_view rest = path.substr(1);
  while (!rest.empty()) {
    const size_t slash = rest.find(u'/');
    const std::u16string_view segment = rest.substr(0, slash);
    if (segment.empty() || segment == u"." || segment == u"..") return false;
    // Tested on each segment the loop visits, so "/Data/C:/x" is refused as well as a drive at the
    // start.
    if (segment.size() >= 2 && IsDriveLetter(segment[0]) && segment[1] == u':') return false;
    // ".." inside an object part ("B.." or "B..C") names no object either.
    if (segment.find(u"..") != std::u16string_view::npos) return false;
    for (char16_t c : segment) {
      if (c < 0x20 || c == 0x7F || c == u'\\') return false;
    }
    // Without a further slash this was the last segment; going on would add 1 to npos and start
    // over at 0.
    if (slash == std::u16string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return true;
}

WideText MainObjectPathOf(std::u16string_view path) {
  const size_t slash = path.rfind(u'/');
  // A dot anywhere counts as already completed, and a path without a slash is returned unchanged.
  if (path.find(u'.') != std::u16string_view::npos || slash == std::u16string_view::npos) return WideText(path);
  WideText completed(path);
  completed.Append(u".");
  completed.Append(path.substr(slash + 1));
  return completed;
}

WideText ClassObjectPathOf(std::u16string_view path) {
  if (path.find(u'.') != std::u16string_view::npos) return WideText(path);
  const size_t slash = path.rfind(u'/');
  WideText completed(path);
  completed.Append(u".");
  // Unlike the main-object rule, a path without a slash is completed too: "B" becomes "B.B_C".
  completed.Append(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
  completed.Append(u"_C");
  return completed;
}

ObjectBase* LoadMainObjectByPath(const WideText& path, const ClassRecord* requiredClass) {
  // The check comes before completion, which only repeats the last segment behind a dot and so
  // adds no new folder.
  if (!IsSafeObjectPath(path.View())) return nullptr;
  return KeepLoaded(LoadObjectByPath(MainObjectPathOf(path.View()), requiredClass));
}

ObjectBase* CompleteClassPathAndLoad(const WideText& path, ObjectBase* outer) {
  (void)outer;
  if (!IsSafeObjectPath(path.View())) return nullptr;
  // No class is required here, so callers must check the kind of object they get.
  return KeepLoaded(LoadObjectByPath(ClassObjectPathOf(path.View()), nullptr));
}
