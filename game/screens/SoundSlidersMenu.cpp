/*
 * Links three sliders with numbered float options in both directions: construction and refresh
 * carry the options to the sliders, and the change handlers write them back. Construction has to
 * run first, since it finds the rows and binds the handlers. CreatedAt is shared by construction
 * and the third handler as the moment from which the sound's spacing is counted.
 */
#include "game/screens/SoundSlidersMenu.h"

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/screens/MenuMembers.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/reflect/Describe.h"

float MenuVariantR::NowSeconds() { return static_cast<float>(QueryPerformanceCounter() * GetSecondsPerCount()); }

void MenuVariantR::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  BindNamedChild(this, SliderRowA, kSliderRowAName);
  BindNamedChild(this, SliderRowB, kSliderRowBName);
  BindNamedChild(this, SliderRowC, kSliderRowCName);
  // The sound's spacing starts now, so the first change within its duration is silent too.
  CreatedAt = NowSeconds();
  ProgramContext* options = GetProgramSession();
  const struct {
    WeakObjectPtr<OptionRow>* row;
    const char16_t* handler;
    int32_t option;
  } sliders[] = {{&SliderRowA, u"MenuVariantR::OnSliderAChanged", 2},
                 {&SliderRowB, u"MenuVariantR::OnSliderBChanged", 3},
                 {&SliderRowC, u"MenuVariantR::OnSliderCChanged", 4}};
  for (const auto& slider : sliders) {
    OptionRow* row = slider.row->Get();
    OptionValueWidget* value = row ? row->ValueWidget.Get() : nullptr;
    // A missing row or value widget drops just that slider; the others are still bound and set.
    if (!value) continue;
    AddUniqueDynamicBinding(value->ValueChangedHandlers, this, HandlerNameOf(slider.handler));
    value->SetValue(NumberedOptions::GetFloat(options, slider.option));
  }
}

void MenuVariantR::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ProgramContext* options = GetProgramSession();
  // The options are read afresh, so values changed elsewhere since construction are picked up.
  RaiseSliderValue(SliderRowA.Get(), NumberedOptions::GetFloat(options, 2));
  RaiseSliderValue(SliderRowB.Get(), NumberedOptions::GetFloat(options, 3));
  RaiseSliderValue(SliderRowC.Get(), NumberedOptions::GetFloat(options, 4));
}

void MenuVariantR::OnSliderAChanged(float value) { NumberedOptions::SetFloat(GetProgramSession(), 2, value); }

void MenuVariantR::OnSliderBChanged(float value) { NumberedOptions::SetFloat(GetProgramSession(), 3, value); }

void MenuVariantR::OnSliderCChanged(float value) {
  if (SoundAsset* sound = ChangeSound.Get()) {
    const float now = NowSeconds();
    // With a sound of 0.5 seconds last started at 10.0, a change at 10.3 is silent and one at 10.6
    // plays and moves the mark. Silent changes leave the mark alone, so steady dragging still lets
    // the sound repeat.
    if (now - CreatedAt > GetSoundDuration(sound)) {
      CreatedAt = now;
      PlaySound(this, sound, 1.0f, 1.0f);
    }
  }
  // The value is stored whether or not the sound played or is set at all.
  NumberedOptions::SetFloat(GetProgramSession(), 4, value);
}

GW_DESCRIBE_CLASS(MenuVariantR, d) {
  d.Member("CreatedAt", &MenuVariantR::CreatedAt).Member("ChangeSound", &MenuVariantR::ChangeSound);
  // The handler strings in NumberEntriesOnConstruct carry these same function names after the
  // class name, so rename both together.
  d.Function("OnSliderAChanged", &MenuVariantR::OnSliderAChanged, {"Value"})
      .Function("OnSliderBChanged", &MenuVariantR::OnSliderBChanged, {"Value"})
      .Function("OnSliderCChanged", &MenuVariantR::OnSliderCChanged, {"Value"});
}
