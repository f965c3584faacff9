/*
 * Builds the navigation agent from its defaults and overrides each size for which the
 * configuration holds a usable number. Without a configuration store the defaults come back
 * unchanged.
 */
#include "runtime/navigation/NavigationAgent.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/TextEncoding.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"

namespace {

const ConfigDeclaration kAgentRadiusKey{"engine", "Navigation", "AgentRadius", ConfigValueKind::Float};
const ConfigDeclaration kAgentHeightKey{"engine", "Navigation", "AgentHeight", ConfigValueKind::Float};
const ConfigDeclaration kAgentClimbKey{"engine", "Navigation", "AgentMaxClimb", ConfigValueKind::Float};
const ConfigDeclaration kAgentSlopeKey{"engine", "Navigation", "AgentMaxSlope", ConfigValueKind::Float};

// Leaves value untouched unless the whole text is one finite number above zero: "50" is taken,
// while "50cm", "0", "-3", "inf" and an empty text keep what the caller passed in.
void ReadPositive(ConfigStore& store, const char* key, float& value) {
  const std::optional<std::u16string> text = store.GetText("Navigation", key, "engine");
  if (!text) return;
  const std::string utf8 = Utf16ToUtf8(*text);
  char* end = nullptr;
  const float parsed = std::strtof(utf8.c_str(), &end);
  // A value that is not a positive number keeps the default rather than a broken build.
  if (end == utf8.c_str() || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0f) return;
  value = parsed;
}

}  // namespace

NavigationAgent ReadConfiguredNavigationAgent() {
  NavigationAgent agent;
  ConfigStore* store = GetConfigStore();
  if (!store) return agent;
  ReadPositive(*store, "AgentRadius", agent.radius);
  ReadPositive(*store, "AgentHeight", agent.height);
  ReadPositive(*store, "AgentMaxClimb", agent.maxClimb);
  ReadPositive(*store, "AgentMaxSlope", agent.maxSlopeDegrees);
  // ReadPositive sets no upper limit, so a slope of 90 degrees or more is caught here: 120 goes
  // back to the default 45, while 89 stays.
  if (agent.maxSlopeDegrees >= 90.0f) agent.maxSlopeDegrees = NavigationAgent{}.maxSlopeDegrees;
  return agent;
}
