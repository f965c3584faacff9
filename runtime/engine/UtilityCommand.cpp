#include "runtime/engine/UtilityCommand.h"

#include <string>

ClassRecord* FindUtilityCommandClass(std::u16string_view commandName) {
  std::u16string name;
  for (char16_t c : commandName)
    if (c != u'-') name.push_back(c);
  if (name.empty()) return nullptr;
  ClassRecord* found = FindClassByName(name + std::u16string(kUtilityCommandClassSuffix));
  if (!found) found = FindClassByName(name);
  // Only a real command: derived from the base, not the base itself, and constructible.
  if (!found || found == UtilityCommand::StaticClass() || !ClassDerivesFrom(found, UtilityCommand::StaticClass()) ||
      found->IsAbstract())
    return nullptr;
  return found;
}
