/*
 * Resolves a class named in the configuration to a class record. The constructor tells the schema
 * about the key as a text value, and Find asks the store on each call and keeps no result, so
 * there is no cached class to refresh here.
 */
#include "runtime/config/ConfiguredClass.h"

#include <string>

#include "core/TextEncoding.h"
#include "core/WideText.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/log/Log.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectLoaders.h"

// Only the pointers are kept, so the four strings must outlive this object; string literals do.
ConfiguredClassKey::ConfiguredClassKey(const char* file, const char* section, const char* key, const char* what)
    : file_(file), section_(section), key_(key), what_(what) {
  ConfigSchema::Get().DeclareKey(file, section, key, ConfigValueKind::Text);
}

ClassRecord* ConfiguredClassKey::Find(const ClassRecord* base, const char* logCategory) const {
  ConfigStore* store = GetConfigStore();
  const std::u16string className = store ? store->GetText(section_, key_, file_).value_or(u"") : u"";
  // Past this point front() has a character to read.
  if (className.empty()) return nullptr;
  // An object path names a data class (loaded on first use); a plain name a class of the program.
  ClassRecord* cls = className.front() == u'/' ? LoadClassByPathThroughLoaders(WideText(className), base)
                                               : FindClassByName(className);
  if (!cls || cls->IsAbstract() || !ClassDerivesFrom(cls, base)) {
    LogFormatted(logCategory, LogVerbosity::Error, "no %s class \"%s\" (%s.ini [%s] %s)", what_,
                 Utf16ToUtf8(className).c_str(), file_, section_, key_);
    return nullptr;
  }
  return cls;
}
