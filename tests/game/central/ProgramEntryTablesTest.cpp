/*
 * Feeds small ini texts through the parser and ReadEntryTables, then compares the resulting tables
 * and the number of errors. A section's number is the index of its table, and a line holds a key
 * and four byte values.
 */
#include "game/central/ProgramEntryTables.h"

#include <gtest/gtest.h>

#include "runtime/config/IniDocument.h"

namespace {

EntryTableList Read(const char* text, std::vector<std::string>& errors) {
  IniDocument document;
  // The text has to parse cleanly, so that the reported errors come from reading the tables alone.
  EXPECT_TRUE(document.Parse(text).empty());
  EntryTableList tables;
  tables.AddDefaulted();  // a stale table the read replaces
  ReadEntryTables(document, tables, errors);
  return tables;
}

TEST(ProgramEntryTablesTest, SectionsFillTheTablesOfTheirIndex) {
  std::vector<std::string> errors;
  const EntryTableList tables = Read("[Table2]\n7=1,2,3,4\n0=255,0,0,0\n[Table0]\n9=5,5,5,1\n", errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(tables.Num(), 3);
  ASSERT_EQ(tables[0].Num(), 1);
  EXPECT_EQ(tables[0][0].Key, 9);
  EXPECT_TRUE(tables[1].IsEmpty()) << "a table no section names stays empty";
  ASSERT_EQ(tables[2].Num(), 2);
  // Entries keep the order of the text: key 7 stays ahead of key 0.
  EXPECT_EQ(tables[2][0].Key, 7);
  EXPECT_EQ(tables[2][0].ClassBytes[2], 3);
  EXPECT_EQ(tables[2][0].Count, 4);
  EXPECT_EQ(tables[2][1].ClassBytes[0], 255);
}

TEST(ProgramEntryTablesTest, BadLinesAndSectionsAreSkippedWithAnError) {
  // In turn: a key above 255, a key that is no number, too few and too many values, then values
  // that are too large, negative, empty or followed by a letter.
  const char* badLines[] = {"256=1,1,1,1", "x=1,1,1,1", "1=1,1,1", "1=1,1,1,1,1", "1=1,256,1,1",
                            "1=1,1,1,-1", "1=1,,1,1", "1=1,1,1,2x"};
  for (const char* line : badLines) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    const EntryTableList tables = Read((std::string("[Table0]\n") + line + "\n5=1,0,0,1\n").c_str(), errors);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(tables.Num(), 1);
    ASSERT_EQ(tables[0].Num(), 1) << "the good line stays";
    EXPECT_EQ(tables[0][0].Key, 5);
  }
  for (const char* section : {"[Other]", "[Table]", "[Table-1]", "[Table16]"}) {
    SCOPED_TRACE(section);
    std::vector<std::string> errors;
    const EntryTableList tables = Read((std::string(section) + "\n1=1,1,1,1\n").c_str(), errors);
    EXPECT_EQ(errors.size(), 1u);
    // Even the table that was there before the read is gone.
    EXPECT_TRUE(tables.IsEmpty());
  }
}

}  // namespace
