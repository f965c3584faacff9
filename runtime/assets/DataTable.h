#pragma once
// DataTable: rows of one reflected row struct keyed by row name. Loaded from a data file that
// holds a JSON array of rows, each an object with its "Name" and the row struct's fields by
// member name. A row with an unknown field, a field of the wrong type, or a missing or repeated
// name is left out and reported (file, row and field); the good rows still load.
#include <string>
#include <vector>

#include "core/DynamicArray.h"
#include "core/EightByteKeyMap.h"
#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/StructDescriptor.h"

class DataTable : public ObjectBase {
  GW_CLASS(DataTable, ObjectBase)
 public:
  ~DataTable() override;

  const StructDescriptor* rowStruct = nullptr;
  // Row name -> the row's storage (a value of rowStruct), in the order the rows were added.
  EightByteKeyMap<NameValue, void*> rows;

  // Sets the row type; only while the table has no rows.
  void SetRowStruct(const StructDescriptor* type);
  // A new default row under the name (replacing a row of that name); null without a row type.
  void* AddRow(NameValue rowName);
  void* FindRow(NameValue rowName) const;
  // The table's rows are of the requested type: it is the row type or one of its ancestors.
  bool HoldsRowsOf(const StructDescriptor* requested) const;

 private:
  void FreeRow(void* row);
};

// A table whose row struct is registered (DataTableRowStructs.h) also loads by path through the
// asset registry. Loads (or finds, when loaded before) the table of the object path "/Data/<folder>/<Name>.<Name>"
// with rows of rowStruct. Each problem is one line in errors ("<file>: row <n> '<name>': <what>")
// and in the log. Null when the file is missing or is not a JSON array, or when a table loaded
// before under the path has another row type.
DataTable* LoadDataTable(const WideText& objectPath, const StructDescriptor* rowStruct,
                         std::vector<std::string>* errors = nullptr);

// One row by name when the table's rows are of type Row (Row's type or an ancestor of the
// table's row type); null for the empty name, a missing row or another row type. The context
// text and the warn flag are accepted for the callers' diagnostics and not used.
template <class Row>
Row* FindTableRow(const DataTable* table, NameValue rowName, const char16_t* context = u"", bool warn = false) {
  (void)context;
  (void)warn;
  if (!table || !table->HoldsRowsOf(StructOf<Row>()) || rowName.IsNone()) return nullptr;
  return static_cast<Row*>(table->FindRow(rowName));
}

// Appends every row (in slot order) to rows, after what it holds, when the table's rows are of
// type Row; leaves rows unchanged otherwise.
template <class Row>
void CollectTableRows(const DataTable* table, const char16_t* context, DynamicArray<Row*>& rows) {
  (void)context;
  if (!table || !table->HoldsRowsOf(StructOf<Row>())) return;
  using Elements = SlotArray<EightByteKeyMapElement<NameValue, void*>>;
  for (auto& element : const_cast<Elements&>(table->rows.GetElements())) rows.Add(static_cast<Row*>(element.value));
}
