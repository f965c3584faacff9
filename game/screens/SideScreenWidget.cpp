/*
 * Turns a list of texts into one entry on show and runs the widget's fades. Start and StartFadeOut
 * only record a fade; Tick advances it and hands each value to ApplyFade, which sets the colour
 * and takes the widget down once a fade-out is finished. ShowEntry resolves which entry to use and
 * SetEntry splits and sends it. The screen manager receives the index on show and supplies the
 * loading fraction.
 */
#include "game/screens/SideScreenWidget.h"

#include <algorithm>

#include "game/screens/ScreenManager.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ProgressBarWidget.h"

namespace {
// The colour the side screen starts from (our choice: white, its alpha as it stands).
constexpr float kStartColour[3] = {1.0f, 1.0f, 1.0f};
// The separator between an entry's heading and body.
constexpr std::u16string_view kEntrySeparator = u" |";
}  // namespace

void SideScreenWidget::Start(int32_t entryIndex, float fadeSeconds, bool addToScreen) {
  if (addToScreen) AddToScreen(kZOrder);
  EntryIndex = entryIndex;
  RearmStartEvents();
  // A negative length skips this block, so a fade already running goes on and FadingOut keeps its
  // value. With zero, the next tick goes straight to full alpha.
  if (fadeSeconds >= 0.0f) {
    FadingOut = 0;
    SetColour(kStartColour[0], kStartColour[1], kStartColour[2], GetRenderOpacity());
    // Starting from the present opacity avoids a jump: at 0.4 the fade runs from 0.4 to 1.
    fadeFrom_ = GetRenderOpacity();
    fadeTo_ = 1.0f;
    fadeLength_ = fadeSeconds;
    fadeTime_ = 0.0f;
  }
  ShowEntry(entryIndex);
}

// The length must be zero or more, because Tick takes a negative one to mean that no fade runs.
void SideScreenWidget::StartFadeOut(float seconds) {
  FadingOut = 1;
  fadeFrom_ = GetRenderOpacity();
  fadeTo_ = 0.0f;
  fadeLength_ = seconds;
  fadeTime_ = 0.0f;
}

void SideScreenWidget::ShowEntry(int32_t index) {
  if (index < 0) {
    index = 0;
    if (EntryTexts.Num() > 0) {
      // Two draws are dropped before the one that picks (the pick's known sequence).
      PlatformRand();
      PlatformRand();
      const float r = PlatformRandFraction();
      // With 4 texts, a fraction of 0.6 gives 2.4, cut to index 2. The clamp covers a fraction of
      // exactly 1, which would give 4, one past the end.
      index = std::min(EntryTexts.Num() - 1, static_cast<int32_t>(r * static_cast<float>(EntryTexts.Num())));
    }
  }
  SetEntry(index);
  if (ScreenManager* manager = GetScreenManager()) manager->SideScreenValue = EntryIndex;
}

void SideScreenWidget::SetEntry(int32_t index) {
  EntryIndex = index;
  std::u16string_view entry;
  if (index >= 0 && index < EntryTexts.Num()) entry = EntryTexts[index].View();
  // "Title |Body" gives "Title" and "Body". Without a separator the whole entry is the first text
  // and the second is empty. An index outside the list sends two empty texts, so the old ones do
  // not stay.
  const size_t at = entry.find(kEntrySeparator);
  const std::u16string_view first = entry.substr(0, at);
  const std::u16string_view second = at == std::u16string_view::npos ? std::u16string_view() : entry.substr(at + kEntrySeparator.size());
  FirstTextEvent.Raise(this, WideText(first));
  SecondTextEvent.Raise(this, WideText(second));
}

void SideScreenWidget::FireArrayEvent(const DynamicArray<WideText>& texts) {
  EntryTexts = texts;  // the screen keeps its own copy
  DynamicArray<WideText> copy = texts;  // and so does the script side
  TextsEvent.Raise(this, copy);
}

void SideScreenWidget::ApplyFade(float value) {
  SetColour(1.0f, 1.0f, 1.0f, value);
  if (FadingOut && value <= 0.0f) {
    // The pointer is cleared only while it still names this widget, so a side screen that has
    // taken its place is kept.
    if (ScreenManager* manager = GetScreenManager(); manager && manager->SideScreen == this) manager->SideScreen = nullptr;
    // A fade-out begun at opacity 0 gets here on its first tick, before its length has run, so the
    // fade is ended here as well.
    fadeLength_ = -1.0f;
    RemoveWidgetFromParent();
  }
}

void SideScreenWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  // The loading bar follows the manager's fraction.
  static const NameValue progressName("Progress");
  if (auto* bar = CastObject<ProgressBarWidget>(FindChildByName(progressName)))
    if (ScreenManager* manager = GetScreenManager()) bar->SetPercent(manager->Fraction);
  // The bar is updated above this return so that it moves even when no fade runs.
  if (fadeLength_ < 0.0f) return;
  fadeTime_ += deltaSeconds;
  // The zero test avoids a division by zero. From 1 to 0 over 2 seconds, t is 0.25 after half a
  // second and the alpha 0.75.
  const float t = fadeLength_ > 0.0f ? std::min(1.0f, fadeTime_ / fadeLength_) : 1.0f;
  if (t >= 1.0f) fadeLength_ = -1.0f;
  ApplyFade(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
}

GW_DESCRIBE_CLASS(SideScreenWidget, d) {
  d.Member("EntryTexts", &SideScreenWidget::EntryTexts)
      .Member("EntryIndex", &SideScreenWidget::EntryIndex)
      .Member("FadingOut", &SideScreenWidget::FadingOut);
  d.Event(SideScreenWidget::FirstTextEvent).Event(SideScreenWidget::SecondTextEvent).Event(SideScreenWidget::TextsEvent);
  d.Function("Start", &SideScreenWidget::Start, {"EntryIndex", "FadeSeconds", "AddToScreen"})
      .Function("StartFadeOut", &SideScreenWidget::StartFadeOut, {"Seconds"})
      .Function("FireArrayEvent", &SideScreenWidget::FireArrayEvent, {"Texts"});
}
