#pragma once
// The action and axis mappings: an action name stands for the keys mapped to it, an axis name
// for (key, scale) pairs whose values add up. Read from data/config/input.ini on first use:
//
//   [ActionMappings]
//   Jump=SpaceBar            one line per key; the same action may appear on many lines
//   [AxisMappings]
//   MoveForward=W,1.0        KEY,SCALE (the scale may be left out: 1.0)
//
// A key name that is not a key (InputKeys.h) is reported once, with the file and line, and the
// line is left out; the rest of the file still counts. Mappings added in code come on top of
// the file's (it is read first). Adding a mapping that is already there
// changes nothing, so applying a list twice gives the same mappings.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/object/NameValue.h"

struct AxisKeyMapping {
  NameValue key;
  float scale = 1.0f;
};

class InputMappingStore {
 public:
  // Reads data/config/input.ini (a missing file gives no mappings) the first time it is asked.
  void EnsureLoaded();
  // Replaces the mappings with those of the text; source names it in reports ("input.ini").
  void LoadFromText(std::string_view text, const std::string& source);
  // Leaves no mappings (and the file is not read after it).
  void Clear();
  // Takes the other store's mappings and whether its file was read (a store saved before the file
  // was read reads it again on first use). The generation steps past both stores', so whatever
  // was built from either builds again.
  void RestoreFrom(const InputMappingStore& saved);

  // False (and nothing added) for a key that is not a key. An action mapping keeps four flag
  // bits (the low four of flagBits; the rest are dropped); adding a mapping that is there takes
  // the new bits.
  bool AddActionMapping(NameValue action, NameValue key, uint8_t flagBits = 0);
  // The flag bits of the action's mapping of the key; 0 for none.
  uint8_t GetActionMappingFlags(NameValue action, NameValue key) const;
  static constexpr uint8_t kActionFlagMask = 0x0F;
  bool AddAxisMapping(NameValue axis, NameValue key, float scale = 1.0f);
  void RemoveActionMapping(NameValue action, NameValue key);
  void RemoveAxisMapping(NameValue axis, NameValue key);

  bool IsAction(NameValue name) const { return actions_.count(name) != 0; }
  bool IsAxis(NameValue name) const { return axes_.count(name) != 0; }
  // The keys of an action: its mapped keys, or the key itself when the name is a key.
  void CollectActionKeys(NameValue action, std::vector<NameValue>& out) const;
  // The keys of an axis: its mapped keys, or the key itself (scale 1) when the name is an axis key.
  void CollectAxisKeys(NameValue axis, std::vector<AxisKeyMapping>& out) const;
  // Every action name with a mapping, sorted by text.
  std::vector<NameValue> ActionNames() const;
  // The actions the key is mapped to (empty for none).
  const std::vector<NameValue>& ActionsOfKey(NameValue key) const;
  // Steps on every change of the mappings, so what is built from them (the bindings' key index of
  // an input component) knows when to build again.
  uint64_t Generation() const { return generation_; }

 private:
  std::unordered_map<NameValue, std::vector<NameValue>> actions_;
  std::unordered_map<NameValue, std::vector<AxisKeyMapping>> axes_;
  std::unordered_map<NameValue, std::vector<NameValue>> actionsOfKey_;
  // Only mappings with bits set are listed: action -> (key, bits).
  std::unordered_map<NameValue, std::vector<std::pair<NameValue, uint8_t>>> actionFlags_;
  bool loaded_ = false;
  uint64_t generation_ = 1;
};

// The process's mapping store (game thread).
InputMappingStore& GetInputMappings();

// Logs a warning about an input name that is not known, once for each (source, name) pair.
void ReportUnknownInputName(const std::string& source, NameValue name, std::string_view what);
