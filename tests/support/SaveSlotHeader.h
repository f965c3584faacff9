#pragma once
// WriteSaveSlotHeader: a save slot's header as the game writes it (magic, format value, package
// version, the running build's record, the saved object's class name), for tests that build
// slots by hand: a class the game would never save, or a header with no body after it.
#include <cstdint>

#include "core/WideText.h"
#include "game/state/SaveSlotBlob.h"
#include "runtime/save/Archive.h"
#include "runtime/save/BuildVersionRecord.h"

inline void WriteSaveSlotHeader(Archive& writer, int32_t formatValue, const WideText& className) {
  writer.Write(SaveSlotMagic);
  writer.Write(formatValue);
  writer.Write(SaveBlobPackageVersion);
  BuildVersionRecord build = GetRunningBuildVersion();
  build.Serialize(writer);
  WideText name = className;
  writer.SerializeWideText(name);
}
