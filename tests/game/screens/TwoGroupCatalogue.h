#pragma once
// A small progress catalogue the level and track screen tests share: two groups, "Yard" (flat
// entries 0 and 1, rows 1 and 2) and "Tower" (entry 2, row 1), each entry with its variant record;
// nothing locked or unlocked beyond what the save says.
#include <string_view>

#include "core/WideText.h"
#include "game/central/ProgressCatalog.h"

inline void AddCatalogueEntry(ProgressCatalog& catalog, int32_t group, const char16_t* level, int32_t number) {
  while (catalog.Groups.Num() <= group) catalog.Groups.AddDefaulted();
  catalog.Groups[group].Name = WideText(level);
  catalog.Groups[group].Title = DisplayText(WideText(level));
  CatalogEntryRecord entry;
  entry.Id = NameValue(std::u16string_view(level), number);
  entry.RowKey = NameValue(level);
  entry.RowNumber = number;
  catalog.Groups[group].Entries.Add(entry);
  VariantRecord variant;
  variant.Key = NameValue(level);
  variant.Number = number;
  catalog.VariantRecords.Add(variant);
}

inline void UseTwoGroupCatalogue(ProgressCatalog& catalog) {
  catalog.Groups.Empty();
  catalog.VariantRecords.Empty();
  catalog.TrackedLevelNames.Empty();
  catalog.LockedGroups.Empty();
  catalog.UnlockAll = false;
  AddCatalogueEntry(catalog, 0, u"Yard", 1);
  AddCatalogueEntry(catalog, 0, u"Yard", 2);
  AddCatalogueEntry(catalog, 1, u"Tower", 1);
}
