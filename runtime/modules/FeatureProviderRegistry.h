#pragma once
// Providers of a feature (for example two implementations of one platform service), registered
// under the feature's name before main. A provider that is unregistered stays unregistered.
// Names compare without case.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct FeatureProvider {
  std::string feature;
  std::string name;
  bool enabledByDefault = true;
};

class FeatureProviderRegistry {
 public:
  static FeatureProviderRegistry& Instance();

  void Register(std::string_view feature, std::string_view name, bool enabledByDefault);
  void Unregister(std::string_view feature, std::string_view name);
  std::vector<FeatureProvider> Providers(std::string_view feature) const;
  bool IsRegistered(std::string_view feature, std::string_view name) const;

  FeatureProviderRegistry() = default;

 private:
  mutable std::mutex mutex_;
  std::vector<FeatureProvider> providers_;
};

struct FeatureProviderRegistration {
  FeatureProviderRegistration(const char* feature, const char* name, bool enabledByDefault) {
    FeatureProviderRegistry::Instance().Register(feature, name, enabledByDefault);
  }
};
