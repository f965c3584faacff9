/*
 * The append and title functions only store texts on the screen; OnShown later turns the stored
 * lists into text widgets under the panels that FindChildren resolved. A text added while the menu
 * is already up therefore appears with the next OnShown. Pairs and Lines are appended to and read
 * here but not emptied, so entries from an earlier show come back unless a caller clears the
 * lists.
 */
#include "game/screens/NamedMenuScreen.h"

#include "game/screens/EngineWidgetSubclassD.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/TextWidget.h"

namespace {

// The colours of the labels and the values (our choice).
constexpr LinearColour kLabelColour{0.75f, 0.8f, 0.9f, 1.0f};
constexpr LinearColour kValueColour{1.0f, 0.85f, 0.45f, 1.0f};
constexpr uint8_t kRightAligned = 2;
constexpr uint8_t kLeftAligned = 0;

// A child that has the name but another class counts as missing, because the cast gives null.
template <class T>
T* FindChildOf(Widget* screen, const char* name) {
  return CastObject<T>(screen->FindChildByName(NameValue(name)));
}

}  // namespace

// A lookup runs only while its pointer is empty, so a child that was missing or has since been
// destroyed is searched for again on the next show.
void NamedMenuScreen::FindChildren() {
  if (!TitleChild) TitleChild = FindChildOf<TextWidget>(this, TitleChildName);
  if (!LeftColumn) LeftColumn = FindChildOf<Panel>(this, LeftColumnName);
  if (!RightColumn) RightColumn = FindChildOf<Panel>(this, RightColumnName);
  if (!LinePanel) LinePanel = FindChildOf<Panel>(this, LinePanelName);
}

void NamedMenuScreen::OnShown() {
  FindChildren();
  Panel* left = LeftColumn.Get();
  Panel* right = RightColumn.Get();
  Panel* lines = LinePanel.Get();
  // Emptying the panels before filling them keeps a second show from adding the same texts below
  // the old ones.
  for (Panel* panel : {left, right, lines})
    if (panel) panel->ClearChildren();
  if (TitleChild) TitleChild->SetText(ScreenTitle);
  ScreenManager* manager = GetScreenManager();
  // Without a manager or a font asset the texts keep the font they were created with; their size
  // is still set.
  FontAsset* font = manager ? CastObject<FontAsset>(manager->OwnerFont.Get()) : nullptr;
  // Every text is named after its own text; pairs are plain texts, lines wrapping text lines.
  auto addText = [&](Panel* panel, const DisplayText& text, uint8_t justification, const LinearColour& colour,
                     float size, ClassRecord* widgetClass = TextWidget::StaticClass()) {
    // Checked before anything is created, so a missing column leaves no widget without a parent
    // panel.
    if (!panel) return;
    const NameValue name(text.GetText());
    // A name already taken (a repeated text, or a widget of the last refresh not yet gone) falls
    // back to a unique one, so no text is lost.
    auto* widget = CastObject<TextWidget>(CreateWidgetUnder(widgetClass, this, name, this, nullptr));
    if (!widget) widget = CastObject<TextWidget>(CreateWidgetUnder(widgetClass, this, NameValue(), this, nullptr));
    if (!widget) return;
    widget->Justification = justification;
    widget->SetText(text);
    widget->SetTextColour(colour);
    if (font) widget->SetFont(font);
    widget->SetFontSize(size);
    panel->AddChild(widget);
  };
  for (const NamedMenuLinePair& pair : Pairs) {
    addText(left, pair.Left, kRightAligned, kLabelColour, PairFontSize);
    addText(right, pair.Right, kLeftAligned, kValueColour, PairFontSize);
  }
  for (const DisplayText& line : Lines) addText(lines, line, kLeftAligned, kLabelColour, LineFontSize, EngineWidgetSubclassD::StaticClass());
  // The base show step comes last, when the columns already hold their texts.
  ScreenBase::OnShown();
}

void AppendTextLine(NamedMenuScreen* screen, const DisplayText& text) {
  if (screen) screen->Lines.Add(text);
}

void AppendTextLinePair(NamedMenuScreen* screen, const DisplayText& label, const DisplayText& value) {
  if (screen) screen->Pairs.Add(NamedMenuLinePair{label, value});
}

void SetHeaderTitle(NamedMenuScreen* screen, const DisplayText& title) {
  if (screen) screen->ScreenTitle = title;
}

GW_DESCRIBE_CLASS(NamedMenuScreen, d) {
  d.Member("TitleChild", &NamedMenuScreen::TitleChild)
      .Member("LeftColumn", &NamedMenuScreen::LeftColumn)
      .Member("RightColumn", &NamedMenuScreen::RightColumn)
      .Member("LinePanel", &NamedMenuScreen::LinePanel)
      .Member("ScreenTitle", &NamedMenuScreen::ScreenTitle);
}

void NamedMenuScreen::ClearMenuHold() {
  if (ScreenManager* manager = GetScreenManager()) manager->MenuHoldFlag = 0;
}
