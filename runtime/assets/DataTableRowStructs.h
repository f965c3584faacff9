#pragma once
// Which row struct the data table at an object path holds, for the data check (tool=check-data),
// which has no caller to tell it. The code that loads a table registers it once, before main:
//   const bool gItems = RegisterDataTableRowStruct(u"/Data/tables/Items.Items", &StructOf<ItemRow>);
#include <string_view>

struct StructDescriptor;

using RowStructGetter = const StructDescriptor* (*)();

bool RegisterDataTableRowStruct(std::u16string_view objectPath, RowStructGetter rowStruct);
// The row struct registered for the path (compared ignoring case), or null.
const StructDescriptor* FindDataTableRowStruct(std::u16string_view objectPath);
