/*
 * Keeps the providers in one flat list behind a mutex and searches it linearly, a feature and name
 * pair identifying an entry. Registration order is the list's order, and queries hand out copies
 * or a bool, so nothing refers into the list once the lock is released.
 */
#include "runtime/modules/FeatureProviderRegistry.h"

#include "runtime/config/IniDocument.h"

#include <algorithm>

// Allocated once and not deleted, so static initialisers in other files can register in whatever
// order they run, and code at exit can still ask.
FeatureProviderRegistry& FeatureProviderRegistry::Instance() {
  static FeatureProviderRegistry* registry = new FeatureProviderRegistry;
  return *registry;
}

void FeatureProviderRegistry::Register(std::string_view feature, std::string_view name, bool enabledByDefault) {
  std::lock_guard guard(mutex_);
  for (FeatureProvider& provider : providers_)
    if (IniNameEquals(provider.feature, feature) && IniNameEquals(provider.name, name)) {
      // A repeated pair only changes its default flag; it keeps its place and is not listed twice.
      provider.enabledByDefault = enabledByDefault;
      return;
    }
  providers_.push_back({std::string(feature), std::string(name), enabledByDefault});
}

void FeatureProviderRegistry::Unregister(std::string_view feature, std::string_view name) {
  std::lock_guard guard(mutex_);
  providers_.erase(std::remove_if(providers_.begin(), providers_.end(),
                                  [&](const FeatureProvider& p) {
                                    return IniNameEquals(p.feature, feature) && IniNameEquals(p.name, name);
                                  }),
                   providers_.end());
}

std::vector<FeatureProvider> FeatureProviderRegistry::Providers(std::string_view feature) const {
  std::lock_guard guard(mutex_);
  std::vector<FeatureProvider> out;
  for (const FeatureProvider& provider : providers_)
    if (IniNameEquals(provider.feature, feature)) out.push_back(provider);
  return out;
}

bool FeatureProviderRegistry::IsRegistered(std::string_view feature, std::string_view name) const {
  std::lock_guard guard(mutex_);
  for (const FeatureProvider& provider : providers_)
    if (IniNameEquals(provider.feature, feature) && IniNameEquals(provider.name, name)) return true;
  return false;
}
