#pragma once
// The program options' entry tables, read from data/config/entries.ini. Each section [TableN]
// (N = 0, 1, ...: the option-3 index the table serves) lists its entries as
//   KEY=CLASS,CLASS,CLASS,COUNT
// with every number a whole number from 0 to 255 (the count from 0 up). A line that does not
// read so is skipped with an error naming it; a table no section names stays empty.
#include <string>
#include <vector>

#include "core/DynamicArray.h"
#include "game/base/OptionEntryRecord.h"

class IniDocument;

inline constexpr const char* kEntryTablesConfigFile = "entries";
inline constexpr const char* kEntryTableSectionPrefix = "Table";
// Our bound on the tables a file may name (the option-3 index is a small layout number).
inline constexpr int kMaxEntryTables = 16;

using EntryTableList = DynamicArray<DynamicArray<OptionEntryRecord>>;

// Replaces out with the tables of the document; the errors name each skipped section or line.
void ReadEntryTables(const IniDocument& document, EntryTableList& out, std::vector<std::string>& errors);
