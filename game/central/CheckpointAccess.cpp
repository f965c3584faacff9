// What the library's checkpoints read of the program context and the progress catalogue.
#include "game/central/CentralAccess.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/library/GlobalModeValue.h"

int32_t GetGlobalModeNumber() { return GetGlobalModeValue(); }

// Gives 0 when there is no program session, which a caller cannot tell apart from an option whose
// value is 0.
int32_t GetSessionOption10() {
  const ProgramContext* context = GetProgramSession();
  return context ? context->GetOption10() : 0;
}

int32_t GetSessionOption13() {
  const ProgramContext* context = GetProgramSession();
  return context ? context->GetOption13() : 0;
}

// False without a catalogue as well as for a level the catalogue has no id pair for.
bool IsCatalogueTrackedLevel(NameValue level) {
  const ProgressCatalog* catalogue = GetProgressCatalog();
  return catalogue && catalogue->FindIdPair(level);
}
