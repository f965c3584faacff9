/*
 * Lets menu code read and write the program context's options by number instead of by named
 * accessor, and forwards record book and preset requests. Integer and float options are numbered
 * separately, so number 3 means a different option in Get than in GetFloat. A missing context or
 * hub turns writes into no-ops and reads into zero.
 */
#include "game/central/CentralAccess.h"
#include "game/central/BindingPresets.h"
#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"

namespace NumberedOptions {
// Zero is also the answer for a null context and for numbers outside 3 to 15, so a caller can't
// tell these from an option that holds zero.
int32_t Get(ProgramContext* options, int32_t number) {
  if (!options) return 0;
  switch (number) {
    case 3: return options->GetOption3();
    // Options 4, 14 and 15 are on/off switches, reported as 1 or 0.
    case 4: return options->GetOption4() ? 1 : 0;
    case 5: return options->GetOption5();
    case 6: return options->GetOption6();
    case 7: return options->GetOption7();
    case 8: return options->GetOption8();
    case 9: return options->GetOption9();
    case 10: return options->GetOption10();
    case 11: return options->GetOption11();
    case 12: return options->GetOption12();
    case 13: return options->GetOption13();
    case 14: return options->GetOption14() ? 1 : 0;
    case 15: return options->GetOption15() ? 1 : 0;
    default: return 0;
  }
}

// Must cover the same numbers as Get: an option added to one switch alone could be read but not
// written, or the reverse. Unknown numbers are ignored.
void Set(ProgramContext* options, int32_t number, int32_t value) {
  if (!options) return;
  switch (number) {
    case 3: options->SetOption3(value); break;
    case 4: options->SetOption4(value != 0); break;
    // Any non-zero value switches the option on, so 7 and -1 both count as true.
    case 5: options->SetOption5(value); break;
    case 6: options->SetOption6(value); break;
    case 7: options->SetOption7(value); break;
    case 8: options->SetOption8(value); break;
    case 9: options->SetOption9(value); break;
    case 10: options->SetOption10(value); break;
    case 11: options->SetOption11(value); break;
    case 12: options->SetOption12(value); break;
    case 13: options->SetOption13(value); break;
    case 14: options->SetOption14(value != 0); break;
    case 15: options->SetOption15(value != 0); break;
    default: break;
  }
}

float GetFloat(ProgramContext* options, int32_t number) {
  if (!options) return 0.0f;
  if (number == 1) return options->NormalisedFloatOption1(false);
  if (number == 2) return options->GetFloatOption2();
  // This one is read through the session helper, while SetFloat writes number 3 directly on the
  // context.
  if (number == 3) return GetSessionAmbientValue(options);
  if (number == 4) return options->GetFloatOption4();
  if (number == 5) return options->GetFloatOption5();
  return 0.0f;
}

// The tests exclude one another, so at most one setter runs; any other number changes nothing.
void SetFloat(ProgramContext* options, int32_t number, float value) {
  if (!options) return;
  if (number == 1) options->SetFloatOption1(value, false);
  if (number == 2) options->SetFloatOption2(value);
  if (number == 3) options->SetFloatOption3(value);
  if (number == 4) options->SetFloatOption4(value);
  if (number == 5) options->SetFloatOption5(value);
}

void ResetGroup(ProgramContext* options, bool requery) {
  if (options) options->ResetOptionGroup(requery);
}

// The index is passed on as given, with no range check here.
void ApplyRecordBookEntry(ObjectBase* context, int32_t index) {
  if (WorldHub* hub = GetWorldHub(context)) hub->ApplyRecordBookEntry(index);
}

void RebuildRecordBook(ObjectBase* context) {
  WorldHub* hub = GetWorldHub(context);
  // The hub's own book is rebuilt in place; without a hub or a book nothing happens.
  if (RecordBook* book = hub ? hub->GetRecordBook() : nullptr) BindingPresets::RebuildRecordBook(*book);
}
}  // namespace NumberedOptions

void ApplySessionPresetValue(ProgramContext* context, int32_t value, bool flagOnly) {
  if (context) context->ApplyPresetValue(value, flagOnly);
}
