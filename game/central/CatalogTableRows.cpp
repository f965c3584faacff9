/*
 * Describes the fields of the catalogue's row structs for reflection and pairs six of the
 * catalogue's table paths with the struct that reads the table's rows. The descriptions come
 * first; the pairing then hands over a function that gives the struct's description, not the
 * description itself. It runs as a side effect of setting a file-level flag at program start, so
 * no code has to call it. The calls are joined with &&, so one that answers false ends the chain
 * and the tables after it stay unpaired.
 */
#include "game/central/CatalogTableRows.h"

#include "game/central/CatalogLevelRow.h"
#include "game/central/ProgressCatalog.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/reflect/Describe.h"

// The quoted text is the name a member is described under, and it need not match the C++ name:
// Name is described as "VariantName". Renaming the C++ member alone therefore leaves the described
// name as it was.
GW_DESCRIBE_STRUCT(VariantRecord, d) {
  d.Member("Key", &VariantRecord::Key).Member("Number", &VariantRecord::Number).Member("Text", &VariantRecord::Text);
  d.Member("VariantName", &VariantRecord::Name).Member("LevelNames", &VariantRecord::LevelNames);
  d.Member("SecondText", &VariantRecord::SecondText).Member("SecondLevelNames", &VariantRecord::SecondLevelNames);
}
// The row adds no members of its own, so the parent's description is all it needs; a field added
// to VariantRecord's description reaches this row too.
GW_DESCRIBE_STRUCT(CatalogVariantRow, d) { d.Parent<VariantRecord>(); }
GW_DESCRIBE_STRUCT(CatalogItemDetail, d) {
  d.Member("Id", &CatalogItemDetail::Id).Member("Text", &CatalogItemDetail::Text);
  d.Member("Value", &CatalogItemDetail::Value).Member("Kind", &CatalogItemDetail::Kind);
}
GW_DESCRIBE_STRUCT(CatalogItemDetailRow, d) { d.Member("Items", &CatalogItemDetailRow::Items); }
GW_DESCRIBE_STRUCT(CatalogLabelItem, d) { d.Member("Id", &CatalogLabelItem::Id).Member("Text", &CatalogLabelItem::Text); }
GW_DESCRIBE_STRUCT(CatalogLabelRow, d) { d.Member("Items", &CatalogLabelRow::Items); }
GW_DESCRIBE_STRUCT(CatalogObjectRow, d) { d.Member("Objects", &CatalogObjectRow::Objects); }
GW_DESCRIBE_STRUCT(CatalogRequirementRow, d) {
  d.Member("T0", &CatalogRequirementRow::T0).Member("T1", &CatalogRequirementRow::T1);
  d.Member("T2", &CatalogRequirementRow::T2).Member("T3", &CatalogRequirementRow::T3);
}
GW_DESCRIBE_STRUCT(CatalogGroupRow, d) {
  d.Member("Locked", &CatalogGroupRow::Locked).Member("LevelPrefix", &CatalogGroupRow::LevelPrefix);
}
GW_DESCRIBE_STRUCT(CatalogLevelRow, d) {
  d.Member("Object", &CatalogLevelRow::Object).Member("Kind", &CatalogLevelRow::Kind).Member("Value", &CatalogLevelRow::Value);
}


// The data check reads each catalogue table with its row struct.
static const bool gCatalogTablesRegistered =
    RegisterDataTableRowStruct(ProgressCatalog::GroupTablePath, &StructOf<CatalogGroupRow>) &&
    RegisterDataTableRowStruct(ProgressCatalog::VariantTablePath, &StructOf<CatalogVariantRow>) &&
    RegisterDataTableRowStruct(ProgressCatalog::RequirementTablePath, &StructOf<CatalogRequirementRow>) &&
    RegisterDataTableRowStruct(ProgressCatalog::ItemDetailTablePath, &StructOf<CatalogItemDetailRow>) &&
    RegisterDataTableRowStruct(ProgressCatalog::LabelTablePath, &StructOf<CatalogLabelRow>) &&
    RegisterDataTableRowStruct(ProgressCatalog::LevelTablePath, &StructOf<CatalogLevelRow>);
