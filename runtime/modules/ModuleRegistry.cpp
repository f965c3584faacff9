/*
 * Holds an entry for each registered module name and moves it between unloaded and loaded. Loads
 * by name and by phase both end in LoadEntry, which expects the lock to be held, makes the object,
 * starts it and notes it in loadOrder_. Unload takes it back out but leaves the entry and its
 * factory, so the name can be loaded again. Shutdown follows loadOrder_ backwards.
 */
#include "runtime/modules/ModuleRegistry.h"

#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"

#include <algorithm>

ModuleRegistry& ModuleRegistry::Instance() {
  // Filled by static registrations before main, hence made on first use.
  static ModuleRegistry* registry = new ModuleRegistry;
  return *registry;
}

ModuleRegistry::Entry* ModuleRegistry::FindEntry(NameValue name) {
  for (auto& entry : entries_)
    if (entry->name == name) return entry.get();
  return nullptr;
}

const ModuleRegistry::Entry* ModuleRegistry::FindEntry(NameValue name) const {
  for (const auto& entry : entries_)
    if (entry->name == name) return entry.get();
  return nullptr;
}

void ModuleRegistry::Register(NameValue name, ModuleLoader loader, int phase, ModuleFactory factory) {
  std::lock_guard guard(mutex_);
  if (Entry* existing = FindEntry(name)) {
    // A live module keeps the loader, phase and factory it was loaded with.
    if (existing->module) return;
    existing->loader = loader;
    existing->phase = phase;
    existing->factory = std::move(factory);
    return;
  }
  // Entries are held by pointer, so an Entry* stays valid when a StartupModule registers more
  // modules and the vector grows.
  entries_.push_back(std::make_unique<Entry>(Entry{name, loader, phase, std::move(factory), nullptr}));
}

ModuleInterface* ModuleRegistry::Get(NameValue name) const {
  std::lock_guard guard(mutex_);
  const Entry* entry = FindEntry(name);
  return entry ? entry->module.get() : nullptr;
}

ModuleInterface* ModuleRegistry::LoadEntry(NameValue name) {
  Entry* entry = FindEntry(name);
  if (!entry || !entry->factory) return nullptr;
  if (entry->module) return entry->module.get();
  std::unique_ptr<ModuleInterface> module = entry->factory();
  if (!module) return nullptr;
  if (!module->StartupModule()) {
    GW_LOG(LogModules, Error, "module %s refused to start", name.ToNarrowString().c_str());
    return nullptr;
  }
  // Noted only after StartupModule returned true. Modules it loaded itself are already in
  // loadOrder_, so if A's startup loads B the order is B, A, and Shutdown ends A before B.
  entry->module = std::move(module);
  loadOrder_.push_back(name);
  return entry->module.get();
}

ModuleInterface* ModuleRegistry::FindOrLoad(NameValue name) {
  std::lock_guard guard(mutex_);
  return LoadEntry(name);
}

ModuleInterface& ModuleRegistry::FindOrLoadChecked(NameValue name) {
  ModuleInterface* module = FindOrLoad(name);
  GW_CHECK_MSG(module != nullptr, "module %s cannot be loaded", name.ToNarrowString().c_str());
  return *module;
}

bool ModuleRegistry::IsLoaded(NameValue name) const { return Get(name) != nullptr; }

bool ModuleRegistry::IsRegistered(NameValue name) const {
  std::lock_guard guard(mutex_);
  return FindEntry(name) != nullptr;
}

bool ModuleRegistry::Unload(NameValue name, bool shutdown) {
  std::unique_ptr<ModuleInterface> module;
  {
    std::lock_guard guard(mutex_);
    Entry* entry = FindEntry(name);
    if (!entry || !entry->module) return false;
    // Taken out under the lock; ShutdownModule and the destructor run after it is released, when
    // Get already answers null for this name.
    module = std::move(entry->module);
    loadOrder_.erase(std::remove(loadOrder_.begin(), loadOrder_.end(), name), loadOrder_.end());
  }
  if (shutdown) module->ShutdownModule();
  return true;
}

void ModuleRegistry::Shutdown() {
  for (;;) {
    NameValue last;
    {
      std::lock_guard guard(mutex_);
      if (loadOrder_.empty()) return;
      // The last name is read afresh on each pass, because a ShutdownModule may itself unload or
      // load modules.
      last = loadOrder_.back();
    }
    Unload(last, true);
  }
}

bool ModuleRegistry::LoadPhaseModules(ModuleLoader loader, int phase) {
  std::lock_guard guard(mutex_);
  // Collected before loading starts, since a StartupModule may register modules and so change
  // entries_ during the walk.
  std::vector<const Entry*> due;
  for (const auto& entry : entries_)
    if (entry->loader == loader && entry->phase == phase && !entry->module) due.push_back(entry.get());
  std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) { return a->name.ToString() < b->name.ToString(); });
  bool ok = true;
  // LoadEntry stands left of && so that it still runs after an earlier refusal. A module already
  // loaded by another's startup is simply returned.
  for (const Entry* entry : due) ok = LoadEntry(entry->name) != nullptr && ok;
  return ok;
}
