/*
 * Holds option values in function-local statics, so they exist from first use, and hands them back
 * on request. Commands are the exception: they wait in a queue that a core ticker callback
 * empties. Nothing here locks, so all calls belong on one thread.
 */
#include "runtime/engine/RuntimeOptionServices.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include "runtime/tasks/CoreTicker.h"

namespace {
struct OptionServices {
  WideText countryCode;
  bool globalSwitch = true;
  int32_t modeA = 0;
  std::deque<std::function<void()>> commands;
};
OptionServices& Services() {
  static auto* services = new OptionServices;
  return *services;
}
}  // namespace

void SetRuntimeCountryCode(const WideText& code) { Services().countryCode = code; }
WideText GetRuntimeCountryCode() { return Services().countryCode; }
void SetRuntimeGlobalSwitch(bool on) { Services().globalSwitch = on; }
bool GetRuntimeGlobalSwitch() { return Services().globalSwitch; }

// The context is ignored, so there is one mode for the whole process; 7 is stored as 2 and -1 as
// 0.
void GameQueries::SetModeA(ObjectBase*, int32_t mode) { Services().modeA = std::clamp(mode, 0, 2); }
int32_t GameQueries::GetModeA(ObjectBase*) { return Services().modeA; }

void SubmitServiceCommand(std::function<void()> command) {
  // The static's initialiser runs once, so the first submit registers the ticker callback and
  // later ones only queue.
  static const bool pumped = [] {
    AddCoreTicker([](float) {
      RunServiceCommands();
      return true;
    });
    return true;
  }();
  (void)pumped;
  Services().commands.push_back(std::move(command));
}

int32_t RunServiceCommands() {
  std::deque<std::function<void()>> ready;
  // Taking the queue first lets a command submit another without changing the list being walked.
  // With two queued, the first adding a third, this call runs two and returns 2; the third waits
  // for the next call.
  ready.swap(Services().commands);
  for (auto& command : ready) command();
  return static_cast<int32_t>(ready.size());
}

namespace {

struct IndexedEntry {
  int32_t state = 0;
  double value = 0.0;
};

IndexedEntry* IndexedEntryAt(int32_t index) {
  static IndexedEntry entries[kRuntimeIndexedValueCount];
  // An index such as -1 or 2 gives null, which setters skip and getters answer with zeros.
  return index >= 0 && index < kRuntimeIndexedValueCount ? &entries[index] : nullptr;
}

}  // namespace

void SetRuntimeIndexedValue(int32_t index, int32_t state, double value) {
  if (IndexedEntry* entry = IndexedEntryAt(index)) *entry = IndexedEntry{state, value};
}

int32_t GetRuntimeIndexedState(int32_t index) {
  const IndexedEntry* entry = IndexedEntryAt(index);
  return entry ? entry->state : 0;
}

double GetRuntimeIndexedValue(int32_t index) {
  const IndexedEntry* entry = IndexedEntryAt(index);
  return entry ? entry->value : 0.0;
}

namespace {
std::map<std::u16string, std::vector<uint8_t>>& ModuleLookups() {
  static std::map<std::u16string, std::vector<uint8_t>> lookups;
  return lookups;
}
}  // namespace

void SetRuntimeModuleLookup(std::u16string_view key, std::vector<uint8_t> bytes) {
  // A second set for the same key replaces its bytes.
  ModuleLookups()[std::u16string(key)] = std::move(bytes);
}

std::vector<uint8_t> LookupRuntimeModule(std::u16string_view key) {
  const auto found = ModuleLookups().find(std::u16string(key));
  // Returns a copy; a key set to an empty list looks the same as one never set.
  return found == ModuleLookups().end() ? std::vector<uint8_t>() : found->second;
}
