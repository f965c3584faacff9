/*
 * Builds the widget's lookup map in the constructor by splitting each packed code into a key and a
 * three-byte list.
 */
#include "game/screens/CodeTableWidget.h"

#include "runtime/reflect/Describe.h"

CodeTableWidget::CodeTableWidget() {
  const CodeTableList table;
  for (const CodeTableRecord& record : table.Records) {
    DynamicArray<uint8_t> bytes;
    // A code of 0x0A0B0C05 gives key 0x05 and the list 0x0A, 0x0B, 0x0C.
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
