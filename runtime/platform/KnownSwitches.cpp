/*
 * Collects declared switches in one locked table and checks a command line against it. A
 * declaration must run before the check, or its switch is reported as unknown.
 */
#include "runtime/platform/KnownSwitches.h"

#include "runtime/platform/CommandLine.h"
#include "core/TextEncoding.h"

#include <mutex>

namespace {

struct Declared {
  std::u16string name;
  SwitchForm form;
};

std::mutex& Lock() {
  // Made on first use and never destroyed, so static declarations work in whatever order the
  // files' static objects are constructed or destroyed.
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::vector<Declared>& Table() {
  // Filled by static declarations, hence made on first use.
  static std::vector<Declared>* table = new std::vector<Declared>;
  return *table;
}

}  // namespace

void DeclareSwitch(std::string_view name, SwitchForm form) {
  std::lock_guard guard(Lock());
  Table().push_back({Utf8ToUtf16(name), form});
}

std::vector<std::u16string> FindUnknownSwitches(std::u16string_view commandLine) {
  std::vector<std::u16string> unknown;
  std::lock_guard guard(Lock());
  for (const std::u16string& token : TokenizeCommandLine(commandLine)) {
    if (token.empty() || token[0] != u'-') continue;
    const std::u16string_view body = std::u16string_view(token).substr(1);
    const size_t equals = body.find(u'=');
    // Without an equals sign the count is npos and the name is the whole body: -frames=5 gives
    // frames as a Value, -frames gives frames as a Flag.
    const std::u16string_view name = body.substr(0, equals);
    const SwitchForm form = equals == std::u16string_view::npos ? SwitchForm::Flag : SwitchForm::Value;
    bool known = false;
    for (const Declared& declared : Table())
      if (declared.form == form && EqualsNoCase(declared.name, name)) known = true;
    if (!known) unknown.push_back(token);
  }
  return unknown;
}
