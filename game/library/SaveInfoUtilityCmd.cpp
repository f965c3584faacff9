/*
 * Loads one save slot and prints its header and reflected members as text. Run checks the switch,
 * loads the data and walks the top-level members; AppendMember and AppendValue then call each
 * other to descend through arrays, maps and structs. Each line is built in a string before it is
 * printed, and failures before printing leave through Fail with exit code 1.
 */
#include "game/library/SaveInfoUtilityCmd.h"

#include <cstdio>
#include <string>

#include "game/state/SaveSlotBlob.h"
#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"
#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/BoolPropertyDescriptor.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"
#include "runtime/save/SaveSystemHolder.h"

namespace {

const SwitchDeclaration gSlotSwitch{"slot", SwitchForm::Value};

std::string Quoted(const WideText& text) { return QuoteForDisplay(text.View()); }

// Numbers and bools export as digits and words the program makes; every other kind carries text
// that came from the file, so it is quoted and escaped the one way.
bool ExportsOwnText(PropertyKind kind) {
  return kind == PropertyKind::Bool || kind == PropertyKind::Float || IsIntegerPropertyKind(kind);
}

// Declared ahead because AppendMember and AppendValue are mutually recursive.
void AppendValue(std::string& out, const PropertyDescriptor& d, const void* value);

// Every element of a member: one value, or [a, b] for a fixed array.
void AppendMember(std::string& out, const PropertyDescriptor& d, const void* container) {
  // A single value prints without brackets, so a fixed array of one element looks like a plain
  // member.
  if (d.elementCount == 1) {
    AppendValue(out, d, d.ValuePtr(container));
    return;
  }
  out += '[';
  for (int32_t i = 0; i < d.elementCount; ++i) {
    if (i) out += ", ";
    AppendValue(out, d, d.ValuePtr(container, i));
  }
  out += ']';
}

// Container kinds recurse until a plain value is reached, so an array of two structs with one
// field A prints as [(A=1), (A=2)].
void AppendValue(std::string& out, const PropertyDescriptor& d, const void* value) {
  switch (d.Kind()) {
    case PropertyKind::Bool:
      out += static_cast<const BoolPropertyDescriptor&>(d).GetBool(value) ? "true" : "false";
      return;
    case PropertyKind::Array: {
      const auto& array = static_cast<const ArrayPropertyDescriptor&>(d);
      const PropertyDescriptor& inner = *array.Inner();
      const int32_t n = array.operations->num(value);
      // The data operation takes a mutable pointer, hence the cast; the elements are only read
      // here.
      const auto* elements = static_cast<const uint8_t*>(array.operations->data(const_cast<void*>(value)));
      out += '[';
      for (int32_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        // Elements are addressed by byte offset: with an elementSize of 16, element 3 starts at
        // byte 48. Widening the index first keeps the product from overflowing 32 bits.
        AppendValue(out, inner, elements + static_cast<int64_t>(i) * inner.elementSize);
      }
      out += ']';
      return;
    }
    case PropertyKind::Map: {
      const auto& map = static_cast<const MapPropertyDescriptor&>(d);
      // The callback captures nothing, so the output string, the descriptors and the separator
      // flag reach it through this context pointer. It lives on the stack, which suffices because
      // forEach uses it during the call.
      struct Context {
        std::string& out;
        const MapPropertyDescriptor& map;
        bool first;
      } context{out, map, true};
      out += '{';
      map.operations->forEach(value, [](void* c, const void* key, const void* mapped) {
        auto& ctx = *static_cast<Context*>(c);
        if (!ctx.first) ctx.out += ", ";
        ctx.first = false;
        AppendValue(ctx.out, *ctx.map.Key(), key);
        ctx.out += ": ";
        AppendValue(ctx.out, *ctx.map.Value(), mapped);
      }, &context);
      out += '}';
      return;
    }
    case PropertyKind::Struct: {
      const auto& member = static_cast<const StructPropertyDescriptor&>(d);
      out += '(';
      bool first = true;
      for (const PropertyDescriptor* field : member.structType->AllMembers()) {
        if (!first) out += ", ";
        first = false;
        out += field->name;
        out += '=';
        // The struct's own address serves as the container, from which each field finds its value.
        // Going through AppendMember also covers fields that are fixed arrays.
        AppendMember(out, *field, value);
      }
      out += ')';
      return;
    }
    default: {
      WideText text;
      d.ExportText(value, text);
      out += ExportsOwnText(d.Kind()) ? text.ToUtf8() : Quoted(text);
      return;
    }
  }
}

// Returns the exit code so that Run can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "save-info: %s\n", message.c_str());
  return 1;
}

}  // namespace

int SaveInfoUtilityCmd::Run(std::u16string_view parameters) {
  // The save folder is the run's (-save-dir, applied at start-up).
  std::u16string slot;
  // A switch that is absent and one with an empty value are refused alike, before any load is
  // tried.
  if (!GetSwitchValue(parameters, u"slot", slot) || slot.empty()) return Fail("no slot given (-slot=NAME)");

  const WideText slotName(slot);
  const int32_t user = GetSaveUserIndex(nullptr);
  SaveSlotLoadError error = SaveSlotLoadError::None;
  SaveSlotHeader header;
  // The loader fills both error and header; the header is printed only once data is known to be
  // non-null.
  GameSaveData* data = LoadObjectFromSlotForUser(slotName, user, CurrentSaveFormatValue, &error, &header);
  if (!data) {
    return Fail("slot " + Quoted(slotName) + " (user " + std::to_string(user) + ") in " +
                QuoteForDisplayUtf8(GetSaveDirectory().string()) + ": " + DescribeSaveSlotLoadError(error));
  }

  std::printf("Magic: 0x%08X\n", header.magic);
  std::printf("Format value: %d\n", header.formatValue);
  std::printf("Package version: %d\n", header.packageVersion);
  std::printf("Build: %u.%u.%u build %u (%s)\n", header.buildMajor, header.buildMinor, header.buildPatch,
              header.buildNumber, Quoted(header.buildBranch).c_str());
  // The class name is one the program knows (the reader accepts no other), so it prints as it is.
  std::printf("Class: %s\n", header.className.ToUtf8().c_str());
  // Members come from the class of the loaded object, so new reflected members appear here without
  // a change to this tool.
  for (const PropertyDescriptor* member : GetClassReflection(data->GetClass())->AllMembers()) {
    std::string line = member->name;
    line += " = ";
    AppendMember(line, *member, data);
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
  // The loaded object is destroyed here, after the last read of its members.
  Destroy(data);
  return 0;
}
