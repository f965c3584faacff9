#pragma once
// TintedWidget: the in-game status display of the local player's character: seven segment bars
// kept in a list of slots (each bar glides to its slot, so the visible bars close up), four
// variant bars, three coded images and a tinted fade image. Its tree set-up finds the children by
// fixed names, gives each bar its timing and records the slots. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/world/TimerHandle.h"

class CodedImageWidget;
class ImageLeafWidget;
class SegmentBar;
class SegmentBarVariant;

struct TintedBarSlot {
  bool Moving = false;
  float TimeLeft = -1.0f;
  float Duration = -1.0f;
  uint8_t Index = 0;  // the bar's place in the list
  WeakObjectPtr<SegmentBar> Bar;
  WidgetVector2 SlotOffset;  // (0, kSlotSpacing x index)
};

class TintedWidget : public GameWidgetBase {
  GW_CLASS(TintedWidget, GameWidgetBase)

 public:
  static constexpr int32_t kBarCount = 7;
  // Each slot lies this far above the one before it.
  static constexpr float kSlotSpacing = -230.0f;
  // The bars' names, first to seventh (our choice, as are the other children's names).
  static const char* BarName(int32_t number);  // number 1 .. 7
  static constexpr const char* kStatusBarNames[4] = {"StatusBarA", "StatusBarB", "StatusBarC", "StatusBarD"};
  static constexpr const char* kImageNames[3] = {"ImageA", "ImageB", "ImageC"};

  // The set-up once the tree exists: the first two status bars found, the last two and the
  // three images hidden, the seven bars found with their timing and recorded in slot order.
  void OnTreeInitialized() override;
  // A bar by its number (1 .. 7), found on first use with its timing set; null when missing.
  SegmentBar* GetBar(int32_t number);
  // Shows a count on the first bar: unless the bar already shows it and force is clear, the bar
  // is shown with the value, hiding itself after kEmptyBarHideDelay when the value is 0 or less
  // and staying otherwise.
  void SetFirstSegmentBar(int32_t value, bool force) { ShowCountOnBar(1, value, force); }

  // Whether the bars show anything: the program's option 10 is above 0.
  static bool BarsEnabled();
  // Shows the character (null: none): the fourth and fifth bars are collapsed for the untargeted
  // player character and shown otherwise; then every slot is laid out again.
  void BindToCharacter(ObjectBase* character);
  // The slot layout: the bars that show close up to the front slots; each shown bar's glide
  // time is its distance to its slot times kGlideSecondsPerUnit; the given bar jumps to its slot.
  void RefreshEntries(Widget* changed);
  // The second bar shows the count (filled one by one); a count it shows already changes nothing
  // and answers the bar, else null.
  SegmentBar* SetSecondSegmentBar(int32_t count);
  // The third bar shows the count; quiet: without showing the bar, and at once.
  void SetThirdSegmentBar(int32_t count, bool quiet);
  // With the bars on: the first (second, third) bar's panel moves toward the target.
  void SetPanelTargetIfEnabled(float target);
  void SetSecondPanelTarget(float target);
  void SetThirdPanelTarget(float target);
  // With the bars on: the bar's (1 .. 7) panel moves toward the value; the fourth, fifth and
  // seventh bars' setters of the update.
  void SetBarValueIfEnabled(int32_t number, float value);
  // With the bars off: the first status bar shows the value, and the level forces its next
  // change to show the bar.
  void SetVariantValueIfDisabled(float value, float forceLevel);
  // The fourth status bar: shown (code 0) or collapsed (code 1); its value.
  void SetStatusChildVisibility(bool visible);
  void SetStatusValue(float value);
  // A drawing board's remaining marks on the first status bar, 1 - marks / limit (a limit of 0
  // or less: none remain), whatever the bars option says: the board's use asks for it exactly
  // when the bars are on, where the value step above shows nothing. The display stops following
  // its character meanwhile (ReadoutEnabled clear), so the board's view does not hide it.
  void ShowRemainingMarks(int32_t marks, int32_t limit);

  // Shows the hidden display again once the mode number is 0 and the player's control follows its
  // own character; until then it tries again on a timer. A visible display is left alone.
  void RetryShow();
  // The bar of the slot moves toward its slot by the factor (1: there; 0: stays).
  static void StepSlidingEntry(TintedBarSlot& slot, float factor);

  // The per-frame update after the base's: while the mode number is set, or the player's control
  // views another target, the display hides and RetryShow brings it back later; the control's
  // hide flag hides a visible display. Otherwise: the character's values reach the bars (with
  // the bars on), without a character it takes the player's, the first status bar shows when the
  // bars are off or the character asks for it, and then takes the character's readout every
  // kReadoutSeconds; with the bars on, the bars glide to their slots; the fade image fades out
  // while play is paused or the manager's linked widget shows (and at once with the bars off)
  // and back in at one unit a second.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The readout's interval (our choice, seconds).
  static constexpr float kReadoutSeconds = 0.25f;
  // The seventh bar's second delay while the character is active.
  static constexpr float kActiveSecondDelay = 0.33f;

  // Our choices: the glide time per unit of distance, the stagger of a fill, the auto-hide of an
  // emptied second bar, the fade image's name and its fade-out rate per second.
  static constexpr float kGlideSecondsPerUnit = 0.002f;
  static constexpr float kStaggerDelay = 0.1f;
  static constexpr float kEmptyBarHideDelay = 3.0f;
  static constexpr const char* kFadeImageName = "FadeImage";
  static constexpr float kFadeOutRate = 2.0f;
  // The icons' pulse and bob (our choices): the rate (radians per second of world time), the
  // pulse's amplitude and base over the fixed scale pair, and the bob's amplitude in pixels.
  static constexpr float kPulseRate = 4.0f;
  static constexpr float kPulseAmplitude = 0.2f;
  static constexpr float kPulseBase = 0.9f;
  static constexpr WidgetVector2 kPulseScale{1.0f, 1.0f};
  static constexpr float kBobAmplitude = 4.0f;
  // The icons' pulse (ImageA and ImageB, while ImageA shows) and ImageC's bob at a world time.
  void AnimateIcons(float worldSeconds);
  // Disabled: all three icons collapse (unless none shows). Enabled with pair: ImageA and ImageB
  // show and ImageC collapses (unless the first two already show); enabled without pair: the
  // other way round (unless ImageC already shows).
  void SetIconMode(bool enabled, bool pair);
  // How often a hidden display tests whether it may show again (our choice, seconds).
  static constexpr float kRetrySeconds = 0.5f;

  // Set: the display hides while the player's control views another target than its character.
  bool ReadoutEnabled = true;
  WeakObjectPtr<CodedImageWidget> ImageA;
  WeakObjectPtr<CodedImageWidget> ImageB;
  WeakObjectPtr<CodedImageWidget> ImageC;
  WeakObjectPtr<SegmentBarVariant> StatusBarA;
  WeakObjectPtr<SegmentBarVariant> StatusBarB;
  WeakObjectPtr<SegmentBarVariant> StatusBarC;
  WeakObjectPtr<SegmentBarVariant> StatusBarD;
  WeakObjectPtr<SegmentBar> Bars[kBarCount];
  DynamicArray<TintedBarSlot> BarSlots;
  WeakObjectPtr<ImageLeafWidget> FadeImage;
  LinearColour FadeColour{1.0f, 1.0f, 1.0f, 1.0f};
  WeakObjectRef Character;  // the character shown (a GameCharacter)
  float ReadoutElapsed = 0.0f;  // toward the next readout
  TimerHandle ReadoutTimer;  // the retry of a hidden display

 private:
  void ShowCountOnBar(int32_t number, int32_t value, bool force);
  // Steps 3a to 3d of the update: the character's values, binding, the first status bar, readout.
  void ShowCharacterValues(bool enabled, float deltaSeconds);
  bool barLookedUp_[kBarCount] = {};
};
