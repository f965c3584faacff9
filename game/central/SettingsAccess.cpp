/*
 * Forwards calls to the program context, the session and the world hub, so that callers can pass a
 * null pointer without testing it first. In the settings group a null context makes a getter
 * answer zero, false or an empty text, and makes a setter or apply call do nothing. The functions
 * after the group hand out the session and hub as plain objects, or take a plain object and reach
 * the hub's operations through it.
 */
#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"

namespace SessionSettings {
int32_t GetOption2(ProgramContext* options) { return options ? options->GetOption2() : 0; }
void SetOption2(ProgramContext* options, int32_t value) {
  if (options) options->SetOption2(value);
}
// The numbers run from 1 to 5. Any other number reads as false, which a caller can't tell from a
// toggle that is off.
bool GetToggle(ProgramContext* options, int32_t which) {
  if (!options) return false;
  switch (which) {
    case 1: return options->GetToggle1();
    case 2: return options->GetToggle2();
    case 3: return options->GetToggle3();
    case 4: return options->GetToggle4();
    case 5: return options->GetToggle5();
    default: return false;
  }
}
// Uses the same numbering as GetToggle, so a new toggle needs a case in both switches. An unknown
// number changes nothing.
void SetToggle(ProgramContext* options, int32_t which, bool on) {
  if (!options) return;
  switch (which) {
    case 1: options->SetToggle1(on); break;
    case 2: options->SetToggle2(on); break;
    case 3: options->SetToggle3(on); break;
    case 4: options->SetToggle4(on); break;
    case 5: options->SetToggle5(on); break;
    default: break;
  }
}
uint8_t GetRuntimeFlag(ProgramContext* options) { return options ? options->RuntimeFlag : 0; }
void SetRuntimeFlag(ProgramContext* options, uint8_t on) {
  // The flag is stored as exactly 0 or 1, so passing 4 leaves 1.
  if (options) options->RuntimeFlag = on ? 1 : 0;
}
// The bool argument is fixed to false here and in the setter below, so callers can't vary it.
float GetMirroredEngineFloat(ProgramContext* options) { return options ? options->GetMirroredEngineFloat(false) : 0.0f; }
void SetMirroredEngineFloat(ProgramContext* options, float value) {
  if (options) options->SetMirroredEngineFloat(value, false);
}
int32_t GetLevelOption(ProgramContext* options) { return options ? options->GetLevelOption() : 0; }
void SetLevelOption(ProgramContext* options, int32_t value) {
  if (options) options->SetLevelOption(value);
}
bool GetOption15(ProgramContext* options) { return options && options->GetOption15(); }
float NormalisedEngineValue(ProgramContext* options) { return options ? options->NormalisedEngineValue() : 0.0f; }
void SetRuntimeLevelC(ProgramContext* options, int32_t level) {
  if (options) options->SetRuntimeLevelC(level);
}
WideText CopyShortText(ProgramContext* options) { return options ? options->CopyShortText() : WideText(); }
void ApplyOptions(ProgramContext* options) {
  if (options) options->ApplyOptions();
}
void ApplyToggle1(ProgramContext* options) {
  if (options) options->ApplyToggle1();
}
void ApplyScaledSetting(ProgramContext* options, float value) {
  if (options) options->ApplyScaledSetting(value);
}
void ApplyDefaultOptions(ProgramContext* options) {
  if (options) options->ApplyDefaultOptions(false, false);
}
void CallGuardedVirtual(ProgramContext* options) {
  if (options) options->CallGuardedVirtual();
}
void SaveOptions(ProgramContext* options) {
  if (options) options->SaveOptions();
}
}  // namespace SessionSettings

ObjectBase* GetProgramSessionObject() { return GetProgramSession(); }

ObjectBase* GetWorldHubObject(ObjectBase* context) { return GetWorldHub(context); }
ScreenManager* GetScreenManagerOfHubObject(ObjectBase* hub) {
  // An object of another class fails the cast and gives a null manager.
  auto* worldHub = CastObject<WorldHub>(hub);
  return worldHub ? worldHub->GetScreenManager() : nullptr;
}
void CreateProgressCatalogOfHubObject(ObjectBase* hub) {
  if (auto* worldHub = CastObject<WorldHub>(hub)) worldHub->CreateProgressCatalog();
}
bool QueryPlatformServiceForHubObject(ObjectBase* hub, int32_t localPlayerIndex) {
  // Only null is ruled out here; the object is passed on uncast, unlike in the two functions
  // above.
  return hub && QueryPlatformServiceFor(hub, localPlayerIndex);
}
