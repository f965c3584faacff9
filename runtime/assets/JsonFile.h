#pragma once
// Reading a data file as JSON (DataFileRead.h bounds the read, ParseJson the nesting): the parsed
// value, or a discarded value with the problem ("<file>: cannot be read (...)" / "<file>: is not
// valid JSON" / "<file>: nests deeper than ...") when it cannot be used.
//
// A key given twice in one object keeps its later value, and is a problem that names the file and
// the key: added to *warnings when the caller reports the file's problems itself, else logged
// (once per file); and kept for the file (JsonFileWarnings) so that a check can count it.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonValue.h"

JsonValue ReadJsonFile(const std::filesystem::path& file, std::string& problem, DataFileKind kind = DataFileKind::Json,
                       std::vector<std::string>* warnings = nullptr);

// The warnings of the file's latest read ("<file>: key "K" is given twice in an object; the later
// value counts"); empty when it had none or was not read.
std::vector<std::string> JsonFileWarnings(const std::filesystem::path& file);
