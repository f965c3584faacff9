/*
 * Serves configuration values from two INI layers per file, the user's over the shipped data,
 * loading both on first use and caching them by lower-case name. Setters change only the user
 * layer in memory and mark it dirty; a flush writes it out. One mutex guards the cache, and the
 * public calls take it before reaching Open or FlushLocked. The process-wide store sits in a slot
 * at the end.
 */
#include "runtime/config/ConfigStore.h"

#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <atomic>

namespace {

// Changes only ASCII letters, so the result does not depend on the locale.
std::string LowerName(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return out;
}

// False when the file exists but could not be read.
bool LoadLayer(IniDocument& document, const std::filesystem::path& path) {
  std::vector<IniParseError> errors;
  std::string whyNot;
  if (!document.Load(path, errors, false, &whyNot)) {
    GW_LOG(LogConfig, Warning, "cannot read %s: %s", path.c_str(), whyNot.c_str());
    return false;
  }
  for (const IniParseError& error : errors)
    GW_LOG(LogConfig, Warning, "%s:%d: %s (line skipped)", path.c_str(), error.line, error.message.c_str());
  return true;
}

}  // namespace

ConfigStore::ConfigStore(std::filesystem::path dataFolder, std::filesystem::path userFolder)
    : dataFolder_(std::move(dataFolder)), userFolder_(std::move(userFolder)) {}

// Call with mutex_ held. The File stays at the same address once created, so references survive
// later opens.
ConfigStore::File& ConfigStore::Open(std::string_view file) {
  const std::string name = LowerName(file);
  auto found = files_.find(name);
  if (found != files_.end()) return *found->second;
  auto created = std::make_unique<File>();
  LoadLayer(created->data, dataFolder_ / (name + ".ini"));
  // Only the user layer's failure is remembered, since the data layer is never written.
  created->userUnreadable = !LoadLayer(created->user, userFolder_ / (name + ".ini"));
  return *files_.emplace(name, std::move(created)).first->second;
}

std::optional<std::u16string> ConfigStore::GetText(std::string_view section, std::string_view key, std::string_view file) {
  std::lock_guard guard(mutex_);
  File& opened = Open(file);
  const std::string* value = opened.user.FindValue(section, key);
  if (!value) value = opened.data.FindValue(section, key);
  if (!value) return std::nullopt;
  return Utf8ToUtf16(*value);
}

// Takes no lock itself: GetText locks, and std::mutex cannot be locked twice by one thread. A user
// value that is not a bool gives nullopt and does not fall back to the data layer.
std::optional<bool> ConfigStore::GetBool(std::string_view section, std::string_view key, std::string_view file) {
  const auto text = GetText(section, key, file);
  if (!text) return std::nullopt;
  return ParseIniBool(Utf16ToUtf8(*text));
}

bool ConfigStore::SetText(std::string_view section, std::string_view key, std::u16string_view value, std::string_view file) {
  if (value.find_first_of(u"\r\n") != std::u16string_view::npos) return false;
  std::lock_guard guard(mutex_);
  File& opened = Open(file);
  opened.user.SetValue(section, key, Utf16ToUtf8(value));
  opened.dirty = true;
  return true;
}

void ConfigStore::SetBool(std::string_view section, std::string_view key, bool value, std::string_view file) {
  SetText(section, key, value ? u"True" : u"False", file);
}

// Call with mutex_ held. After a failure the file stays dirty, so a later flush tries again.
bool ConfigStore::FlushLocked(const std::string& name, File& file) {
  if (!file.dirty) return true;
  const auto path = userFolder_ / (name + ".ini");
  if (file.userUnreadable) {
    // Writing would replace what the user has with the few keys set in this run.
    GW_LOG(LogConfig, Error, "%s is not written: it could not be read, so its settings would be lost", path.c_str());
    return false;
  }
  if (!file.user.Save(path)) {
    GW_LOG(LogConfig, Error, "cannot write %s", path.c_str());
    return false;
  }
  file.dirty = false;
  return true;
}

bool ConfigStore::FlushFile(std::string_view file) {
  std::lock_guard guard(mutex_);
  auto found = files_.find(LowerName(file));
  // A file never opened has nothing to write, which counts as success.
  return found == files_.end() || FlushLocked(found->first, *found->second);
}

bool ConfigStore::Flush() {
  std::lock_guard guard(mutex_);
  bool ok = true;
  // FlushLocked comes before ok, so one failed file does not keep the rest from being written.
  for (auto& [name, file] : files_) ok = FlushLocked(name, *file) && ok;
  return ok;
}

IniDocument ConfigStore::DataLayer(std::string_view file) {
  std::lock_guard guard(mutex_);
  return Open(file).data;
}

IniDocument ConfigStore::UserLayer(std::string_view file) {
  std::lock_guard guard(mutex_);
  return Open(file).user;
}

namespace {
std::unique_ptr<ConfigStore> gStore;
// Lets GetConfigStore read the slot without a lock; gStore is the owner.
std::atomic<ConfigStore*> gStorePointer{nullptr};
}  // namespace

ConfigStore* GetConfigStore() { return gStorePointer.load(std::memory_order_acquire); }

ConfigStore* CreateConfigStore() {
  SetConfigStore(std::make_unique<ConfigStore>(GetDataDirectory() / "config", GetUserConfigDirectory()));
  return GetConfigStore();
}

void SetConfigStore(std::unique_ptr<ConfigStore> store) {
  // The new pointer is published before the move below destroys the old store, so the slot never
  // names a destroyed one.
  gStorePointer.store(store.get(), std::memory_order_release);
  gStore = std::move(store);
}

void DeleteConfigStore() { SetConfigStore(nullptr); }
