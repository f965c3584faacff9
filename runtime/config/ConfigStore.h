#pragma once
// The configuration store: INI files by name. Reading file "engine" looks at the user's
// <userFolder>/engine.ini first, then <dataFolder>/engine.ini. Writes go to the user layer only
// (never into data/) and reach disk on FlushFile/Flush; a user file that exists but could not be
// read is never written (its settings would be lost), and writing keeps its comments and the
// lines it did not understand. Files are read on first use and kept.
// Parse errors are logged as warnings once per file; the rest of the file is still used.
// Thread-safe.
#include "runtime/config/IniDocument.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/StdUniquePtr.h"

class ConfigStore {
 public:
  ConfigStore(std::filesystem::path dataFolder, std::filesystem::path userFolder);

  // Text of the key, or nullopt when no layer holds it ("unread").
  std::optional<std::u16string> GetText(std::string_view section, std::string_view key, std::string_view file);
  // nullopt when the key is missing or its text is not a bool.
  std::optional<bool> GetBool(std::string_view section, std::string_view key, std::string_view file);

  // False (and nothing stored) when the value holds a line break, which INI cannot carry.
  bool SetText(std::string_view section, std::string_view key, std::u16string_view value, std::string_view file);
  void SetBool(std::string_view section, std::string_view key, bool value, std::string_view file);

  // Writes the user layer of one file / of every changed file; false when a write failed or was
  // refused because the user's file could not be read.
  bool FlushFile(std::string_view file);
  bool Flush();

  // A copy of the data layer of a file as loaded (for checks of what the program reads).
  IniDocument DataLayer(std::string_view file);
  IniDocument UserLayer(std::string_view file);

  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  const std::filesystem::path& UserFolder() const { return userFolder_; }

 private:
  struct File {
    IniDocument data;
    IniDocument user;
    bool dirty = false;
    bool userUnreadable = false;  // the user's file exists but could not be read: never written
  };
  File& Open(std::string_view file);
  bool FlushLocked(const std::string& name, File& file);

  std::filesystem::path dataFolder_;
  std::filesystem::path userFolder_;
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<File>> files_;  // key: lower-case file name
};

// The process's store: null until CreateConfigStore (data/config under the data folder and the
// user config folder); DeleteConfigStore flushes nothing by itself and clears the slot.
ConfigStore* GetConfigStore();
ConfigStore* CreateConfigStore();
void SetConfigStore(std::unique_ptr<ConfigStore> store);
void DeleteConfigStore();
