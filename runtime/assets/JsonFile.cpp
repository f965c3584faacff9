/*
 * Reads and parses JSON files, and remembers per file the warnings about repeated keys. A failed
 * read or parse returns a discarded value with the problem set, while repeated keys still give a
 * usable value. The remembered lines serve two ends: an unchanged warning is not logged on each
 * read, and JsonFileWarnings can return them later without reading the file.
 */
#include "runtime/assets/JsonFile.h"

#include <map>
#include <mutex>

#include "runtime/assets/DataFileRead.h"
#include "runtime/log/Log.h"
#include "runtime/platform/QuoteForDisplay.h"

namespace {

struct WarningMemory {
  std::mutex lock;
  std::map<std::string, std::vector<std::string>> byFile;
};

// Allocated once and never deleted, so it can still be used while static objects are being
// destroyed.
WarningMemory& Warnings() {
  static WarningMemory* memory = new WarningMemory;
  return *memory;
}

// Replaces what is known about the file. An empty list erases the entry, so a warning that goes
// away and later returns is logged again.
void RememberWarnings(const std::string& fileName, std::vector<std::string> lines, bool log) {
  WarningMemory& memory = Warnings();
  const std::lock_guard<std::mutex> guard(memory.lock);
  auto found = memory.byFile.find(fileName);
  if (lines.empty()) {
    if (found != memory.byFile.end()) memory.byFile.erase(found);
    return;
  }
  if (found != memory.byFile.end() && found->second == lines) return;  // logged already
  // Lines are stored even when the caller took them and nothing is logged; a later read that finds
  // the same lines then stays quiet too.
  if (log)
    for (const std::string& line : lines) GW_LOG(LogData, Warning, "%s", line.c_str());
  memory.byFile[fileName] = std::move(lines);
}

}  // namespace

JsonValue ReadJsonFile(const std::filesystem::path& file, std::string& problem, DataFileKind kind,
                       std::vector<std::string>* warnings) {
  std::string text;
  if (!ReadDataFile(file, kind, text, problem)) return JsonValue::MakeDiscarded();
  JsonParseNotes notes;
  notes.maxNesting = kMaxJsonNesting;
  JsonValue root = ParseJson(text, &notes);
  const std::string fileName = file.string();
  if (root.IsDiscarded()) {
    problem = notes.tooDeep ? fileName + ": nests arrays and objects deeper than " + std::to_string(kMaxJsonNesting)
                            : fileName + ": is not valid JSON";
    return root;
  }
  // Caps the warnings: 25 repeated keys give 20 lines and a summary of 5 more.
  FileProblemList lines(fileName);
  for (const std::string& key : notes.duplicateKeys)
    lines.Add(fileName + ": key " + QuoteForDisplayUtf8(key) + " is given twice in an object; the later value counts");
  std::vector<std::string> found = lines.Take();
  if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
  RememberWarnings(fileName, std::move(found), warnings == nullptr);
  return root;
}

// Returns a copy, because the lock is released on return and another read may then replace the
// stored lines. The result is also empty for a file that was not read before.
std::vector<std::string> JsonFileWarnings(const std::filesystem::path& file) {
  WarningMemory& memory = Warnings();
  const std::lock_guard<std::mutex> guard(memory.lock);
  auto found = memory.byFile.find(file.string());
  return found == memory.byFile.end() ? std::vector<std::string>() : found->second;
}
