/*
 * Turns the raw words of a record book into input mappings and edits the keys stored in those
 * words. Applying a list removes what an earlier list added, then adds the records' axis and
 * action mappings, remembering each one the store accepted in a process-wide list. Rebinding
 * changes the book and refreshes an open pause menu but does not add or remove mappings itself, so
 * a list must be applied again for the store to follow. Key words are positions in an enumeration
 * built once from the runtime's key list.
 */
#include "game/central/BindingPresets.h"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/Objects.h"
#include "runtime/input/InputKeys.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/EnumDescriptor.h"

// The actions a record of the book can stand for, by the ids the book's records carry.
enum class BindingAction : uint8_t {
  // Record ids and sub-entry words hold these numbers, so changing one gives existing bindings
  // another action. A new action also needs an entry in the table below, since lookups by name and
  // by id go through that table.
  MoveForward = 19,
  MoveRight = 20,
  Turn = 21,
  LookUp = 22,
  Jump = 23,
  Interact = 25,
  Run = 26,
  Pause = 31,
  MenuConfirm = 32,
  MenuBack = 33,
  MenuEscape = 34,
  ActionA = 35,
  ActionB = 46,
  MenuPause = 47,
};

// ActionName cuts exactly three characters and RebindByActionName puts "BA_" back, so each text
// here must keep a prefix of that length.
GW_ENUM(BindingAction, {"BA_MoveForward", BindingAction::MoveForward}, {"BA_MoveRight", BindingAction::MoveRight},
        {"BA_Turn", BindingAction::Turn}, {"BA_LookUp", BindingAction::LookUp}, {"BA_Jump", BindingAction::Jump},
        {"BA_Interact", BindingAction::Interact}, {"BA_Run", BindingAction::Run}, {"BA_Pause", BindingAction::Pause},
        {"BA_MenuConfirm", BindingAction::MenuConfirm}, {"BA_MenuBack", BindingAction::MenuBack},
        {"BA_MenuEscape", BindingAction::MenuEscape}, {"BA_ActionA", BindingAction::ActionA},
        {"BA_ActionB", BindingAction::ActionB}, {"BA_MenuPause", BindingAction::MenuPause});

namespace {

// Gamepad keys' enumerators carry this prefix; keyboard and mouse keys are named as they are.
constexpr std::u16string_view kPadPrefix = u"Pad_";

// Other names players and older lists use for keys, mapped to our enumerators.
struct Rename {
  std::u16string_view from;
  std::u16string_view to;
};
// Matched without regard to case, unlike the gamepad tables below, which need an exact match.
constexpr Rename kKindARenames[] = {
    {u"Space", u"SpaceBar"}, {u"Return", u"Enter"}, {u"Esc", u"Escape"}, {u"Back", u"BackSpace"}, {u"Ctrl", u"LeftControl"}};
struct PairRename {
  std::u16string_view first;
  std::u16string_view second;
  std::u16string_view to;
};
// Both names of a pair stand for one face button. They include the prefix because KeyEnumValue
// adds it before searching here.
constexpr PairRename kPadPairRenames[] = {
    {u"Pad_GamepadA", u"Pad_GamepadCross", u"Pad_GamepadFaceBottom"},
    {u"Pad_GamepadB", u"Pad_GamepadCircle", u"Pad_GamepadFaceRight"},
    {u"Pad_GamepadX", u"Pad_GamepadSquare", u"Pad_GamepadFaceLeft"}};
constexpr Rename kPadRenames[] = {{u"Pad_GamepadY", u"Pad_GamepadFaceTop"}, {u"Pad_GamepadStart", u"Pad_GamepadSpecialRight"}};

constexpr char16_t kOwnRebindScaled[] = u"Axis key moved";   // 14 characters
constexpr char16_t kClashRebindScaled[] = u"Axis key freed";
constexpr char16_t kOwnRebindFlagged[] = u"Key now bound";    // 13 characters
constexpr char16_t kClashRebindFlagged[] = u"Key unbound  ";

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(static_cast<char>(c < 128 ? c : '?'));
  return out;
}

// What the presets put in the store, so applying a list first takes away the last list's mappings
// and never the configured file's.
struct AddedMapping {
  // Tells which removal call undoes the mapping, since axis and action mappings are removed
  // separately.
  bool scaled = false;
  NameValue name;
  NameValue key;
};
// Every caller shares this one list. An entry belongs here only if the store accepted the mapping,
// because EmptyPresetMappings removes whatever is listed.
std::vector<AddedMapping>& AddedMappings() {
  static std::vector<AddedMapping> added;
  return added;
}

void EmptyPresetMappings() {
  InputMappingStore& store = GetInputMappings();
  for (const AddedMapping& mapping : AddedMappings()) {
    if (mapping.scaled) store.RemoveAxisMapping(mapping.name, mapping.key);
    else store.RemoveActionMapping(mapping.name, mapping.key);
  }
  AddedMappings().clear();
}

// Lets ApplyBindingSet skip a pair that is already bound. A skipped pair is not recorded as added,
// so a mapping from the configured file survives the next change of list.
bool HasActionKey(const InputMappingStore& store, NameValue action, NameValue key) {
  if (!store.IsAction(action)) return false;
  std::vector<NameValue> keys;
  store.CollectActionKeys(action, keys);
  for (NameValue k : keys) if (k == key) return true;
  return false;
}

bool HasAxisKey(const InputMappingStore& store, NameValue axis, NameValue key) {
  if (!store.IsAxis(axis)) return false;
  std::vector<AxisKeyMapping> keys;
  store.CollectAxisKeys(axis, keys);
  for (const AxisKeyMapping& k : keys) if (k.key == key) return true;
  return false;
}

// The range test comes before the narrowing: without it a word of 279 would wrap to 23 and be read
// as Jump.
NameValue EntryName(uint64_t word) { return word <= 255 ? BindingPresets::ActionName(static_cast<uint8_t>(word)) : NameValue(); }

// Nonzero bits are reinterpreted, not converted: 0xBF800000 gives -1.0, which reverses an axis.
float ScaleOfBits(uint32_t bits) { return bits == 0 ? 1.0f : std::bit_cast<float>(bits); }

// Callers use the result just as a range check; null means the index is negative or past the last
// list.
const DynamicArray<RecordBookList>* ListsOf(const RecordBook& book, int32_t listIndex) {
  return (listIndex >= 0 && listIndex < book.Lists.Num()) ? &book.Lists : nullptr;
}

}  // namespace

bool BindingKey::IsKindA() const {
  // A name that is not one of our keys counts as a gamepad key when it reads like one.
  if (const KeyRecord* record = InputKeys::Find(Name)) return !record->isGamepad;
  return !Name.GetBaseText().starts_with(u"Gamepad");
}

namespace BindingPresets {

const EnumDescriptor& ActionEnum() { return *EnumOf<BindingAction>(); }

const EnumDescriptor& KeyEnum() {
  // Value 0 is the empty key; the runtime's keys follow in their list's order.
  static const EnumDescriptor* const keys = [] {
    auto* made = new EnumDescriptor("BindingKeyCode");  // kept for the process, like every descriptor
    made->SetNativeTypeName(u"BindingKeyCode");
    made->enumerators.Add(EnumeratorPair{NameValue(u"None"), 0});
    int64_t value = 1;
    for (const KeyRecord& key : InputKeys::All()) {
      std::u16string name = key.isGamepad ? std::u16string(kPadPrefix) : std::u16string();
      name += key.name.ToString();
      // The value is the key's place in the runtime list plus one, and book words store it.
      // Inserting a key in the middle of that list would therefore shift the meaning of words
      // saved for later keys.
      made->enumerators.Add(EnumeratorPair{NameValue(std::u16string_view(name)), value++});
    }
    return made;
  }();
  return *keys;
}

NameValue ActionName(uint8_t actionId) {
  const std::string text = ActionEnum().NameOf(actionId);
  // Id 23 gives "BA_Jump", which becomes "Jump".
  if (text.size() <= 3) return NameValue();
  return NameValue(std::string_view(text).substr(3));
}

// Reverses KeyEnumValue: the enumerator's gamepad prefix is dropped again, so "Pad_GamepadFaceTop"
// becomes the runtime name "GamepadFaceTop".
BindingKey KeyOfWord(uint64_t word) {
  if (word == 0 || word > 255) return {};
  std::string text = KeyEnum().NameOf(static_cast<int64_t>(word));
  if (text.rfind("Pad_", 0) == 0) text.erase(0, kPadPrefix.size());
  return text.empty() ? BindingKey{} : BindingKey{NameValue(std::string_view(text))};
}

// Builds the enumerator's text from the key, replaces a known alias and looks up the result. For
// example "Esc" is no runtime key and does not start with "Gamepad", so it takes the first branch
// and becomes "Escape".
uint8_t KeyEnumValue(BindingKey key) {
  if (key.Name.IsNone()) return 0;  // the empty key's enumerator
  std::u16string name = key.IsKindA() ? std::u16string() : std::u16string(kPadPrefix);
  name += key.Name.ToString();
  if (key.IsKindA()) {
    for (const Rename& rename : kKindARenames) {
      if (EqualsIgnoringCase(name, rename.from)) {
        name = rename.to;
        break;
      }
    }
  } else {
    bool renamed = false;
    for (const PairRename& rename : kPadPairRenames) {
      if (name == rename.first || name == rename.second) {
        name = rename.to;
        renamed = true;
        break;
      }
    }
    for (const Rename& rename : kPadRenames) {
      // One rename at most is applied, so a name already replaced from the pair table is not
      // looked up again.
      if (renamed) break;
      if (name == rename.from) {
        name = rename.to;
        renamed = true;
      }
    }
  }
  int64_t value = -1;
  if (!KeyEnum().FindValue(Narrow(name), &value)) value = -1;
  // A failed lookup leaves -1, which becomes 255 as a byte.
  return static_cast<uint8_t>(value);
}

// Makes two passes over the set, all scaled items first and then all flagged ones. The store is
// loaded beforehand so that the duplicate checks see the configured mappings.
void ApplyBindingSet(const DynamicArray<RecordBookSubEntry>& set, NameValue actionName) {
  InputMappingStore& store = GetInputMappings();
  store.EnsureLoaded();
  for (const RecordBookSubEntry& entry : set) {
    const NameValue own = EntryName(entry.Word);
    // The entry's own action name wins; the caller's name fills in for word 0 or an id without an
    // action. If both are empty, the items are skipped.
    const NameValue name = own.IsNone() ? actionName : own;
    for (const RecordBookItem& item : entry.SecondItems) {
      const BindingKey key = KeyOfWord(item.Word1);
      if (name.IsNone() || HasAxisKey(store, name, key.Name)) continue;
      if (store.AddAxisMapping(name, key.Name, ScaleOfBits(item.Bits))) AddedMappings().push_back({true, name, key.Name});
    }
  }
  for (const RecordBookSubEntry& entry : set) {
    const NameValue own = EntryName(entry.Word);
    const NameValue name = own.IsNone() ? actionName : own;
    for (const RecordBookItem& item : entry.Items) {
      const BindingKey key = KeyOfWord(item.Word1);
      // A flagged mapping keeps its item's four flag bits in the store.
      if (name.IsNone() || HasActionKey(store, name, key.Name)) continue;
      if (store.AddActionMapping(name, key.Name, static_cast<uint8_t>(item.Bits)))
        AddedMappings().push_back({false, name, key.Name});
    }
  }
}

bool ApplyRecordBookEntry(const RecordBook& book, int32_t listIndex) {
  if (!ListsOf(book, listIndex)) return false;
  // The loop below runs on a copy, so it does not depend on the book's list staying unchanged
  // while mappings are applied.
  const RecordBookList copy = book.Lists[listIndex];
  // Must come before the new mappings are added: it removes everything on the added list, which
  // would otherwise include them.
  EmptyPresetMappings();
  for (const RecordBookRecord& record : copy.Records) {
    const NameValue name = ActionName(record.Id);
    // SecondList, the set that rebinding edits, goes first. If both sets bind the same name and
    // key, its scale or flag bits stand, because the later duplicate is skipped.
    ApplyBindingSet(record.SecondList, name);
    ApplyBindingSet(record.FirstList, name);
  }
  return true;
}

// Looks at the first scaled and first flagged item of each record's first SecondList entry; keys
// further back are neither changed nor cleared. Giving Jump a key that a non-exempt Interact
// record holds first writes the key's value to Jump and 0 to Interact. True means the index was
// valid, even if no record has the action id.
bool RebindRecord(RecordBook& book, int32_t listIndex, uint8_t actionId, BindingKey key) {
  if (!ListsOf(book, listIndex)) return false;
  const uint8_t keyValue = KeyEnumValue(key);
  const uint8_t emptyValue = KeyEnumValue(BindingKey{});
  for (RecordBookRecord& record : book.Lists[listIndex].Records) {
    const bool own = record.Id == actionId;
    // Exemption protects a record from losing its key to another action; its own rebinding still
    // goes through.
    const bool exempt = book.HasId(record.Id);
    DynamicArray<RecordBookSubEntry>& set = record.SecondList;
    // These emptiness checks guard the indexing of the first entry and item in the lines that
    // follow.
    const bool hasScaled = !set.IsEmpty() && !set[0].SecondItems.IsEmpty();
    const bool hasFlagged = !set.IsEmpty() && !set[0].Items.IsEmpty();
    const bool clashScaled = !own && hasScaled && KeyOfWord(set[0].SecondItems[0].Word1).Name == key.Name;
    const bool clashFlagged = !own && hasFlagged && KeyOfWord(set[0].Items[0].Word1).Name == key.Name;
    if (hasScaled && (own || (!exempt && clashScaled))) {
      ShowScreenMessage(ScreenMessageWarningColour, own ? kOwnRebindScaled : kClashRebindScaled);
      set[0].SecondItems[0].Word1 = own ? keyValue : emptyValue;
      record.Bytes[2] = own ? keyValue : emptyValue;
    }
    if (hasFlagged && (own || (!exempt && clashFlagged))) {
      ShowScreenMessage(ScreenMessageWarningColour, own ? kOwnRebindFlagged : kClashRebindFlagged);
      set[0].Items[0].Word1 = own ? keyValue : emptyValue;
      record.Bytes[2] = own ? keyValue : emptyValue;
    }
  }
  RefreshBindingsScreen(CastObject<WorldHub>(book.GetOwner()));
  return true;
}

void RefreshBindingsScreen(WorldHub* hub) {
  // The screen that shows the bound keys is the pause menu with its key prompts.
  ScreenManager* screens = GetHubScreenManager(hub);
  auto* menu = screens && screens->IsPauseMenuOpen() ? CastObject<PauseMenuWidget>(screens->PauseMenu) : nullptr;
  const ProgramContext* session = GetProgramSession();
  // Without a session the images are drawn for layout 0.
  if (menu) menu->UpdateEntryImages(session ? session->GetOption3() : 0);
}

bool RebindByActionName(RecordBook& book, int32_t listIndex, const WideText& actionName, BindingKey key) {
  int64_t value = -1;
  // "Jump" is looked up as "BA_Jump" and gives 23; the range test keeps the cast to a byte from
  // wrapping.
  if (!ActionEnum().FindValue("BA_" + actionName.ToUtf8(), &value) || value < 0 || value > 255) return false;
  return RebindRecord(book, listIndex, static_cast<uint8_t>(value), key);
}

// An entry's scaled item decides when there is one; its flagged item is compared only when it has
// no scaled item.
bool IsKeyUsedByFixedRecord(const RecordBook& book, int32_t listIndex, BindingKey key) {
  if (!ListsOf(book, listIndex)) return false;
  for (const RecordBookRecord& record : book.Lists[listIndex].Records) {
    if (book.HasId(record.Id) || record.SecondList.IsEmpty()) continue;
    const RecordBookSubEntry& first = record.SecondList[0];
    if (!first.SecondItems.IsEmpty()) {
      if (KeyOfWord(first.SecondItems[0].Word1).Name == key.Name) return true;
    } else if (!first.Items.IsEmpty() && KeyOfWord(first.Items[0].Word1).Name == key.Name) {
      return true;
    }
  }
  return false;
}

void RebuildRecordBook(RecordBook& book) {
  book.GetList(0);
  // With no lists the index is -1, which ApplyRecordBookEntry refuses without touching the
  // mappings.
  ApplyRecordBookEntry(book, book.Lists.Num() - 1);
  book.StoreLastList();
}

}  // namespace BindingPresets
