#pragma once
// Reading a data file as JSON: the parsed value, or a discarded value with the problem
// ("<file>: cannot be read" / "<file>: is not valid JSON") when it cannot be used.
#include <filesystem>
#include <string>

#include "runtime/assets/JsonValue.h"

JsonValue ReadJsonFile(const std::filesystem::path& file, std::string& problem);
