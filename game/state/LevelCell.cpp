#include "game/state/LevelCell.h"

#include "runtime/reflect/Describe.h"

// Neither record shows members to the runtime: only its operations (copies with exact storage,
// destruction frees every cell's label and then the cell storage).
GW_DESCRIBE_STRUCT(LevelCell, d) { (void)d; }
GW_DESCRIBE_STRUCT(LevelCellLayout, d) { (void)d; }
