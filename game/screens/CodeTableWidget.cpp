#include "game/screens/CodeTableWidget.h"

#include "runtime/reflect/Describe.h"

void CodeTableBuilder(DynamicArray<CodeTableRecord>& out) {
  static constexpr uint32_t kCodes[] = {
      0x371B1B01, 0x381B1B02, 0x391B1B03, 0x3A1B1B04, 0x50232305, 0x97141406, 0x55240207, 0x53290708, 0x942A0809,
      0x9528090A, 0x962B060B, 0x5222220C, 0x422C040D, 0x4327030E, 0x3B25000F, 0x51240210, 0x4A290711, 0x54260112,
      0x362A0813, 0x3B280914, 0x94240215, 0x3D260116, 0x51270317, 0x492B0618, 0x55240019, 0x9615151A, 0x4F330E1B,
      0x392B061C, 0x3A29071D, 0x3720201E, 0x942D001F, 0x362A0820, 0x3B280921, 0x982B0622, 0x5C2B0623, 0x4B320D24,
      0x41310C25, 0x40300B26, 0x49270327, 0x4F2D0429, 0x4D2D0428};
  for (uint32_t code : kCodes) {
    CodeTableRecord record;
    record.Code = code;
    out.Add(std::move(record));
  }
}

CodeTableWidget::CodeTableWidget() {
  DynamicArray<CodeTableRecord> table;
  CodeTableBuilder(table);
  for (const CodeTableRecord& record : table) {
    DynamicArray<uint8_t> bytes;
    bytes.Add(static_cast<uint8_t>(record.Code >> 24));
    bytes.Add(static_cast<uint8_t>(record.Code >> 16));
    bytes.Add(static_cast<uint8_t>(record.Code >> 8));
    // An existing key keeps its place and takes the new list.
    CodeMap.FindOrAdd(static_cast<uint8_t>(record.Code)) = std::move(bytes);
  }
}

GW_DESCRIBE_CLASS(CodeTableWidget, d) {
  d.Member("CodeKind", &CodeTableWidget::CodeKind).Member("Label", &CodeTableWidget::Label).Member("CodeKinds", &CodeTableWidget::CodeKinds);
}
