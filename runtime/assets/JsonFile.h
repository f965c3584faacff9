#pragma once
// Reading a data file as JSON (DataFileRead.h bounds the read, ParseJson the nesting): the parsed
// value, or a discarded value with the problem ("<file>: cannot be read (...)" / "<file>: is not
// valid JSON" / "<file>: nests deeper than ...") when it cannot be used.
//
// A key given twice in one object keeps its later value, and is a warning that names the file and
// the key: logged once per file, and kept for the file (JsonFileWarnings) so that a check can
// count it as a problem.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonValue.h"

JsonValue ReadJsonFile(const std::filesystem::path& file, std::string& problem, DataFileKind kind = DataFileKind::Json);

// The warnings of the file's latest read ("<file>: key "K" is given twice in an object; the later
// value counts"); empty when it had none or was not read.
std::vector<std::string> JsonFileWarnings(const std::filesystem::path& file);
