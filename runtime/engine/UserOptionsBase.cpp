#include "runtime/engine/UserOptionsBase.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/IniDocument.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/PropertyDescriptor.h"

namespace {

// The keys are the members' names, so the section takes any key; each value is checked against
// its member when it is read.
const ConfigDeclaration gUserOptionsSection(kUserOptionsFile, kUserOptionsSection, ConfigSectionKind::AnyKey);

// The members that are kept: single values of a kind with a plain text form.
bool IsStoredMember(const PropertyDescriptor& member) {
  if (member.elementCount != 1) return false;
  const PropertyKind kind = member.Kind();
  return kind == PropertyKind::Bool || kind == PropertyKind::Float || kind == PropertyKind::Text || IsIntegerPropertyKind(kind);
}

std::u16string MemberText(const PropertyDescriptor& member, const void* value) {
  if (member.Kind() == PropertyKind::Float) {
    // The shortest text that reads back as the same float.
    char buffer[32];
    const float number = *static_cast<const float*>(value);
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), number);
    return Utf8ToUtf16(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
  }
  WideText text;
  member.ExportText(value, text);
  return std::u16string(text.View());
}

// Whether the stored text is a value of the member's kind (text always is).
bool FitsMember(const PropertyDescriptor& member, const std::string& text) {
  const PropertyKind kind = member.Kind();
  if (kind == PropertyKind::Text) return true;
  if (kind == PropertyKind::Bool) return ParseIniBool(text).has_value();
  const char* end = text.data() + text.size();
  if (kind == PropertyKind::Float) {
    float number = 0.0f;
    const auto result = std::from_chars(text.data(), end, number);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(number);
  }
  // Integers: an optional minus and digits (a value beyond the kind's range clamps to it).
  size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

const std::vector<PropertyDescriptor*>& MembersOf(const ObjectBase& object) {
  static const std::vector<PropertyDescriptor*> none;
  const ClassReflection* reflection = GetClassReflection(object.GetClass());
  return reflection ? reflection->AllMembers() : none;
}

}  // namespace

bool UserOptionsBase::StoreUserOptions() {
  ++storeCount_;
  ConfigStore* store = GetConfigStore();
  if (!store) return false;
  for (const PropertyDescriptor* member : MembersOf(*this)) {
    if (!IsStoredMember(*member)) continue;
    // A text with a line break cannot be an INI value: it keeps its stored value.
    if (!store->SetText(kUserOptionsSection, member->name, MemberText(*member, member->ValuePtr(this)), kUserOptionsFile))
      GW_LOG(LogConfig, Warning, "user option %s not stored: its text holds a line break", member->name);
  }
  return store->FlushFile(kUserOptionsFile);
}

void UserOptionsBase::LoadUserOptions(int32_t userIndex, bool reload, int32_t flags) {
  (void)userIndex, (void)reload, (void)flags;
  loadedCount_ = 0;
  ConfigStore* store = GetConfigStore();
  if (!store) return;
  const IniDocument user = store->UserLayer(kUserOptionsFile);
  if (!user.FindSection(kUserOptionsSection)) return;
  for (const PropertyDescriptor* member : MembersOf(*this)) {
    if (!IsStoredMember(*member)) continue;
    const std::string* text = user.FindValue(kUserOptionsSection, member->name);
    if (!text) continue;
    if (!FitsMember(*member, *text)) {
      GW_LOG(LogConfig, Warning, "%s.ini [%s] %s=\"%s\" is not a value of that option: it keeps %s",
             kUserOptionsFile, kUserOptionsSection, member->name, text->c_str(),
             Utf16ToUtf8(MemberText(*member, member->ValuePtr(this))).c_str());
      continue;
    }
    if (member->Kind() == PropertyKind::Bool) {
      member->SetFromText(member->ValuePtr(this), WideText(*ParseIniBool(*text) ? u"true" : u"false"));
    } else {
      member->SetFromText(member->ValuePtr(this), WideText(Utf8ToUtf16(*text)));
    }
    ++loadedCount_;
  }
}
