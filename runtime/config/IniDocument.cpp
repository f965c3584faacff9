#include "runtime/config/IniDocument.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace {

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IniNameEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

std::optional<bool> ParseIniBool(std::string_view text) {
  text = Trim(text);
  for (const char* word : {"true", "yes", "on", "1"})
    if (IniNameEquals(text, word)) return true;
  for (const char* word : {"false", "no", "off", "0"})
    if (IniNameEquals(text, word)) return false;
  return std::nullopt;
}

std::vector<IniParseError> IniDocument::Parse(std::string_view text) {
  sections_.clear();
  std::vector<IniParseError> errors;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  IniSection* current = nullptr;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::string_view name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : std::string_view();
      if (line.back() != ']' || name.empty()) {
        errors.push_back({lineNumber, "malformed section header"});
        current = nullptr;  // keys below it have no section to belong to
        continue;
      }
      current = &SectionFor(name);
      if (current->line == 0) current->line = lineNumber;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      errors.push_back({lineNumber, "expected key=value"});
      continue;
    }
    if (!current) {
      errors.push_back({lineNumber, "key outside any section"});
      continue;
    }
    current->entries.push_back({std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), lineNumber});
  }
  return errors;
}

bool IniDocument::Load(const std::filesystem::path& file, std::vector<IniParseError>& errors, bool mustExist) {
  sections_.clear();
  errors.clear();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return !mustExist;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  errors = Parse(content.str());
  return true;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (const IniSection& section : sections_) {
    if (!out.empty()) out += '\n';
    out += '[' + section.name + "]\n";
    for (const IniEntry& entry : section.entries) out += entry.key + '=' + entry.value + '\n';
  }
  return out;
}

bool IniDocument::Save(const std::filesystem::path& file) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto temporary = file.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Serialize();
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

const IniSection* IniDocument::FindSection(std::string_view name) const {
  for (const IniSection& section : sections_)
    if (IniNameEquals(section.name, name)) return &section;
  return nullptr;
}

const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
  const IniSection* found = FindSection(section);
  if (!found) return nullptr;
  for (auto it = found->entries.rbegin(); it != found->entries.rend(); ++it)
    if (IniNameEquals(it->key, key)) return &it->value;
  return nullptr;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  IniSection& target = SectionFor(section);
  auto& entries = target.entries;
  auto first = std::find_if(entries.begin(), entries.end(), [&](const IniEntry& e) { return IniNameEquals(e.key, key); });
  if (first == entries.end()) {
    entries.push_back({std::string(key), std::string(value), 0});
    return;
  }
  first->value = value;
  entries.erase(std::remove_if(first + 1, entries.end(), [&](const IniEntry& e) { return IniNameEquals(e.key, key); }),
                entries.end());
}

IniSection& IniDocument::SectionFor(std::string_view name) {
  for (IniSection& section : sections_)
    if (IniNameEquals(section.name, name)) return section;
  sections_.push_back({std::string(name), {}, 0});
  return sections_.back();
}
