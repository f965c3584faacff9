#pragma once
// Folders the program reads from and writes to. All paths are UTF-8 file-system paths.
#include <filesystem>

// The data folder: set by -data-dir, else data/ beside the executable, else the source tree's.
std::filesystem::path GetDataDirectory();
void SetDataDirectory(const std::filesystem::path& folder);

// Where user overrides of the configuration go: $XDG_CONFIG_HOME/gridwalk, else ~/.config/gridwalk.
std::filesystem::path GetUserConfigDirectory();

// The platform save system's default folder: $XDG_DATA_HOME/gridwalk/saves, else
// ~/.local/share/gridwalk/saves.
std::filesystem::path GetDefaultSaveDirectory();
