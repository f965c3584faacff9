/*
 * Keeps table rows as raw storage whose size, alignment, construction and destruction come from
 * the table's row struct, and fills tables from JSON arrays. LoadDataTable answers first from
 * loaded objects, then from the remembered failures, and only then reads the file. Each JSON row
 * is built in scratch storage and copied into the table once its fields have been read. Tables
 * with a registered row struct go through the same function by way of the asset loader registered
 * at the end.
 */
#include "runtime/assets/DataTable.h"

#include <cstddef>
#include <map>
#include <new>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/ObjectSearchSerial.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/PropertyDescriptor.h"

// The table owns its row storage, so pointers from FindRow or AddRow end with it. rowStruct must
// still describe the rows here, since FreeRow takes the destructor and the alignment from it.
DataTable::~DataTable() {
  using Elements = SlotArray<EightByteKeyMapElement<NameValue, void*>>;
  for (auto& element : const_cast<Elements&>(rows.GetElements())) FreeRow(element.value);
}

// With rows present the call changes nothing: they were built with the old type and have to be
// destroyed with it.
void DataTable::SetRowStruct(const StructDescriptor* type) {
  if (rows.IsEmpty()) rowStruct = type;
}

// Replacing a row frees the old storage first, so pointers to that row held elsewhere become
// invalid.
void* DataTable::AddRow(NameValue rowName) {
  if (!rowStruct) return nullptr;
  if (void* const* old = rows.Find(rowName)) FreeRow(*old);
  // An alignment of 0 counts as 8. FreeRow must work out the same value, because aligned new and
  // delete have to agree.
  void* row = ::operator new(rowStruct->size, std::align_val_t(rowStruct->alignment ? rowStruct->alignment : 8));
  rowStruct->InitializeStruct(row);
  rows.Add(rowName, row);
  return row;
}

void* DataTable::FindRow(NameValue rowName) const {
  void* const* row = rows.Find(rowName);
  return row ? *row : nullptr;
}

// A table of a derived row struct also answers for its ancestors, which is what lets FindTableRow
// cast a row to a base type.
bool DataTable::HoldsRowsOf(const StructDescriptor* requested) const {
  return rowStruct && requested && rowStruct->IsChildOf(requested);
}

void DataTable::FreeRow(void* row) {
  rowStruct->DestroyStruct(row);
  ::operator delete(row, std::align_val_t(rowStruct->alignment ? rowStruct->alignment : 8));
}

namespace {

void Report(std::vector<std::string>* errors, const std::string& line) {
  GW_LOG(LogData, Warning, "%s", line.c_str());
  if (errors) errors->push_back(line);
}

// The tables that did not load, with why: a later request is answered from here.
std::map<std::u16string, std::string>& FailedTables() {
  static auto* failed = new std::map<std::u16string, std::string>;
  return *failed;
}

// Logs the reason and stores it under the exact path text, so that LoadDataTable can repeat it
// without touching the file again.
DataTable* FailTable(const WideText& objectPath, std::vector<std::string>* errors, const std::string& line) {
  Report(errors, line);
  FailedTables()[std::u16string(objectPath.View())] = line;
  return nullptr;
}

}  // namespace

DataTable* LoadDataTable(const WideText& objectPath, const StructDescriptor* rowStruct, std::vector<std::string>* errors) {
  if (!rowStruct) return nullptr;
  // An object already at the path settles the request. Another class or another row type gives
  // null without a line in errors; the row type must be identical here, an ancestor is not enough.
  if (ObjectBase* loaded = ObjectPathValue::FromText(objectPath).FindObject()) {
    auto* table = CastObject<DataTable>(loaded);
    return table && table->rowStruct == rowStruct ? table : nullptr;
  }
  // The stored reason goes to the caller's errors but is not logged a second time.
  if (auto failed = FailedTables().find(std::u16string(objectPath.View())); failed != FailedTables().end()) {
    if (errors) errors->push_back(failed->second);
    return nullptr;
  }
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(objectPath.View(), file))
    return FailTable(objectPath, errors, "'" + objectPath.ToUtf8() + "' is not a data path");
  const std::string fileName = file.string();
  std::string problem;
  std::vector<std::string> warnings;
  // Passing a warnings list keeps ReadJsonFile from logging the lines itself; Report then logs
  // each one and hands it to the caller.
  const JsonValue root = ReadJsonFile(file, problem, DataFileKind::Json, &warnings);
  for (const std::string& line : warnings) Report(errors, line);
  if (!root.IsArray())
    return FailTable(objectPath, errors, root.IsDiscarded() ? problem : fileName + ": is not a JSON array of rows");

  // The package "/Data/<folder>/<Name>" holds the table "<Name>".
  auto* table = static_cast<DataTable*>(CreateObjectForPath(objectPath, DataTable::StaticClass()));
  // This failure is not remembered, so a later request tries again.
  if (!table) return nullptr;
  table->SetRowStruct(rowStruct);

  // A table of many bad rows lists the first few and counts the rest.
  FileProblemList rowProblems(fileName);
  // Lines past the limit are only counted, and reach neither the log nor errors one by one.
  auto report = [&](const std::string& line) {
    if (rowProblems.Add(line)) Report(errors, line);
  };
  for (size_t index = 0; index < root.Items().size(); ++index) {
    const JsonValue& row = root.Items()[index];
    const std::string where = fileName + ": row " + std::to_string(index);
    if (!row.IsObject()) {
      report(where + ": is not an object");
      continue;
    }
    const JsonValue* name = row.Find("Name");
    if (!name || !name->IsString() || name->AsString().empty()) {
      report(where + ": field 'Name': a row needs a non-empty name");
      continue;
    }
    const NameValue rowName(WideText::FromUtf8(name->AsString()));
    const std::string label = where + " '" + name->AsString() + "'";
    // Only rows that were added count as earlier ones: if the first row of a name was bad, a later
    // good row may still take that name.
    if (table->FindRow(rowName)) {
      report(label + ": field 'Name': repeats an earlier row's name");
      continue;
    }
    // The row is read aside and added only when every field read: a bad row loads nothing.
    std::vector<std::max_align_t> scratch(rowStruct->size / sizeof(std::max_align_t) + 1);
    // The vector of max_align_t supplies aligned storage, and the + 1 covers the remainder: with
    // 32-byte units a 40-byte row gets 40 / 32 + 1 = 2 units, 64 bytes.
    void* storage = scratch.data();
    rowStruct->InitializeStruct(storage);
    bool good = true;
    // Stops at the first bad field, so a row gives at most one line.
    for (auto field = row.Members().begin(); good && field != row.Members().end(); ++field) {
      if (field->key == "Name") continue;
      std::string error;
      if (!SetMemberFromJsonByName(rowStruct->AllMembers(), storage, field->key, field->value, error)) {
        report(label + ": " + error);
        good = false;
      }
    }
    // AddRow returns a default-built row, which CopyStructs then overwrites. The scratch value is
    // destroyed for good and bad rows alike, before its memory goes.
    if (good) rowStruct->CopyStructs(table->AddRow(rowName), storage, 1);
    rowStruct->DestroyStruct(storage);
  }
  if (rowProblems.Unlisted() > 0) Report(errors, rowProblems.SummaryLine());
  ChangeObjectSearchSerial();
  return table;
}

namespace {

// Tables whose row struct is registered load by path like any other asset (lazy references,
// object members of class data).
ObjectBase* LoadRegisteredDataTable(const WideText& objectPath, const std::filesystem::path&) {
  // No errors list is passed on this path, so problems show up in the log only.
  const StructDescriptor* rowStruct = FindDataTableRowStruct(objectPath.View());
  return rowStruct ? LoadDataTable(objectPath, rowStruct) : nullptr;
}

const bool gRegisteredTableLoader = (RegisterAssetLoader(&LoadRegisteredDataTable), true);

}  // namespace
