/*
 * Collects extra describe functions per class and replays them once the class's reflection is
 * being built. Attaching appends to a vector keyed by class record, and running looks that vector
 * up and calls its functions in order. Both share one mutex-guarded map.
 */
#include "runtime/reflect/DescribeMore.h"

#include <map>
#include <mutex>
#include <vector>

#include "runtime/log/Checks.h"

namespace {

struct MoreDescribes {
  std::mutex mutex;
  std::map<ClassRecord*, std::vector<ClassDescribeFunction>> byClass;
};

// Function-local: attached from static initialisers of any file.
MoreDescribes& Registry() {
  static MoreDescribes registry;
  return registry;
}

}  // namespace

bool AttachMoreClassDescribe(ClassRecord* (*getter)(), ClassDescribeFunction describe, const char* origin) {
  ClassRecord* record = getter();
  GW_CHECK_MSG(!record->reflection, "class %s is described further in %s after its reflection was built",
               record->name.ToNarrowString().c_str(), origin);
  MoreDescribes& registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.byClass[record].push_back(describe);
  return true;
}

void RunMoreClassDescribes(ClassRecord* cls, ClassReflection& reflection) {
  // The list is copied under the lock and called after it is released. A describe function that
  // attached to another class while the lock was held would block on this non-recursive mutex.
  std::vector<ClassDescribeFunction> describes;
  {
    MoreDescribes& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // A lookup with find adds no entry for a class without further descriptions.
    const auto found = registry.byClass.find(cls);
    if (found == registry.byClass.end()) return;
    describes = found->second;
  }
  for (const ClassDescribeFunction describe : describes) describe(reflection);
}
