#include "game/library/DisplayTextTable.h"

#include "runtime/assets/DataTable.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(DisplayTextRow, d) { d.Member("Text", &DisplayTextRow::Text); }

DisplayText LookupRuntimeDisplayText(const WideText& key) {
  const DataTable* table = LoadDataTable(WideText(kDisplayTextTablePath), StructOf<DisplayTextRow>());
  if (!table || !table->HoldsRowsOf(StructOf<DisplayTextRow>())) return DisplayText();
  // Row names compare without case; the key must match the name as written.
  using Elements = SlotArray<EightByteKeyMapElement<NameValue, void*>>;
  for (auto& element : const_cast<Elements&>(table->rows.GetElements())) {
    if (element.key.ToString() == key.View()) return static_cast<const DisplayTextRow*>(element.value)->Text;
  }
  return DisplayText();
}

// The data check reads the table with its row struct.
static const bool gDisplayTextsRegistered = RegisterDataTableRowStruct(kDisplayTextTablePath, &StructOf<DisplayTextRow>);
