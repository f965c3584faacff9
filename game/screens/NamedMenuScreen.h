#pragma once
// NamedMenuScreen: the named menu that SetNamedMenuOpen opens and keeps. It shows a title, a list
// of label/value pairs in two columns and a list of single lines; callers fill ScreenTitle, Pairs
// and Lines (AppendTextLine, AppendTextLinePair, SetHeaderTitle) and every show rebuilds the
// columns from them. The four children are found by name in the class's widget tree on the first
// show; a missing one leaves its part out.
#include "core/DynamicArray.h"
#include "game/screens/ScreenBase.h"
#include "runtime/reflect/DisplayText.h"

class Panel;
class TextWidget;

struct NamedMenuLinePair {
  DisplayText Left;
  DisplayText Right;
};

class NamedMenuScreen : public ScreenBase {
  GW_CLASS(NamedMenuScreen, ScreenBase)

 public:
  // The children's names in the widget tree (our choice).
  static constexpr const char* TitleChildName = "Title";
  static constexpr const char* LeftColumnName = "LeftColumn";
  static constexpr const char* RightColumnName = "RightColumn";
  static constexpr const char* LinePanelName = "LinePanel";
  // Sizes of the pair and the single-line texts.
  static constexpr float PairFontSize = 26.0f;
  static constexpr float LineFontSize = 20.0f;

  // Empties the columns and fills them again from the lists, then the screen's own show step.
  void OnShown() override;
  // After the base step the named menu closes.
  void NavigateBack() override;
  // The restore step of this class: the screen manager's menu hold is cleared.
  void RestoreStep() override { ClearMenuHold(); }
  void ClearMenuHold();

  WeakObjectPtr<TextWidget> TitleChild;
  WeakObjectPtr<Panel> LeftColumn;
  WeakObjectPtr<Panel> RightColumn;
  WeakObjectPtr<Panel> LinePanel;
  DisplayText ScreenTitle;
  DynamicArray<NamedMenuLinePair> Pairs;
  DynamicArray<DisplayText> Lines;

 private:
  void FindChildren();
};

// The text lists of the named menu; nothing for a null screen.
void AppendTextLine(NamedMenuScreen* screen, const DisplayText& text);
void AppendTextLinePair(NamedMenuScreen* screen, const DisplayText& label, const DisplayText& value);
void SetHeaderTitle(NamedMenuScreen* screen, const DisplayText& title);
