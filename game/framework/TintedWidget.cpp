/*
 * Runs a status display: seven numbered segment bars that glide between slots, four status bars,
 * three icons and a fading image. OnTreeInitialized finds the children and fills the slots, and
 * BindToCharacter chooses whose values are shown. From then on Tick decides whether the widget is
 * visible, pulls the character's values into the bars, glides them, fades the image and animates
 * the icons. BarsEnabled splits the work: the numbered bars take values only while it holds, and
 * the first status bar stands in for them otherwise.
 */
#include "game/framework/TintedWidget.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/SegmentBars.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/TimerCallable.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

template <class T>
T* FindNamed(Widget* widget, const char* name) {
  return CastObject<T>(widget->FindChildByName(NameValue(name)));
}

struct BarTiming {
  float AutoHideDelay;
  float FadeTimePerUnit;  // negative: the bar's own
  float SecondDelay;      // negative: the bar's own
};
// Indexed by bar number - 1. The first bar, for example, hides after 5, fades at 0.5 per unit and
// keeps its own second delay, while the seventh keeps its own fade time and gets a second delay of
// 0.33.
constexpr BarTiming kBarTimings[TintedWidget::kBarCount] = {
    {5.0f, 0.5f, -1.0f}, {5.0f, 0.5f, -1.0f}, {2.0f, -1.0f, -1.0f}, {2.0f, -1.0f, -1.0f},
    {2.0f, -1.0f, -1.0f}, {5.0f, 0.5f, -1.0f}, {6.0f, -1.0f, 0.33f},
};
// The bars in slot order: the fifth bar comes last.
constexpr int32_t kSlotOrder[TintedWidget::kBarCount] = {1, 2, 3, 4, 6, 7, 5};

}  // namespace

// Numbers count from 1; one outside 1 to 7 gives an empty name instead of reading past the table.
const char* TintedWidget::BarName(int32_t number) {
  static constexpr const char* names[kBarCount] = {"Bar1", "Bar2", "Bar3", "Bar4", "Bar5", "Bar6", "Bar7"};
  return number >= 1 && number <= kBarCount ? names[number - 1] : "";
}

// Finds a bar on first use and applies its timing once, so that delays set later by other methods
// are not overwritten by the table.
SegmentBar* TintedWidget::GetBar(int32_t number) {
  if (number < 1 || number > kBarCount) return nullptr;
  const int32_t i = number - 1;
  if (!barLookedUp_[i]) {
    // Set before the search: a bar that is not found is never searched for again, so the child
    // tree has to exist before the first call.
    barLookedUp_[i] = true;
    if (auto* bar = FindNamed<SegmentBar>(this, BarName(number))) {
      const BarTiming& timing = kBarTimings[i];
      bar->AutoHideDelay = timing.AutoHideDelay;
      if (timing.FadeTimePerUnit >= 0.0f) bar->FadeTimePerUnit = timing.FadeTimePerUnit;
      if (timing.SecondDelay >= 0.0f) bar->SecondDelay = timing.SecondDelay;
      Bars[i] = bar;
    }
  }
  return Bars[i].Get();
}

void TintedWidget::ShowCountOnBar(int32_t number, int32_t value, bool force) {
  SegmentBar* bar = GetBar(number);
  // An unchanged value does not bring the bar up again unless the caller forces it.
  if (!bar || (value == bar->CurrentValue && !force)) return;
  // A value of zero or less gets the delay for empty bars; any other value sets the delay to 0.
  bar->AutoHideDelay = value <= 0 ? kEmptyBarHideDelay : 0.0f;
  bar->Shown = true;
  bar->SetVisibility(WidgetVisibility_Visible);
  bar->CurrentValue = value;
}

void TintedWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  StatusBarA = FindNamed<SegmentBarVariant>(this, kStatusBarNames[0]);
  StatusBarB = FindNamed<SegmentBarVariant>(this, kStatusBarNames[1]);
  StatusBarC = FindNamed<SegmentBarVariant>(this, kStatusBarNames[2]);
  StatusBarD = FindNamed<SegmentBarVariant>(this, kStatusBarNames[3]);
  for (SegmentBarVariant* hidden : {StatusBarC.Get(), StatusBarD.Get()})
    if (hidden) hidden->SetVisibility(WidgetVisibility_Collapsed);
  ImageA = FindNamed<CodedImageWidget>(this, kImageNames[0]);
  ImageB = FindNamed<CodedImageWidget>(this, kImageNames[1]);
  ImageC = FindNamed<CodedImageWidget>(this, kImageNames[2]);
  for (CodedImageWidget* image : {ImageA.Get(), ImageB.Get(), ImageC.Get()})
    if (image) image->SetVisibility(WidgetVisibility_Collapsed);
  // Emptied first, so that a second initialisation does not double the slots.
  BarSlots.Empty();
  for (int32_t index = 0; index < kBarCount; ++index) {
    TintedBarSlot slot;
    slot.Index = static_cast<uint8_t>(index);
    // Slot and bar number part ways after the fourth: slot index 4 takes bar 6, index 5 bar 7 and
    // index 6 bar 5. Each offset follows the slot index, not the bar number.
    slot.Bar = GetBar(kSlotOrder[index]);
    slot.SlotOffset = WidgetVector2{0.0f, kSlotSpacing * static_cast<float>(index)};
    BarSlots.Add(slot);
  }
  // No bar is named as changed, so the bars are ordered and given glide times but none is put in
  // place directly.
  RefreshEntries(nullptr);
}

bool TintedWidget::BarsEnabled() { return GetSessionOption10() > 0; }

void TintedWidget::BindToCharacter(ObjectBase* character) {
  Character.Set(character);
  // A null character counts as not untargeted, so bars 4 and 5 are shown for it.
  const bool untargeted = character && IsUntargetedPlayerCharacter(character);
  for (int32_t number : {4, 5})
    if (SegmentBar* bar = GetBar(number))
      bar->SetVisibility(untargeted ? WidgetVisibility_Collapsed : WidgetVisibility_Shown);
  // Called once for each slot because RefreshEntries puts only the bar it is given straight onto
  // its offset. The first call settles the order, so the later ones walk a stable list.
  for (int32_t i = BarSlots.Num() - 1; i >= 0; --i) RefreshEntries(BarSlots[i].Bar.Get());
}

namespace {
// A bar that is visible but fully faded counts as not showing, so it gives up its place to those
// behind it.
bool ShowsBar(const SegmentBar* bar) { return bar && bar->IsVisible() && bar->GetRenderOpacity() > 0.0f; }
}  // namespace

void TintedWidget::RefreshEntries(Widget* changed) {
  // The bars that show move ahead of those that do not, keeping their order; the slots keep their
  // places, so the showing bars close up to the front.
  bool moved = true;
  // Repeated passes from the back until nothing moves. With H hidden and S showing, H1 S1 H2 S2
  // becomes S1 H1 S2 H2 after one pass and S1 S2 H1 H2 after the next. It ends because a swap only
  // ever takes a showing bar past a hidden one.
  while (moved) {
    moved = false;
    for (int32_t i = BarSlots.Num() - 1; i > 0; --i) {
      if (ShowsBar(BarSlots[i].Bar.Get()) && !ShowsBar(BarSlots[i - 1].Bar.Get())) {
        // Only the bars change places; index and offset belong to the slot and stay.
        std::swap(BarSlots[i].Bar, BarSlots[i - 1].Bar);
        moved = true;
      }
    }
  }
  for (int32_t i = BarSlots.Num() - 1; i >= 0; --i) {
    TintedBarSlot& slot = BarSlots[i];
    SegmentBar* bar = slot.Bar.Get();
    if (!bar) continue;
    const WidgetVector2 at = bar->GetRenderTranslation();
    const float dx = slot.SlotOffset.X - at.X, dy = slot.SlotOffset.Y - at.Y;
    // Glide time grows with distance, so bars move at a like pace: 3 across and 4 down is a
    // distance of 5, giving 5 x kGlideSecondsPerUnit. A hidden bar gets 0, which makes Tick pass
    // over it.
    slot.TimeLeft = ShowsBar(bar) ? std::sqrt(dx * dx + dy * dy) * kGlideSecondsPerUnit : 0.0f;
    slot.Duration = slot.TimeLeft;
    if (bar == changed) bar->SetVector2B(slot.SlotOffset);
  }
}

// Returns the bar only when its count was already right; after starting a change it returns null,
// as it does without a bar. Null therefore does not mean failure.
SegmentBar* TintedWidget::SetSecondSegmentBar(int32_t count) {
  SegmentBar* bar = GetBar(2);
  if (!bar || count == bar->CurrentCount) return bar;
  bar->AutoHideDelay = count <= 0 ? kEmptyBarHideDelay : 0.0f;
  bar->SetShown(true);
  StaggerEntryActions(bar, count, false, kStaggerDelay);
  return nullptr;
}

// A quiet change still goes through the staggered update but does not bring the bar up. Unlike the
// second bar, an equal count is not filtered out here.
void TintedWidget::SetThirdSegmentBar(int32_t count, bool quiet) {
  SegmentBar* bar = GetBar(3);
  if (!bar) return;
  if (!quiet) bar->SetShown(true);
  StaggerEntryActions(bar, count, quiet, kStaggerDelay);
}

void TintedWidget::SetPanelTargetIfEnabled(float target) {
  if (BarsEnabled()) SetBarPanelTarget(GetBar(1), target);
}

void TintedWidget::SetSecondPanelTarget(float target) {
  if (BarsEnabled()) SetBarPanelTarget(GetBar(2), target);
}

void TintedWidget::SetThirdPanelTarget(float target) {
  if (BarsEnabled()) SetBarPanelTarget(GetBar(3), target);
}

void TintedWidget::SetBarValueIfEnabled(int32_t number, float value) {
  if (BarsEnabled()) SetBarPanelTarget(GetBar(number), value);
}

// Passes one reading of the character on to the bars and the first status bar. The reading is
// filled only if a character is bound and can be read; otherwise its default values are used
// below.
void TintedWidget::ShowCharacterValues(bool enabled, float deltaSeconds) {
  CharacterStatusReading reading;
  const bool read = Character.Get() && ReadCharacterStatus(Character.Get(), reading);
  if (read) {
    SegmentBar* seventh = GetBar(7);
    // Resting and active characters feed different bars: 4 and 5 while resting, 7 otherwise. The
    // seventh bar's second delay is switched along with them, to -1 at rest and back to
    // kActiveSecondDelay after.
    if (reading.Resting) {
      SetBarValueIfEnabled(4, reading.RestValueA);
      SetBarValueIfEnabled(5, reading.RestValueB);
      if (seventh) seventh->SecondDelay = -1.0f;
    } else {
      SetBarValueIfEnabled(7, reading.ActiveValue);
      if (seventh) seventh->SecondDelay = kActiveSecondDelay;
    }
    SetBarValueIfEnabled(3, reading.HealthFraction);
  } else {
    // Without a character the player's own is taken when it is a GameCharacter; the values are 0.
    // Binding to nothing again each frame would re-lay the slots every frame: nothing is bound.
    Pawn* pawn = GetLocalControlPawn(GetLocalPlayerControl(this));
    // A character bound here is first read on the next call, as this frame's reading has already
    // been tried.
    if (IsGameCharacterObject(pawn)) BindToCharacter(pawn);
  }
  // With the numbered bars off, a readable character is enough to show the status bar; with them
  // on it also takes the state flag or custom motion.
  const bool shown = read && (!enabled || reading.StateFlag || reading.CustomMotion);
  if (SegmentBarVariant* status = StatusBarA.Get()) {
    if (shown)
      status->SetVisibility(WidgetVisibility_Shown);
    else if (status->IsVisible())
      status->SetVisibility(WidgetVisibility_Collapsed);
  }
  if ((!enabled || reading.CustomMotion) && ReadoutEnabled) {
    // Time is gathered until it passes kReadoutSeconds, and only then is a value sent, so the
    // readout changes in steps and not every frame.
    if (ReadoutElapsed <= kReadoutSeconds) {
      ReadoutElapsed += deltaSeconds;
    } else {
      if (SegmentBarVariant* status = StatusBarA.Get(); status && read) {
        // A value of 30 with a limit of 120 gives 0.25; a limit of zero or less gives 0 instead of
        // a division by zero.
        const float value = reading.ReadoutLimit > 0.0f ? reading.ReadoutValue / reading.ReadoutLimit : 0.0f;
        status->SetValue(value, reading.ReadoutFlag ? 1 : 0);
      }
      // Restarted even when no value could be sent, so a missing bar or reading costs a full wait
      // before the next try.
      ReadoutElapsed = 0.0f;
    }
  }
}

// Shows the widget again once the mode number is 0 and the control follows its own character.
// Until then it starts its timer anew on each failed try, so the retries end as soon as the widget
// is visible by any means.
void TintedWidget::RetryShow() {
  const bool follows = IsControlFollowingOwnCharacter(GetLocalPlayerControl(this));
  if (IsVisible()) return;
  if (GetGlobalModeNumber() == 0 && follows) {
    SetVisibility(WidgetVisibility_Shown);
    return;
  }
  if (TimerService* timers = GetWorldTimerService(this))
    timers->StartTimer(ReadoutTimer, TimerCallable::Weak(this, &TintedWidget::RetryShow), kRetrySeconds);
}

// Moves the bar by a share of the way still left, measured from where it stands and not from where
// the glide began. A factor of 1 lands exactly on the slot's offset.
void TintedWidget::StepSlidingEntry(TintedBarSlot& slot, float factor) {
  SegmentBar* bar = slot.Bar.Get();
  if (!bar) return;
  const WidgetVector2 at = bar->GetRenderTranslation();
  bar->SetVector2B(WidgetVector2{at.X + (slot.SlotOffset.X - at.X) * factor, at.Y + (slot.SlotOffset.Y - at.Y) * factor});
}

void TintedWidget::SetVariantValueIfDisabled(float value, float forceLevel) {
  // The reverse of the other gates: the value is taken only while the numbered bars are off.
  if (BarsEnabled()) return;
  SegmentBarVariant* bar = StatusBarA.Get();
  if (!bar) return;
  bar->SetValue(value, 0);
  bar->ForceShowLevel = forceLevel;
}

void TintedWidget::SetStatusChildVisibility(bool visible) {
  if (SegmentBarVariant* bar = StatusBarD.Get())
    bar->SetVisibility(visible ? WidgetVisibility_Visible : WidgetVisibility_Collapsed);
}

void TintedWidget::SetStatusValue(float value) {
  if (SegmentBarVariant* bar = StatusBarD.Get()) bar->SetValue(value, 0);
}

void TintedWidget::ShowRemainingMarks(int32_t marks, int32_t limit) {
  // Stops the periodic readout in ShowCharacterValues, which would otherwise overwrite this value
  // on the same bar. It also lifts Tick's demand that the control follow its own character.
  ReadoutEnabled = false;
  // 3 marks of 10 leave 0.7; 12 of 10 is clamped to 0, and a limit of zero or less also gives 0.
  const float remaining = limit > 0 ? std::clamp(1.0f - float(marks) / float(limit), 0.0f, 1.0f) : 0.0f;
  // Mode 1: a hidden bar comes up with the value.
  if (SegmentBarVariant* bar = StatusBarA.Get()) bar->SetValue(remaining, 1);
}

// Visibility is settled first, and a tick that hides the widget returns before any bar, image or
// icon is touched.
void TintedWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (!control) return;
  if (IsVisible() && (GetGlobalModeNumber() != 0 || (ReadoutEnabled && !IsControlFollowingOwnCharacter(control)))) {
    // The hidden path: hidden now, and tested again on the timer.
    if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ReadoutTimer);
    SetVisibility(WidgetVisibility_Collapsed);
    // Called after the collapse, because RetryShow returns early while the widget is visible. The
    // condition that hid it also fails its show test, so this call starts the timer.
    RetryShow();
    return;
  }
  if (IsControlHidingStatus(control) && IsVisible()) {
    SetVisibility(WidgetVisibility_Collapsed);
    return;
  }
  const bool enabled = BarsEnabled();
  ShowCharacterValues(enabled, deltaSeconds);
  if (enabled) {
    for (TintedBarSlot& slot : BarSlots) {
      if (!slot.Bar.Get() || slot.TimeLeft <= 0.0f) continue;
      slot.TimeLeft = std::max(slot.TimeLeft - deltaSeconds, 0.0f);
      // Runs from near 0 to 1 over the glide. As it is applied to the remaining way, a bar 100
      // away with four equal steps stands at 25, 62.5, about 90.6 and 100: quicker than a straight
      // line, but on time at the end.
      const float fraction = slot.Duration > 0.0f ? std::max(1.0f - slot.TimeLeft / slot.Duration, 0.0f) : 1.0f;
      StepSlidingEntry(slot, fraction);
    }
  }
  const World* world = GetWorld();
  const float worldSeconds = world ? world->GetTimeSeconds() : 0.0f;
  // Tried again each tick until the child is found; without it the fade is skipped but the icons
  // still move.
  if (!FadeImage) FadeImage = CastObject<ImageLeafWidget>(FindChildByName(NameValue(kFadeImageName)));
  ImageLeafWidget* image = FadeImage.Get();
  if (!image) {
    AnimateIcons(worldSeconds);
    return;
  }
  float opacity = FadeColour.A;
  // With the bars off the image vanishes at once. While the game is paused or the linked widget is
  // visible it fades out at kFadeOutRate, and otherwise it comes back by 1 per second: 0.4 becomes
  // 0.5 after 0.1 s.
  if (!enabled) {
    if (opacity > 0.0f) opacity = 0.0f;
  } else if (IsGamePaused(this) || IsLinkedWidgetVisible(GetScreenManager())) {
    opacity = std::clamp(opacity - deltaSeconds * kFadeOutRate, 0.0f, 1.0f);
  } else if (opacity < 1.0f) {
    opacity = std::clamp(opacity + deltaSeconds, 0.0f, 1.0f);
  }
  // Stored back because FadeColour holds the fade's progress between ticks.
  FadeColour.A = opacity;
  image->SetColour(FadeColour);
  AnimateIcons(worldSeconds);
}

// Switches between no icons, the first two as a pair, and the third alone. Each branch returns
// early when its icons already show, so repeated calls do not set visibility again; a missing icon
// counts as not showing and is skipped.
void TintedWidget::SetIconMode(bool enabled, bool pair) {
  Widget* const icons[3] = {ImageA.Get(), ImageB.Get(), ImageC.Get()};
  auto shows = [&icons](int i) { return icons[i] && icons[i]->IsVisible(); };
  auto set = [&icons](int i, uint8_t code) {
    if (icons[i]) icons[i]->SetVisibility(code);
  };
  if (!enabled) {
    if (!shows(0) && !shows(1) && !shows(2)) return;
    for (int i = 0; i < 3; ++i) set(i, 1);
  } else if (pair) {
    if (shows(0) && shows(1)) return;
    set(0, 0), set(1, 0), set(2, 1);
  } else {
    if (shows(2)) return;
    set(0, 1), set(1, 1), set(2, 0);
  }
}

void TintedWidget::AnimateIcons(float worldSeconds) {
  // Derived from world time, so no phase has to be stored; without a world the time is 0 and the
  // icons rest at phase 0.
  const float phase = std::sin(worldSeconds * kPulseRate);
  if (CodedImageWidget* first = ImageA.Get(); first && first->IsVisible()) {
    // Maps the sine from -1..1 to 0..1 first, so s runs from kPulseBase up to kPulseBase +
    // kPulseAmplitude; phase 0 lies halfway.
    const float s = (phase + 1.0f) * 0.5f * kPulseAmplitude + kPulseBase;
    const WidgetVector2 scale{kPulseScale.X * s, kPulseScale.Y * s};
    first->SetRenderScale(scale);
    // The second icon takes the first one's scale so the pair pulses as one, and it stands still
    // while the first is hidden.
    if (CodedImageWidget* second = ImageB.Get()) second->SetRenderScale(scale);
  }
  if (CodedImageWidget* third = ImageC.Get(); third && third->IsVisible())
    third->SetVector2B({phase * kBobAmplitude, 0.0f});
}

GW_DESCRIBE_CLASS(TintedWidget, d) {
  d.Member("ReadoutEnabled", &TintedWidget::ReadoutEnabled).Member("FadeColour", &TintedWidget::FadeColour);
  d.Function("BindToCharacter", &TintedWidget::BindToCharacter, {"Character"})
      .Function("RefreshEntries", &TintedWidget::RefreshEntries, {"Entry"})
      .Function("SetIconMode", &TintedWidget::SetIconMode, {"Enabled", "Pair"})
      .Function("SetThirdSegmentBar", &TintedWidget::SetThirdSegmentBar, {"Count", "Quiet"})
      .Function("SetVariantValueIfDisabled", &TintedWidget::SetVariantValueIfDisabled, {"Value", "ForceLevel"})
      .Function("SetStatusChildVisibility", &TintedWidget::SetStatusChildVisibility, {"Visible"})
      .Function("SetStatusValue", &TintedWidget::SetStatusValue, {"Value"})
      .Function("SetBarValueIfEnabled", &TintedWidget::SetBarValueIfEnabled, {"Number", "Value"})
      .Function("ShowRemainingMarks", &TintedWidget::ShowRemainingMarks, {"Marks", "Limit"});
}
