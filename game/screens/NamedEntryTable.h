#pragma once
// NamedEntryTable: which named entries are on in a mode. A fixed table answers for the names it
// lists (mode 0 for some, modes 0 and 1 for the others); any other name is off. Script-callable
// (IsNamedEntryOn). Game thread only.
#include <cstdint>

#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"

class Widget;

class NamedEntryTable : public ObjectBase {
  GW_CLASS(NamedEntryTable, ObjectBase)

 public:
  // Our choices: the names answered in mode 0 only, those answered in modes 0 and 1, the name that
  // answers false without a look-up, and the row that any other name looks up on the owner.
  static inline const char* const kModeZeroOn[6] = {"Shadows", "Reflections", "Fog", "Bloom", "Vignette", "Grain"};
  static inline const char* const kModeZeroOff = "MotionBlur";
  static inline const char* const kBothModesOn[2] = {"Subtitles", "Crosshair"};
  static inline const char* const kBothModesOff[3] = {"CameraShake", "HeadBob", "Tutorials"};
  static inline const char* const kLastFixedName = "None";
  static inline const char* const kLookedUpRow = "PresetRow";

  static bool IsNamedEntryOn(Widget* owner, NameValue name, uint8_t mode);
};
