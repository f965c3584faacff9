#pragma once
// PopupTextPanel: pop-up text lines turned into rows of runs: each line's tokens become text runs
// or, for a token with the icon marker, an inline icon from the pop-up icon table. Each run is
// raised as a script event; the panel's native handling adds the run to its row. The icon table
// is loaded once and kept while it lives. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/ObjectBase.h"

class Panel;
class TextureAsset;

struct PopupIconEntry {
  WideText Name;
  WeakObjectPtr<TextureAsset> Icon;
};

// The table of icons a pop-up line can name (data: /Data/ui/PopupIcons.PopupIcons).
class PopupIconTable : public ObjectBase {
  GW_CLASS(PopupIconTable, ObjectBase)

 public:
  // The icon of that name (exact), or null.
  TextureAsset* FindIcon(std::u16string_view name) const;
  DynamicArray<PopupIconEntry> Icons;
};

// One row of a pop-up: its runs go into its "Runs" panel.
class PopupTextRow : public GameWidgetBase {
  GW_CLASS(PopupTextRow, GameWidgetBase)

 public:
  static inline const char* const kRunsName = "Runs";  // our choice
  // Stores the mode in this row and every row below it.
  void SetModeByteAndPropagate(uint8_t mode);
  Panel* GetRunsPanel();
  uint8_t ModeByte = 0;
};

class PopupTextPanel : public GameWidgetBase {
  GW_CLASS(PopupTextPanel, GameWidgetBase)

 public:
  // Our choices: the panel's child names, the row class, the icon table, the token separator,
  // the icon marker (4 characters), the piece separator and the 2-character suffix that spaces
  // the pieces, and the icon's size.
  static inline const char* const kRowPanelName = "RowPanel";
  static inline const char16_t* const kRowClassPath = u"/Data/ui/PopupRow.PopupRow";
  static inline const char16_t* const kIconTablePath = u"/Data/ui/PopupIcons.PopupIcons";
  static constexpr char16_t kTokenSeparator = u'|';
  static inline const char16_t* const kIconMarker = u"ico:";
  static constexpr char16_t kPieceSeparator = u'^';
  static inline const char16_t* const kPieceSuffix = u"  ";
  static constexpr float kIconSize = 24.0f;

  static inline const ScriptEvent<void(Widget*, WideText, int32_t)> AddTextRunEvent{"AddTextRunEvent",
                                                                                    {"Row", "Text", "LineIndex"}};
  static inline const ScriptEvent<void(Widget*, ObjectBase*, int32_t)> AddIconRunEvent{"AddIconRunEvent",
                                                                                       {"Row", "Icon", "LineIndex"}};

  void SetLines(DynamicArray<WideText> lines);
  Panel* GetRowPanel();
  // The native handling of the two run events: a text or an icon widget added to the row.
  void AddTextRun(Widget* row, WideText text, int32_t lineIndex);
  void AddIconRun(Widget* row, ObjectBase* icon, int32_t lineIndex);

  int32_t FontSize = 20;
  WeakObjectPtr<Panel> RowPanel;
  int32_t LineCount = 0;

 private:
  static PopupIconTable* GetIconTable();
};
