#pragma once
// EntryPanelWidget: builds a number of entry widgets inside its entry panel and keeps one record
// per child (its index, a byte and the entry's named child). Building 0 entries keeps the
// children and only rebuilds the records. SpacedListWidget: a list whose children after the
// first are spaced apart by a top padding. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class Panel;

// The plain entry: a game widget whose named child the panel caches in it.
class EntryWidget : public GameWidgetBase {
  GW_CLASS(EntryWidget, GameWidgetBase)

 public:
  static inline const char* const kNamedChildName = "EntryText";  // our choice
  Widget* GetNamedChild();
  WeakObjectPtr<Widget> NamedChild;
};

struct EntryRecord {
  int32_t Index = 0;
  uint8_t Byte = 0;
  WeakObjectPtr<Widget> NamedChild;
};

// How an entry's slot sits: its alignments and its padding.
struct EntrySlotLayout {
  uint8_t HorizontalAlignment = WidgetAlignment_Fill;
  uint8_t VerticalAlignment = WidgetAlignment_Fill;
  WidgetMargin Padding;
};

class EntryPanelWidget : public GameWidgetBase {
  GW_CLASS(EntryPanelWidget, GameWidgetBase)

 public:
  // Our choices: the entry panel's name and the slot layouts of the first, middle and last entry
  // (a gap of 4 between entries; a single entry takes the first one).
  static inline const char* const kEntryPanelName = "EntryPanel";
  static constexpr EntrySlotLayout kFirstLayout{WidgetAlignment_Fill, WidgetAlignment_Start, {0, 0, 0, 2}};
  static constexpr EntrySlotLayout kMiddleLayout{WidgetAlignment_Fill, WidgetAlignment_Centre, {0, 2, 0, 2}};
  static constexpr EntrySlotLayout kLastLayout{WidgetAlignment_Fill, WidgetAlignment_End, {0, 2, 0, 0}};

  void BuildEntries(int32_t count);
  Panel* GetEntryPanel();
  void OnTreeInitialized() override;

  int32_t EntryCount = 0;
  ClassRecord* EntryClass = nullptr;
  WeakObjectPtr<Panel> EntryPanel;
  DynamicArray<EntryRecord> EntryRecords;
};

class SpacedListWidget : public GameWidgetBase {
  GW_CLASS(SpacedListWidget, GameWidgetBase)

 public:
  static inline const char* const kListPanelName = "ListPanel";  // our choice
  // Every child but the first gets the padding (0, spacing, 0, 0) when it sits in a sizing slot.
  void SetSpacing(int32_t spacing);
  int32_t Spacing = 0;
};
