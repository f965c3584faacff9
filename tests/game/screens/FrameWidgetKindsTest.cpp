// The widgets defined by a per-frame step, a tree set-up or a back step, and the run's timed map
// list: what each step changes, with the children it needs present or missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/SimpleRootActor.h"
#include "game/central/CentralAccess.h"
#include "game/framework/ButtonHostWidget.h"
#include "game/framework/CarouselWidget.h"
#include "game/framework/ChildDisplayWidgets.h"
#include "game/framework/FrameWidgetKinds.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/KeyMeterWidget.h"
#include "game/framework/MediaDisplayWidget.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/PopupTextPanel.h"
#include "game/framework/ScreenStepWidgets.h"
#include "game/framework/ScrollWidgetKinds.h"
#include "game/framework/SetUpWidgetKinds.h"
#include "game/framework/SlideStepWidget.h"
#include "game/framework/StateHost.h"
#include "game/framework/StepWidgetKinds.h"
#include "game/framework/TextTextureDisplay.h"
#include "game/framework/TimedWidgetA.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryCarouselHost.h"
#include "game/screens/HubListMenus.h"
#include "game/central/TimedTextEntry.h"
#include "game/central/WorldHub.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/TimedOverlayWidget.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/DrawableRenderTarget.h"
#include "runtime/ui/ButtonWidget.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/Character.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Tests here create a widget through the manager, hang the named children it looks for under a
// canvas root, call a step with a chosen frame time and then read the widget's fields or the
// script event log. No real frames run, so a value changes only when a test calls the step itself.
// The event log belongs to the whole process, so tests clear it before counting where earlier
// records could interfere.
class FrameWidgetKindsTest : public ScreenManagerFixture {
 protected:
  // Goes through the manager instead of creating the object directly, so the widget is set up in
  // the owner's world as the game's widgets are. The result is null when the made object is not a
  // T.
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // A canvas root holding one child per (class, name).
  template <class T>
  T* AddChild(GameWidgetBase* owner, const char* name) {
    // The first call finds no canvas and installs one; later calls for the same owner reuse it, so
    // several children share one root. A root of another class also fails the cast and is
    // replaced, which would drop its children from the tree.
    auto* root = CastObject<CanvasPanel>(owner->GetRootWidget());
    if (!root) {
      root = CreateObject<CanvasPanel>(owner, NameValue("Root"));
      owner->SetRootWidget(root);
    }
    // The child's name matters as much as its class, because the widgets under test find their
    // children by name. Adding it to a canvas also gives it a slot that later tests cast to
    // FreePlacementSlot to read position and size.
    auto* child = CreateObject<T>(owner, NameValue(name));
    root->AddChild(child);
    return child;
  }
  // A record counts when both its event name and its object match, so the same event raised on
  // another widget is not mistaken for this one. Records left from before the last Clear are
  // counted too.
  static int32_t Count(const char* event, const ObjectBase* object) {
    int32_t n = 0;
    for (const ScriptEventRecord& e : GetProcessScriptEventLog().Entries())
      if (e.eventName == NameValue(event) && e.object.Get() == object) ++n;
    return n;
  }
};

TEST_F(FrameWidgetKindsTest, TheDirectionArrowTurnsAgainstTheYawAndShowsWhileTheActorMoves) {
  auto* arrow = Make<DirectionArrowWidget>();
  ASSERT_NE(arrow, nullptr);
  Widget* child = AddChild<ImageWidget>(arrow, DirectionArrowWidget::kArrowName);
  Actor* actor = test.SpawnAt<SimpleRootActor>(Vector3(0, 0, 0), Rotation(0, 30, 0));
  arrow->TrackedActor = actor;
  // Starting halfway leaves room in both directions, so one fade step down and one step up can be
  // measured before either limit is reached.
  arrow->SetRenderOpacity(0.5f);
  arrow->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(child->RenderAngle, 0.0f) << "inactive: nothing";
  arrow->Active = 1;
  arrow->Tick(WidgetGeometry(), 0.1f);  // the first frame has no speed: it fades
  // The yaw of 30 is subtracted, so the arrow turns against the actor. The fading frame takes 0.1
  // times the fade rate from the opacity of 0.5.
  EXPECT_FLOAT_EQ(child->RenderAngle, DirectionArrowWidget::kBaseAngle - 30.0f - DirectionArrowWidget::kAngleOffset);
  EXPECT_FLOAT_EQ(arrow->GetRenderOpacity(), 0.5f - 0.1f * DirectionArrowWidget::kFadeRate);
  actor->SetLocation(Vector3(100, 0, 0));  // 1000 units a second
  arrow->Tick(WidgetGeometry(), 0.1f);
  // One moving frame adds exactly what the standing frame took away, which brings the opacity back
  // to its starting 0.5.
  EXPECT_FLOAT_EQ(arrow->GetRenderOpacity(), 0.5f);
  // The places run from 200 to 1100 in steps of 100, so each frame sees the same speed as the one
  // before and the opacity keeps rising until it is held at 1.
  for (int i = 0; i < 10; ++i) {
    actor->SetLocation(Vector3(100.0f * (i + 2), 0, 0));
    arrow->Tick(WidgetGeometry(), 0.1f);
  }
  EXPECT_EQ(arrow->GetRenderOpacity(), 1.0f) << "at most 1";
  // The actor is not moved between these frames, so its speed is 0 and the opacity falls until it
  // is held at 0.
  for (int i = 0; i < 10; ++i) arrow->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(arrow->GetRenderOpacity(), 0.0f) << "standing: at least 0";
  arrow->Pinned = 1;
  arrow->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(arrow->GetRenderOpacity(), 1.0f);
  // The actor still stands, so an unpinned arrow would fade here and a pin applied on each frame
  // would put the opacity back to 1. Staying at 0.3 rules out both.
  arrow->SetRenderOpacity(0.3f);
  arrow->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(arrow->GetRenderOpacity(), 0.3f) << "pinned sets it once";
}

TEST_F(FrameWidgetKindsTest, TheFittingBoxGivesUpItsWidthOnlyWhenItsContentOverflows) {
  struct Case {
    float contentWidth;
    uint8_t startPending;
    bool givesUp;
  };
  // The box is 100 wide; the content's slot has 10 of horizontal padding.
  for (const Case& c : {Case{95, 0, true}, Case{90, 0, false}, Case{200, 1, false}}) {
    // With 10 of padding the three cases need 105, 100 and 210 in a box of 100. The first
    // overflows and gives up its width, the second fits exactly and keeps it, and the third
    // overflows but is held back by the pending start.
    auto* box = Make<FittingContentBox>();
    auto* content = AddChild<ImageWidget>(box, FittingContentBox::kContentName);
    content->SetImageSize({c.contentWidth, 10});
    content->GetSlot()->SetPadding(4, 0, 6, 0);
    // The step compares the content's wanted size with the box's arranged size, so both have to
    // exist before Tick. Nothing else in the test runs a layout pass.
    content->Measure();
    box->Arrange(WidgetGeometry::Make({0, 0}, {100, 40}, 1));
    // A width other than 0 is needed beforehand, since 0 is the sign that the box has given its
    // width up.
    box->FitWidthValue = 100.0f;
    box->StartPending = c.startPending;
    box->SettledFlag = 1;
    box->Tick(box->GetCachedGeometry(), 0.1f);
    EXPECT_EQ(box->FitWidthValue == 0.0f, c.givesUp) << c.contentWidth;
    EXPECT_EQ(box->Fitting == 0, c.givesUp) << c.contentWidth;
  }
}

TEST_F(FrameWidgetKindsTest, NotifyingAndCounterWidgetsActOnTheirFlags) {
  auto* notifying = Make<NotifyingWidget>();
  GetProcessScriptEventLog().Clear();
  notifying->RefreshWanted = 1;
  notifying->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(Count("RefreshEvent", notifying), 0) << "both flags are needed";
  notifying->RefreshReady = 1;
  notifying->NoticePending = 1;
  // The second frame shows that the requests are used up: RefreshReady and NoticePending let their
  // events through once, while RefreshWanted stays set and raises nothing by itself.
  notifying->Tick(WidgetGeometry(), 0.1f);
  notifying->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(Count("RefreshEvent", notifying), 1);
  EXPECT_EQ(Count("NoticeEvent", notifying), 1);
  EXPECT_EQ(notifying->RefreshWanted, 1) << "only the second flag clears";

  auto* counter = Make<CounterDisplayWidget>();
  counter->Limit = 2.0f;
  counter->Rate = 1.0f;
  counter->Raising = 1;
  // 25 frames of 0.1 make 2.5 seconds. At a rate of 1 the value would reach 2.5 but is held at 2,
  // and the samples fall at 1 and 2 seconds with half a second carried over.
  for (int i = 0; i < 25; ++i) counter->Tick(WidgetGeometry(), 0.1f);
  EXPECT_FLOAT_EQ(counter->Value, 2.0f) << "held at the limit";
  EXPECT_EQ(counter->Samples, 2) << "once a second";
  counter->Raising = 0;
  counter->Lowering = 1;
  // Five more seconds would take the value from 2 to -3, so it is held at -2, the limit with its
  // sign turned. The sample clock runs on through the change of direction: 7.5 seconds in total
  // give 7 samples.
  for (int i = 0; i < 50; ++i) counter->Tick(WidgetGeometry(), 0.1f);
  EXPECT_FLOAT_EQ(counter->Value, -2.0f);
  EXPECT_EQ(counter->MessageLines[1].ToUtf8(), "Samples: 7");
}

TEST_F(FrameWidgetKindsTest, ThePulseRunsFromTheThresholdWhenTheSecondValueChangesAndItsStepEndsItAtTheMaximum) {
  auto* pulse = Make<PulseDisplayWidget>();
  Widget* child = AddChild<ImageWidget>(pulse, PulseDisplayWidget::kPulseName);
  // The value sits exactly on the threshold, which already counts as reached. What is still
  // missing is a change of the second value, so the first frame starts no pulse.
  pulse->Value = PulseDisplayWidget::kThreshold;
  pulse->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(pulse->Pulsing, 0) << "the second value did not change";
  pulse->SecondValue = 1.0f;
  pulse->Tick(WidgetGeometry(), 0.1f);
  ASSERT_EQ(pulse->Pulsing, 1);
  // The frame that starts the pulse also advances its phase, so the sine is already taken at 0.1
  // times the phase rate. The same result, swinging around 1, goes to both the scale and the
  // opacity.
  const float expected = std::sin(0.1f * PulseDisplayWidget::kPhaseRate) * PulseDisplayWidget::kAmplitude + 1.0f;
  EXPECT_FLOAT_EQ(child->GetRenderScale().X, expected);
  EXPECT_FLOAT_EQ(child->GetRenderOpacity(), expected);
  // Calling the step directly picks the pulse value without waiting for the sine to reach it. 1.2
  // is applied and the pulse goes on; the maximum itself, not just a value above it, ends it.
  pulse->PulseStep(1.2f);
  EXPECT_EQ(pulse->Pulsing, 1);
  EXPECT_FLOAT_EQ(child->GetRenderScale().Y, 1.2f);
  pulse->PulseStep(PulseDisplayWidget::kPulseMaximum);
  EXPECT_EQ(pulse->Pulsing, 0);
  // Below the threshold a change of the second value switches it off again.
  pulse->Pulsing = 1;
  pulse->Value = 0.0f;
  // The change from 1 to 2 is what makes the widget look at the threshold again. With the value
  // now at 0 the pulse stops, and the child's scale goes back to 1 instead of staying at its last
  // size.
  pulse->SecondValue = 2.0f;
  pulse->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(pulse->Pulsing, 0);
  EXPECT_EQ(child->GetRenderScale().X, 1.0f);
}

TEST_F(FrameWidgetKindsTest, TheFlashHidesWithoutACountDimsWhilePausedAndCapsItsIntensity) {
  auto* flash = Make<FlashDisplayWidget>();
  Widget* base = AddChild<ImageWidget>(flash, FlashDisplayWidget::kBaseName);
  // The flash event is heard by a glow child whose class has it (here another flash display).
  Widget* glow = AddChild<FlashDisplayWidget>(flash, FlashDisplayWidget::kGlowName);
  // No count has been set yet, so the whole display collapses, not just its children.
  flash->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(flash->GetVisibility(), WidgetVisibility_Collapsed);
  struct Case {
    int32_t count;
    float intensity;
  };
  // A count of 3 gives an intensity of 1.5, while a count of 9 stops at the cap of 2. The opacity
  // of the base child carries the intensity, so it may go above 1.
  for (const Case& c : {Case{3, 1.5f}, Case{9, 2.0f}}) {
    GetProcessScriptEventLog().Clear();
    flash->Count = c.count;
    // Clearing both times makes a new flash due on the next frame, whatever the previous case left
    // running.
    flash->UntilFlash = 0.0f;
    flash->FlashLeft = 0.0f;
    flash->Tick(WidgetGeometry(), 0.1f);
    EXPECT_EQ(Count("FlashEvent", glow), 1) << c.count;
    EXPECT_FLOAT_EQ(base->GetRenderOpacity(), c.intensity);
    // Half of the flash time has passed, so half of the intensity is left: 0.75 in the first case
    // and 1 in the second.
    flash->Tick(WidgetGeometry(), FlashDisplayWidget::kFlashSeconds / 2);
    EXPECT_FLOAT_EQ(base->GetRenderOpacity(), c.intensity / 2) << "the tint follows the time left";
  }
  // The pause is set through the hub that the fixture's widgets share, so it has to be lifted
  // again before the next display is tested.
  SetGamePaused(hub, true);
  flash->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(flash->GetColour(), FlashDisplayWidget::kPausedColour);
  SetGamePaused(hub, false);
  // Without its second child nothing happens.
  auto* lone = Make<FlashDisplayWidget>();
  // This display has its base child but no glow child. It has no count either and would collapse
  // if the step ran, so staying uncollapsed shows that the missing child stops the step before
  // that point.
  AddChild<ImageWidget>(lone, FlashDisplayWidget::kBaseName);
  lone->Tick(WidgetGeometry(), 0.1f);
  EXPECT_NE(lone->GetVisibility(), WidgetVisibility_Collapsed);
}

TEST_F(FrameWidgetKindsTest, ChildDisplaysFindTheirNamedChildrenOfTheRightClass) {
  auto* three = Make<ThreeChildDisplay>();
  // ChildB is left out on purpose: its place stays null and ChildC keeps index 2 instead of moving
  // up. ChildD does exist in the tree, yet index 3 lies outside the lookup and gives null.
  Widget* a = AddChild<ImageWidget>(three, "ChildA");
  Widget* c = AddChild<TextWidget>(three, "ChildC");
  AddChild<TextWidget>(three, "ChildD");
  three->OnTreeInitialized();
  EXPECT_EQ(three->GetFoundChild(0), a);
  EXPECT_EQ(three->GetFoundChild(1), nullptr) << "absent";
  EXPECT_EQ(three->GetFoundChild(2), c);
  EXPECT_EQ(three->GetFoundChild(3), nullptr) << "beyond its three";

  auto* titled = Make<TitledDisplay>();
  auto* title = AddChild<TextWidget>(titled, TitledDisplay::kTitleName);
  // The title needs some text first, otherwise an empty title after the set-up would prove
  // nothing.
  title->SetText(DisplayText(WideText(u"Old")));
  titled->OnTreeInitialized();
  EXPECT_TRUE(title->GetText().GetText().IsEmpty());
  auto* wrongClass = Make<TitledDisplay>();
  // The name is right but the class is not, so the lookup leaves TitleChild null instead of
  // holding an image as a text.
  AddChild<ImageWidget>(wrongClass, TitledDisplay::kTitleName);
  wrongClass->OnTreeInitialized();
  EXPECT_EQ(wrongClass->TitleChild.Get(), nullptr);

  GetProcessScriptEventLog().Clear();
  auto* linked = Make<LinkedFourChildDisplay>();
  linked->OnTreeInitialized();
  EXPECT_EQ(Count("LinkedEvent", linked), 0) << "no linked object";
  // The same widget is set up again with a linked object in place; that is the one difference
  // between no event and one.
  linked->LinkedObject = WeakObjectRef(hub);
  linked->OnTreeInitialized();
  EXPECT_EQ(Count("LinkedEvent", linked), 1);

  auto* sourced = Make<SourceDisplay>();
  // The source is created without an owner, so the test destroys it itself at the end.
  auto* source = CreateObject<SourceDisplaySource>(nullptr, NameValue("SourceForTest"));
  sourced->Source = source;
  // The set-up runs twice because a tree can be initialised more than once. A second binding would
  // make one broadcast raise SourceChangedEvent twice.
  sourced->OnTreeInitialized();
  sourced->OnTreeInitialized();
  EXPECT_EQ(source->Handlers.Num(), 1) << "bound once";
  EXPECT_EQ(sourced->Ready, 1);
  EXPECT_NE(sourced->Control.Get(), nullptr);
  GetProcessScriptEventLog().Clear();
  source->Broadcast();
  EXPECT_EQ(Count("SourceChangedEvent", sourced), 1);
  Destroy(source);
}

TEST_F(FrameWidgetKindsTest, BackStepsLeaveTheActiveScreenAsTheirStyleSays) {
  auto* root = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  // The active screen is kept through the root menu, so a menu has to be in place before a screen
  // can be made active. It is taken off the manager again at the end of the test.
  manager->RootMenu = root;
  struct Case {
    BackStepStyle style;
    bool clearsActive;
    const char* event;
  };
  // A null event means the style is checked only by what happens to the active screen. HidePrompt
  // is the one style in this table that leaves the active screen as it was.
  const Case cases[] = {
      {BackStepStyle::ClearAndNotify, true, "ActiveScreenChangedEvent"},
      {BackStepStyle::ClearAndRouteBack, true, nullptr},
      {BackStepStyle::RouteBackAndDeactivate, true, "ScreenDeactivatedEvent"},
      {BackStepStyle::RouteBack, true, nullptr},
      {BackStepStyle::HidePrompt, false, nullptr},
  };
  for (const Case& c : cases) {
    auto* screen = Make<BackStepScreen>();
    screen->Style = static_cast<uint8_t>(c.style);
    screen->StateA = screen->StateB = 1;
    // A fresh screen is made active for each style, so an active screen cleared by the previous
    // case cannot pass for this one's result.
    manager->SetRootMenuActiveScreen(screen);
    GetProcessScriptEventLog().Clear();
    screen->BackStep();
    EXPECT_EQ(manager->GetRootMenuActiveScreen() == nullptr, c.clearsActive) << int(c.style);
    if (c.event) {
      EXPECT_EQ(Count(c.event, screen), 1) << int(c.style);
    }
  }
  // The hand-over makes the first game widget child the active screen and leaves the parent.
  auto* parent = Make<FlagHandlerWidget>();
  auto* canvas = CreateObject<CanvasPanel>(parent, NameValue("Root"));
  parent->SetRootWidget(canvas);
  auto* handing = Make<BackStepScreen>();
  // The handing screen sits in a panel so that its departure can be seen: after the hand-over it
  // has no parent widget.
  canvas->AddChild(handing);
  auto* first = Make<FlagHandlerWidget>();
  // The child is put straight into ChildWidgets and not into the screen's own tree, which shows
  // that the hand-over takes its successor from that array.
  handing->ChildWidgets.Add(first);
  handing->Style = static_cast<uint8_t>(BackStepStyle::HandOverToFirstChild);
  handing->BackStep();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), first);
  EXPECT_EQ(handing->GetParentWidget(), nullptr);
  // A locked screen keeps the active screen when it loses focus; an unlocked one restores its
  // frames and clears it.
  auto* focused = Make<BackStepScreen>();
  Widget* frame = AddChild<ImageWidget>(focused, BackStepScreen::kColourChildNames[0]);
  // A colour unlike the default makes the later restoring visible.
  frame->SetColour(0.1f, 0.1f, 0.1f, 0.1f);
  focused->RestoreOnFocusLoss = 1;
  // The lock is tried first on the same screen: losing focus then leaves it active even though
  // RestoreOnFocusLoss is set. Once unlocked, the same call clears the active screen and gives the
  // frame its default colour.
  focused->Locked = 1;
  manager->SetRootMenuActiveScreen(focused);
  focused->BaseFocusLost();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), focused);
  focused->Locked = 0;
  focused->BaseFocusLost();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
  EXPECT_EQ(frame->GetColour(), BackStepScreen::kDefaultColour);
  manager->RootMenu = nullptr;
}

TEST_F(FrameWidgetKindsTest, FlagHandlersFadesEntriesAndRelationsAnswerAsAsked) {
  auto* flags = Make<FlagHandlerWidget>();
  GetProcessScriptEventLog().Clear();
  flags->SetFlagWithEvent(true);
  flags->SetFlagWithEvent(false);
  EXPECT_EQ(Count("FlagSetEvent", flags), 1);
  EXPECT_EQ(Count("FlagClearedEvent", flags), 1);
  // Passing true leaves the value at 0; passing false sets it to 20, so the reset value is 20 and
  // not 0.
  flags->ResetValueWhenFalse(true);
  EXPECT_EQ(flags->Value, 0.0f);
  flags->ResetValueWhenFalse(false);
  EXPECT_EQ(flags->Value, 20.0f);
  // The method returns the negation it has just stored, so the result and the field are both false
  // for true.
  EXPECT_FALSE(flags->StoreNegated(true));
  EXPECT_TRUE(flags->Negated == false);
  flags->Count = 4;
  EXPECT_EQ(flags->GetCount(), 4);
  // The return value is the count after clearing, not the 4 that was there before.
  EXPECT_EQ(flags->ClearCount(), 0);
  EXPECT_EQ(flags->Count, 0);

  auto* fading = Make<FadingScreen>();
  fading->AddToScreen(0);
  fading->FadeBy(0.4f);
  EXPECT_FLOAT_EQ(fading->GetRenderOpacity(), 0.6f);
  EXPECT_TRUE(fading->IsOnScreen());
  // 0.6 less 0.8 would be -0.2. The opacity stops at 0, and reaching 0 is what takes the screen
  // off, with no separate close call.
  fading->FadeBy(0.8f);
  EXPECT_EQ(fading->GetRenderOpacity(), 0.0f);
  EXPECT_FALSE(fading->IsOnScreen()) << "closed at zero";

  auto* entry = Make<KeyedEntryWidget>();
  auto* label = AddChild<TextWidget>(entry, KeyedEntryWidget::kLabelName);
  entry->EntryKey = 7;
  entry->EntryLabel = DisplayText(WideText(u"Seven"));
  // The label stays empty while the entry is disabled, although its text is already set. The next
  // Forward, with the entry enabled, copies EntryLabel into the text child.
  entry->Enabled = 0;
  entry->Forward();
  EXPECT_TRUE(label->GetText().GetText().IsEmpty()) << "disabled: the event only";
  entry->Enabled = 1;
  entry->Forward();
  EXPECT_EQ(entry->CopyLabelText().GetText().ToUtf8(), "Seven");

  auto* panel = CreateObject<CanvasPanel>(nullptr, NameValue("EntriesForTest"));
  auto* indexed = Make<IndexedWidget>();
  // An entry of another class comes first, so the lookups show that the index is the position in
  // the panel and does not count indexed widgets alone. The indexed widget is therefore found at
  // 1, not at 0.
  panel->AddChild(Make<FlagHandlerWidget>());
  panel->AddChild(indexed);
  EXPECT_EQ(GetIndexedPanelEntry(panel, 0), nullptr) << "another class";
  EXPECT_EQ(GetIndexedPanelEntry(panel, 1), indexed);
  EXPECT_EQ(GetIndexedPanelEntry(panel, 2), nullptr);
  EXPECT_EQ(GetIndexedPanelEntry(nullptr, 0), nullptr);

  // The answers depend on the roots of the two widgets and on the list of current roots. A shared
  // root gives 0 even with an empty list. With different roots the answer is 2 until the first
  // widget's root is in the list, and then 1. A null first widget gives 2 even when the list has
  // an entry.
  DynamicArray<Widget*> current;
  EXPECT_EQ(GetScreenRelation(indexed, panel->GetChildAt(0), current), 0) << "same root";
  EXPECT_EQ(GetScreenRelation(indexed, entry, current), 2);
  current.Add(static_cast<Widget*>(indexed)->GetRootWidget());
  EXPECT_EQ(GetScreenRelation(indexed, entry, current), 1);
  EXPECT_EQ(GetScreenRelation(nullptr, entry, current), 2);
  Destroy(panel);
}

TEST_F(FrameWidgetKindsTest, TheTimedListMarksPlacesSupersedesALabelAndResetsToItsViewValues) {
  auto* list = Make<TimedWidgetA>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->MarkerScale, 0.06f);
  EXPECT_EQ(list->ViewRange, 2.0f);
  // The repeated label does not replace its earlier mark. The old mark stays in the list with
  // Marked set to 1 and the new one is appended, so three calls give three marks.
  list->MarkPlace(WideText(u"start gate"), {1, 2}, 90.0f);
  list->MarkPlace(WideText(u"Bridge"), {3, 4}, 0.0f);
  list->MarkPlace(WideText(u"start gate"), {5, 6}, 45.0f);
  ASSERT_EQ(list->Marks.Num(), 3);
  EXPECT_EQ(list->Marks[0].Marked, 1) << "the same label again";
  EXPECT_EQ(list->Marks[1].Marked, 0);
  EXPECT_EQ(list->Marks[2].Marked, 0);
  EXPECT_EQ(list->Marks[2].Style, TimedWidgetA::kStyleKeywords[0].Style) << "keywords ignore case";
  EXPECT_EQ(list->Marks[1].Style, TimedWidgetA::kPlainStyle);

  // The actor has to exist before its class is added, because adding a class collects the actors
  // of it that are already in the world.
  Actor* actor = test.SpawnAt<SimpleRootActor>(Vector3(0, 0, 0));
  EXPECT_TRUE(list->AddListedClass(SimpleRootActor::StaticClass()));
  EXPECT_FALSE(list->AddListedClass(TextWidget::StaticClass())) << "no actor class";
  EXPECT_FALSE(list->AddListedClass(nullptr));
  // The two refused classes leave no empty entry behind, so the count is 1 after three calls.
  ASSERT_EQ(list->ListEntries.Num(), 1);
  bool listed = false;
  // The test searches for the actor instead of expecting a single one, so other actors of the same
  // class in the world do no harm.
  for (const WeakObjectPtr<Actor>& a : list->ListEntries[0].Actors) listed = listed || a.Get() == actor;
  EXPECT_TRUE(listed);

  // The scale is moved away from its default so that the reset can be seen putting 0.06 back. The
  // reset empties the class lists but keeps the marks, flagged as superseded.
  list->MarkerScale = 5.0f;
  list->ResetEntries();
  EXPECT_EQ(list->ListEntries.Num(), 0);
  EXPECT_EQ(list->Marks.Num(), 3) << "marked, not removed";
  for (const TimedPlaceMark& mark : list->Marks) EXPECT_EQ(mark.Marked, 1);
  EXPECT_EQ(list->MarkerScale, 0.06f);
}

// A media path naming a class file hands an actor class to a current timed list and opens a
// game widget class through the timed overlay when the current screen is of it.
TEST_F(FrameWidgetKindsTest, MediaPathsThatNameClassesHandThemToTheCurrentScreen) {
  TempDir folder("gw-media-classes");
  // The data directory is a setting for the whole process, so the old one is kept here and put
  // back at the end; otherwise later tests would look for their files in the temporary folder.
  const std::filesystem::path previous = GetDataDirectory();
  SetDataDirectory(folder.Path());
  // Each of the two files defines a class that takes its behaviour from the named parent. One
  // parent is an actor and the other a game widget, and this decides which way the media widget
  // hands the class on.
  folder.Write("ui/HandedActorKind.json", R"({"parent": "SimpleRootActor"})");
  folder.Write("ui/HandedScreenKind.json", R"({"parent": "FlagHandlerWidget"})");
  auto* root = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  manager->RootMenu = root;
  manager->TimedOverlayClass = TimedOverlayWidget::StaticClass();
  auto* media = Make<MediaDisplayWidget>();
  auto* list = Make<TimedWidgetA>();
  manager->SetRootMenuActiveScreen(list);
  // The path names the file alone. Loading the class directly, as below, takes the file path
  // followed by a dot and the class name.
  media->AssetPaths.Add(WideText(u"/Data/ui/HandedActorKind"));
  media->LoadAssets();
  // A path that leads to a class gives no media object, so nothing is added to ResolvedObjects;
  // the class goes to ListClass and on to the current timed list.
  EXPECT_EQ(media->ResolvedObjects.Num(), 0);
  EXPECT_NE(LoadClassByPath(WideText(u"/Data/ui/HandedActorKind.HandedActorKind"), nullptr), nullptr);
  EXPECT_NE(media->ListClass, nullptr);
  EXPECT_EQ(list->ListEntries.Num(), 1) << "the class became a list";
  EXPECT_EQ(manager->TimedOverlay.Get(), nullptr);

  ClassRecord* screenClass = LoadClassByPath(WideText(u"/Data/ui/HandedScreenKind.HandedScreenKind"), nullptr);
  ASSERT_NE(screenClass, nullptr);
  // The current screen is of the parent class, which is not enough. The media widget still
  // remembers the class in OverlayClass but opens nothing until the screen is of the loaded class
  // itself.
  manager->SetRootMenuActiveScreen(Make<FlagHandlerWidget>());
  media->AssetPaths.Add(WideText(u"/Data/ui/HandedScreenKind"));
  media->LoadAssets();
  EXPECT_EQ(media->OverlayClass, screenClass);
  EXPECT_EQ(manager->TimedOverlay.Get(), nullptr) << "the current screen is not of the class";
  manager->SetRootMenuActiveScreen(CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(screenClass)));
  media->AssetPaths.Add(WideText(u"/Data/ui/HandedScreenKind"));
  media->LoadAssets();
  EXPECT_NE(manager->TimedOverlay.Get(), nullptr) << "opened through the timed overlay";
  manager->RootMenu = nullptr;
  SetDataDirectory(previous);
}

TEST_F(FrameWidgetKindsTest, SetUpKindsCollectCacheAndLayOutAsTheirSetUpSays) {
  auto* collector = Make<DeactivatingCollector>();
  AddChild<TextWidget>(collector, "FirstText");
  auto* lastText = AddChild<TextWidget>(collector, "SecondText");
  auto* image = AddChild<ImageLeafWidget>(collector, "Picture");
  auto* quiet = AddChild<FlagHandlerWidget>(collector, DeactivatingCollector::kQuietChildName);
  GetProcessScriptEventLog().Clear();
  collector->OnTreeInitialized();
  // Both texts match the first reference and each match overwrites the one before, so the order of
  // the children decides the result.
  EXPECT_EQ(collector->FirstReference.Get(), lastText) << "the last one visited";
  EXPECT_EQ(collector->SecondReference.Get(), image);
  EXPECT_EQ(quiet->StartPending, 0);
  EXPECT_EQ(Count("ActiveScreenChangedEvent", collector), 1);

  auto* caching = Make<ActiveScreenCachingWidget>();
  auto* active = Make<FlagHandlerWidget>();
  manager->SetRootMenuActiveScreen(active);
  caching->OnTreeInitialized();
  EXPECT_EQ(caching->CachedActiveScreen.Get(), nullptr) << "no root menu";
  manager->RootMenu = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  // The active screen is set again because the call made before the root menu existed had no menu
  // to keep it in.
  manager->SetRootMenuActiveScreen(active);
  caching->OnTreeInitialized();
  EXPECT_EQ(caching->CachedActiveScreen.Get(), active);
  manager->RootMenu = nullptr;

  auto* shrinking = Make<ShrinkingWidget>();
  shrinking->BaseInitialize();
  EXPECT_EQ(shrinking->FitHeight + shrinking->FitWidth, 2);
  auto* top = Make<ShownOnTopWidget>();
  top->BaseInitialize();
  EXPECT_EQ(top->AddToScreenFlag, 1);
  EXPECT_EQ(top->ZOrder, 2);

  auto* layout = Make<EntryLayoutWidget>();
  layout->Entries.SetNum(3);
  // Kind 2 stacks the entries from Start downward, one Step apart, so entry 2 lies at 10 plus two
  // steps.
  layout->Start = 10.0f;
  GetProcessScriptEventLog().Clear();
  layout->LayOutEntries(2);
  EXPECT_EQ(layout->Entries[2].Position, (WidgetVector2{0, 10 + 2 * layout->Step}));
  EXPECT_EQ(layout->Entries[1].Flags, 2u);
  EXPECT_EQ(Count("LaidOutEvent", layout), 1);
  // An unknown kind must leave the previous layout alone; the flags from kind 2 are still there.
  // Kind 0, tried next, is a real layout and puts position and size back to 0.
  layout->LayOutEntries(7);
  EXPECT_EQ(layout->Entries[1].Flags, 2u) << "another kind does nothing";
  layout->LayOutEntries(0);
  EXPECT_EQ(layout->Entries[2].Position, (WidgetVector2{0, 0}));
  EXPECT_EQ(layout->Entries[2].Size, (WidgetVector2{0, 0}));

  auto* getter = Make<VectorComponentWidget>();
  EXPECT_EQ(getter->GetComponent(1), 0.0f) << "nothing bound";
  getter->BoundObject = WeakObjectRef(test.SpawnAt<SimpleRootActor>(Vector3(1, 2, 3)));
  // Axes 0, 1 and 2 read X, Y and Z of the actor's place. Axis 5 is out of range and falls back to
  // X, giving 1, unlike the unbound case above, which gives 0.
  for (const auto& [axis, value] : {std::pair{0, 1.0f}, std::pair{1, 2.0f}, std::pair{2, 3.0f}, std::pair{5, 1.0f}})
    EXPECT_EQ(getter->GetComponent(axis), value) << axis;
}

// The host fills slots 1 to 3 around the selector's index (wrapped or clamped), shows collected
// entries only, and a step brings the next entry into the slot beyond.
TEST_F(FrameWidgetKindsTest, TheCategoryCarouselHostFillsItsSlotsAroundTheSelectorAndSlidesOnAStep) {
  CompletionStats* stats = GetHubCompletionStats(hub);
  ASSERT_NE(stats, nullptr);
  // The reference leads to the hub's own array, so emptying and filling it here changes what the
  // carousel host reads for category 2.
  DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(2);
  entries.Empty();
  for (int32_t i = 0; i < 4; ++i) {
    CompletionEntry entry;
    // The numbers 0 to 3 tell the entries apart in the labels checked below, and just the last
    // entry is locked. Entry 0 also has a count of 0, which brings out the text for nothing
    // collected.
    entry.Number = i;
    entry.Locked = i == 3 ? 1 : 0;
    entries.Add(entry);
  }
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/GalleryCarouselHost.GalleryCarouselHost"), nullptr);
  ASSERT_NE(cls, nullptr);
  auto* host = CastObject<CategoryCarouselHost>(manager->MakeWidgetInOwnersWorld(cls));
  ASSERT_NE(host, nullptr);
  CarouselWidget* carousel = host->GetCarousel();
  ASSERT_NE(carousel, nullptr);
  ASSERT_EQ(carousel->Entries.Num(), 5);
  auto* selector = Make<OptionSelector>();
  DynamicArray<DisplayText> options;
  // One option for each of the four entries, so the selector's index can be used directly as an
  // entry index.
  for (const char16_t* o : {u"A", u"B", u"C", u"D"}) options.Add(DisplayText(WideText(o)));
  selector->SetOptions(options, 0, false, 20);
  auto label = [&](uint8_t key) { return carousel->FindEntryByKey(key)->OwnText.GetText().ToUtf8(); };
  // With the selector at 0, slots 1, 2 and 3 take entries 3, 0 and 1. Entry 3 is locked: its slot
  // gets its text but stays collapsed.
  host->SetUp(2, selector);
  EXPECT_EQ(label(1), "#: 3 in your set.") << "wrapped to the last entry";
  EXPECT_EQ(carousel->FindEntryByKey(1)->GetVisibility(), WidgetVisibility_Collapsed) << "still locked";
  EXPECT_EQ(label(2), "Nothing collected yet") << "a count of 0";
  EXPECT_EQ(label(3), "#: 1 in your set.");
  EXPECT_EQ(carousel->FindEntryByKey(3)->GetVisibility(), WidgetVisibility_Shown);
  EXPECT_EQ(selector->DisplayMode, 1);
  host->SetUp(2, selector);
  EXPECT_EQ(selector->SteppedHandlers.Num(), 1) << "the earlier binding is replaced";

  ValueDisplayWidget* beyond = carousel->FindEntryByKey(4);
  // The step takes the index from 0 to 1. Slots 1 to 3 already cover entries 3, 0 and 1, so the
  // entry needed next on the right is 2, and it goes into key 4 before it slides in.
  selector->StepNext();
  EXPECT_EQ(host->StoredIndex, 1);
  EXPECT_EQ(beyond->OwnText.GetText().ToUtf8(), "#: 2 in your set.") << "the entry after the new index";

  // Without wrapping, the neighbour before index 0 is held at 0, so slot 1 repeats entry 0 instead
  // of showing entry 3.
  selector->Wrap = false;
  selector->SetIndex(0, false);
  host->SetUp(2, selector);
  EXPECT_EQ(label(1), "Nothing collected yet") << "clamped to the first entry";
  EXPECT_EQ(CategoryCarouselHost::NeighbourIndex(0, -1, 0, true), -1) << "no entries";
}

TEST_F(FrameWidgetKindsTest, AutoScrollMovesTowardTheEndUnlessThePlayerScrollsAndTheAlternativeFollowsTheInputMode) {
  auto* box = CreateObject<ScrollContainer>(nullptr, NameValue("ScrollForTest"));
  auto* tall = CreateObject<ImageLeafWidget>(box, NameValue("Tall"));
  tall->SetImageSize({10, 300});
  box->AddChild(tall);
  // Content 300 high in a view 100 high leaves something to scroll. The box belongs to no screen,
  // so it is measured and arranged by hand; before that there is no end offset to read.
  box->Measure();
  box->Arrange(WidgetGeometry::Make({0, 0}, {10, 100}, 1));
  ASSERT_GT(box->GetScrollOffsetOfEnd(), 0.0f);
  struct Case {
    float start, manual, speed, dt, expected;
  };
  const float end = box->GetScrollOffsetOfEnd();
  // The first case moves 20 times 0.5, which is 10. In the second the player's scrolling holds the
  // offset at 10. The third would pass the end by 19 and the fourth would reach -15, so they are
  // held at the end and at 0.
  for (const Case& c : {Case{0, 0, 20, 0.5f, 10}, Case{10, 1, 20, 0.5f, 10}, Case{end - 1, 0, 20, 1, end},
                        Case{5, 0, -20, 1, 0}})
  {
    box->SetScrollOffset(c.start);
    RunAutoScrollStep(box, c.manual, c.speed, c.dt);
    EXPECT_FLOAT_EQ(box->ScrollOffset, c.expected) << c.start << " " << c.manual << " " << c.speed;
  }
  // A missing scroll box has to be accepted quietly; the test passes by getting beyond this call.
  RunAutoScrollStep(nullptr, 0, 20, 1);
  Destroy(box);

  auto* scrolling = Make<ScrollingTextBox>();
  auto* text = AddChild<TextWidget>(scrolling, ScrollingTextBox::kTextName);
  scrolling->SetRenderOpacity(0.0f);
  // The text is only stored here. The next frame moves it to the text child, clears the pending
  // flag and starts the fade from 0.
  scrolling->SetPendingText(DisplayText(WideText(u"Credits")));
  scrolling->Tick(WidgetGeometry(), 0.25f);
  EXPECT_EQ(text->GetText().GetText().ToUtf8(), "Credits");
  EXPECT_EQ(scrolling->TextPending, 0);
  EXPECT_FLOAT_EQ(scrolling->GetRenderOpacity(), 0.25f * ScrollingTextBox::kFadeRate);

  auto* alternating = Make<AlternatingDisplay>();
  Widget* primary = AddChild<ImageLeafWidget>(alternating, AlternatingDisplay::kShownName);
  Widget* other = AddChild<ImageLeafWidget>(alternating, AlternatingDisplay::kOtherName);
  // The hub's input flag alone decides which of the two shows, and it is read again on each frame,
  // so switching devices swaps them without a new set-up.
  hub->InputDeviceFlag = false;
  alternating->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(primary->GetVisibility(), WidgetVisibility_Visible);
  EXPECT_EQ(other->GetVisibility(), WidgetVisibility_Collapsed);
  hub->InputDeviceFlag = true;
  alternating->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(primary->GetVisibility(), WidgetVisibility_Collapsed);
  EXPECT_EQ(other->GetVisibility(), WidgetVisibility_Visible);
  hub->InputDeviceFlag = false;
}

TEST_F(FrameWidgetKindsTest, PopupRowsAreKeptOnlyOfTheRowClassAndABackStepDropsTheOverlaysTopTexts) {
  auto* host = Make<PopupRowHost>();
  auto* panel = AddChild<StackPanel>(host, PopupRowHost::kPanelName);
  Widget* placeholder = AddChild<ImageLeafWidget>(host, PopupRowHost::kPlaceholderName);
  Widget* marker = AddChild<ImageLeafWidget>(host, PopupRowHost::kMarkerName);
  // The class is checked before anything is touched, so a refused class leaves the panel empty and
  // the placeholder in place.
  EXPECT_EQ(host->MakePopupRow(FlagHandlerWidget::StaticClass()), nullptr) << "not a row";
  EXPECT_EQ(panel->GetChildCount(), 0);
  EXPECT_NE(placeholder->GetParentWidget(), nullptr) << "nothing changed";
  // A proper row does four things together: it joins the panel, is centred in its slot, removes
  // the placeholder from its parent and moves the marker to its fixed place.
  GameWidgetBase* row = host->MakePopupRow(PopupTextRow::StaticClass());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(panel->GetChildCount(), 1);
  EXPECT_EQ(row->GetSlot()->HorizontalAlignment, WidgetAlignment_Centre);
  EXPECT_EQ(placeholder->GetParentWidget(), nullptr);
  EXPECT_EQ(CastObject<FreePlacementSlot>(marker->GetSlot())->GetPosition(), PopupRowHost::kMarkerPlace);

  PlayerScreenOverlay* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  overlay->TimedTextEntries.Empty();
  for (int i = 0; i < 4; ++i) overlay->TimedTextEntries.Add(TimedTextEntry{});
  // The first text is given its own scale so that it can be recognised later. The top texts are
  // those at the end of the array, so this one must be the survivor when three are dropped.
  overlay->TimedTextEntries[0].Scale = 7.0f;
  auto* parent = Make<FlagHandlerWidget>();
  auto* screen = Make<BackStepScreen>();
  screen->ParentWidget = parent;
  screen->Style = static_cast<uint8_t>(BackStepStyle::PopOverlayThenParentBack);
  GetProcessScriptEventLog().Clear();
  // The step has two separate parts: the parent's back event fires even without PopOverlay, while
  // dropping the texts depends on that flag.
  screen->BackStep();
  EXPECT_EQ(overlay->TimedTextEntries.Num(), 4) << "without its flag the texts stay";
  EXPECT_EQ(Count("FireBackEvent", parent), 1);
  screen->PopOverlay = 1;
  screen->BackStep();
  ASSERT_EQ(overlay->TimedTextEntries.Num(), 1);
  EXPECT_EQ(overlay->TimedTextEntries[0].Scale, 7.0f) << "the top three went";
  // One text is left, fewer than the three a step would take, so the number removed has to be
  // limited to what is there.
  screen->BackStep();
  EXPECT_EQ(overlay->TimedTextEntries.Num(), 0) << "fewer than three: all";
}

TEST_F(FrameWidgetKindsTest, TheTwoChoiceRowFillsItsFirstRowsSelectorAndListensToIt) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/GalleryTwoChoiceRow.GalleryTwoChoiceRow"), nullptr);
  ASSERT_NE(cls, nullptr);
  auto* widget = CastObject<TwoChoiceRowWidget>(manager->MakeWidgetInOwnersWorld(cls));
  ASSERT_NE(widget, nullptr);
  widget->OnTreeInitialized();
  OptionRow* first = widget->FindOptionRowChild();
  ASSERT_NE(first, nullptr);
  OptionSelector* selector = first->Selector.Get();
  ASSERT_NE(selector, nullptr);
  ASSERT_EQ(selector->GetOptionCount(), 2);
  EXPECT_EQ(selector->GetOptionText(0).GetText().Length(), 19);
  EXPECT_EQ(selector->GetOptionText(1).GetText().Length(), 21);
  EXPECT_EQ(selector->GetIndex(), 0);
  EXPECT_EQ(selector->DisplayMode, 1);
  // The count is taken after the first set-up and compared afterwards, so listeners that belong to
  // the selector or its row do not matter; what counts is that a second set-up adds none.
  const int32_t bindings = selector->IndexChangedHandlers.Num();
  widget->OnTreeInitialized();
  EXPECT_EQ(selector->IndexChangedHandlers.Num(), bindings) << "bound once, however often set up";
  EXPECT_EQ(widget->FindSecondOptionRowChild()->LabelText.GetText().View(), TwoChoiceRowWidget::kSecondLabel);
  EXPECT_NE(widget->ValueChildren[0].Get(), nullptr);
  EXPECT_EQ(widget->ValueChildren[1].Get(), nullptr) << "absent";
  GetProcessScriptEventLog().Clear();
  // Stepping from 0 to 1 raises the selector's index change, and the row turns it into its own
  // ChoiceEvent through the binding made in the set-up.
  selector->StepNext();
  EXPECT_EQ(Count("ChoiceEvent", widget), 1);
}

TEST_F(FrameWidgetKindsTest, TheSlideStepMovesPlacesAndSizesByItsShareAndTellsTheTargetOnArrival) {
  auto* slide = Make<SlideStepWidget>();
  Widget* a = AddChild<ImageLeafWidget>(slide, "SlideA");
  auto* slot = CastObject<FreePlacementSlot>(a->GetSlot());
  ASSERT_NE(slot, nullptr);
  slot->SetPosition({0, 0});
  slot->SetSize({10, 10});
  slide->Entries.Add(SlideEntry{slot, {100, 0}, {20, 30}});
  auto* target = Make<SlideStepWidget>();  // its class hears the arrival event
  slide->TargetObject = WeakObjectRef(target);
  slide->Rate = 2.0f;
  GetProcessScriptEventLog().Clear();
  // The share is 0.25 times the rate of 2, so 0.5. The place goes from 0 to 50 of 100 and the size
  // from 10 by 10 to 15 by 20, halfway to 20 by 30.
  slide->SlideStep(0.25f);  // half the way
  EXPECT_EQ(slot->GetPosition(), (WidgetVector2{50, 0}));
  EXPECT_EQ(slot->GetSize(), (WidgetVector2{15, 20}));
  EXPECT_EQ(Count("SlideArrivedEvent", target), 0);
  // The share would be 20, but it is held at 1, so the slot lands on its target instead of
  // shooting past it. Reaching the full share is also what tells the target object.
  slide->SlideStep(10.0f);  // at most all of it
  EXPECT_EQ(slot->GetPosition(), (WidgetVector2{100, 0}));
  EXPECT_EQ(Count("SlideArrivedEvent", target), 1);
}

TEST_F(FrameWidgetKindsTest, KeysFillTheMetersAndTheThirdListActsOnlyWithBothMetersFull) {
  auto* meters = Make<KeyMeterWidget>();
  auto* character = test.SpawnAt<GameCharacter>(Vector3(0, 0, 100));
  auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
  // The animation logic is named by the mesh asset and made when the mesh is set, so the asset
  // must carry the class name before SetMesh is called.
  asset->animationLogicClass = NameValue("CharacterAnimationLogic");
  character->GetMesh()->SetMesh(asset);
  CharacterAnimationLogic* logic = GetAnimationLogic(character);
  ASSERT_NE(logic, nullptr);
  meters->BoundCharacter = WeakObjectRef(character);
  meters->Rate = 0.5f;
  // The key goes straight to the widget's handler, so no focus or input routing is needed for it
  // to arrive.
  auto press = [&](const char* key) {
    WidgetKeyEvent event;
    event.Key = NameValue(key);
    meters->BaseKeyHandlerA(WidgetGeometry(), event);
  };
  press(KeyMeterWidget::kKeysC[0]);
  EXPECT_EQ(logic->Mode, 0) << "the meters are empty";
  // Each press adds the rate of 0.5, so two presses fill the meter and the third shows that it
  // stops at 1. Meter B is untouched by the keys of list A.
  for (int i = 0; i < 3; ++i) press(KeyMeterWidget::kKeysA[0]);
  EXPECT_EQ(meters->MeterA, 1.0f) << "at most 1";
  EXPECT_EQ(meters->MeterB, 0.0f);
  press(KeyMeterWidget::kKeysC[1]);
  EXPECT_EQ(logic->Mode, 0) << "meter B is not full";
  // Two different keys of the second list add to the same meter and fill it together. Filling both
  // meters sets no mode yet; that still takes a key of the third list.
  press(KeyMeterWidget::kKeysB[1]);
  press(KeyMeterWidget::kKeysB[0]);
  press("SomeOtherKey");
  EXPECT_EQ(logic->Mode, 0);
  press(KeyMeterWidget::kKeysC[0]);
  EXPECT_EQ(logic->Mode, KeyMeterWidget::kActionMode);
}

}  // namespace

namespace {

// A second suite that adds nothing of its own; it inherits the helpers and the manager set-up of
// the suite above.
class StepWidgetKindsTest : public FrameWidgetKindsTest {};

TEST_F(StepWidgetKindsTest, TheTextTextureDisplayDrawsItsLinesOnceThenHoldsFadesAndLeaves) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/GalleryTextTexture.GalleryTextTexture"), nullptr);
  ASSERT_NE(cls, nullptr);
  auto* display = CastObject<TextTextureDisplay>(manager->MakeWidgetInOwnersWorld(cls));
  ASSERT_NE(display, nullptr);
  // The display is put into a panel so that its leaving at the end can be seen through
  // GetParentPanel.
  auto* parent = CreateObject<CanvasPanel>(display->GetOwner(), NameValue("Holder"));
  parent->AddChild(display);
  // The bar separates the lines, so this text gives two, and the second is the wider one.
  display->Text = DisplayText(WideText(u"Short|A longer line"));
  display->HoldSeconds = 1.0f;
  display->SettledFlag = 1;
  const WidgetGeometry geometry;
  display->Tick(geometry, 0.1f);
  DrawableRenderTarget* canvas = display->Canvas.Get();
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(display->Lines.Num(), 2);
  EXPECT_GT(display->Lines[1].Size.X, display->Lines[0].Size.X);
  // The canvas has to hold whole texels, so the widest line is rounded up for the width, and the
  // line heights are added before being rounded up once for the height.
  EXPECT_EQ(canvas->Width, static_cast<int32_t>(std::ceil(display->Lines[1].Size.X))) << "as wide as the widest line";
  EXPECT_EQ(canvas->Height, static_cast<int32_t>(std::ceil(display->Lines[0].Size.Y + display->Lines[1].Size.Y)));
  auto* image = CastObject<ImageWidget>(display->FindChildByName(NameValue(TextTextureDisplay::kImageName)));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Material->GetNamedTexture(NameValue(TextTextureDisplay::kCanvasParameter)), canvas);
  // Counting texels with some alpha proves that text was drawn without depending on the exact
  // shape of the letters.
  int32_t drawn = 0;
  for (int32_t y = 0; y < canvas->Height; ++y)
    for (int32_t x = 0; x < canvas->Width; ++x) drawn += canvas->ReadTexel(x, y).A > 0 ? 1 : 0;
  EXPECT_GT(drawn, 0) << "the lines are on the canvas";

  display->Tick(geometry, 0.1f);
  EXPECT_EQ(display->Canvas.Get(), canvas) << "made once";
  // Together with the two frames above this makes 1.0 second, just the holding time, so the
  // opacity is still full. The next 1.6 seconds are enough for the fade and the removal from the
  // panel.
  for (int i = 0; i < 8; ++i) display->Tick(geometry, 0.1f);
  EXPECT_EQ(display->GetRenderOpacity(), 1.0f) << "still holding";
  for (int i = 0; i < 16; ++i) display->Tick(geometry, 0.1f);
  EXPECT_EQ(display->GetParentPanel(), nullptr) << "faded out and gone";

  auto* shortText = CastObject<TextTextureDisplay>(manager->MakeWidgetInOwnersWorld(cls));
  // A text of a single character is too short to be drawn: the display stops on its first frame
  // and makes no canvas.
  shortText->Text = DisplayText(WideText(u"A"));
  shortText->SettledFlag = 1;
  shortText->Tick(geometry, 0.1f);
  EXPECT_EQ(shortText->Canvas.Get(), nullptr);
  EXPECT_EQ(shortText->Stopped, 1);
}

TEST_F(StepWidgetKindsTest, ButtonsReachTheirHostAndTheCarouselHostTakesOverTheCarouselsButtons) {
  ClassRecord* hostClass = LoadClassByPath(WideText(u"/Data/ui/GalleryButtonHost.GalleryButtonHost"), nullptr);
  auto* host = CastObject<ButtonHostWidget>(manager->MakeWidgetInOwnersWorld(hostClass));
  ASSERT_NE(host, nullptr);
  ButtonWidget* button = host->GetButton();
  ASSERT_NE(button, nullptr);
  // Set up once more by hand; the button must still have a single binding, or one press would
  // reach the host twice.
  host->OnTreeInitialized();
  EXPECT_EQ(button->ClickedList.bindings.Num(), 1) << "bound once";
  WidgetGeometry geometry;
  // The button covers x from 100 to 140 and the press lands at 130, so the value is 30 divided by
  // 40, which is 0.75.
  geometry.Position = {100, 0};
  geometry.Size = {40, 40};
  WidgetPointerEvent press;
  press.ScreenPosition = {130, 10};
  EXPECT_TRUE(button->BasePressHandler(geometry, press).Handled);
  EXPECT_EQ(Count("ClickedEvent", host), 1);
  ASSERT_EQ(Count("ValueEvent", host), 1);
  float value = 0;
  // The log keeps an event's parameters as plain bytes, so the float is copied out instead of
  // being read through a cast pointer.
  for (const ScriptEventRecord& e : GetProcessScriptEventLog().Entries())
    if (e.eventName == NameValue("ValueEvent")) std::memcpy(&value, e.parameters.data(), sizeof value);
  EXPECT_FLOAT_EQ(value, 0.75f) << "three quarters across";

  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/GalleryCarouselHost.GalleryCarouselHost"), nullptr);
  auto* carouselHost = CastObject<CategoryCarouselHost>(manager->MakeWidgetInOwnersWorld(cls));
  ASSERT_NE(carouselHost, nullptr);
  CarouselWidget* carousel = carouselHost->GetCarousel();
  ASSERT_NE(carousel, nullptr);
  ASSERT_NE(carousel->GetButton(true), nullptr);
  auto* selector = Make<OptionSelector>();
  DynamicArray<DisplayText> options;
  for (const char16_t* o : {u"A", u"B", u"C"}) options.Add(DisplayText(WideText(o)));
  selector->SetOptions(options, 0, true, 20);
  // The set-up takes the carousel's own click bindings off before adding the host's. With both in
  // place a click would move the carousel and step the selector as well.
  carouselHost->SetUp(0, selector);
  ASSERT_EQ(carousel->GetButton(true)->ClickedList.bindings.Num(), 1) << "the carousel's own binding is replaced";
  carousel->GetButton(true)->Click(0.5f);
  EXPECT_EQ(selector->GetIndex(), 1) << "the next button steps the selector";
  carousel->GetButton(false)->Click(0.5f);
  // From index 1 the first click leads to 0 and this one wraps to 2, the last of the three
  // options.
  carousel->GetButton(false)->Click(0.5f);
  EXPECT_EQ(selector->GetIndex(), 2) << "the previous button steps back, wrapping";
  EXPECT_NE(carousel->FindEntryByKey(2)->GetImageChild(), nullptr) << "a slot has its entry's image";
}

TEST_F(StepWidgetKindsTest, KeyAxisOpenAndCloseStepsActOnlyWhenTheirConditionsHold) {
  // The opening panel: status text, both panels shown, the second fading, the pending step run once.
  auto* opening = Make<OpeningPanelWidget>();
  auto* status = AddChild<TextWidget>(opening, OpeningPanelWidget::kStatusName);
  auto* panelA = AddChild<ImageLeafWidget>(opening, OpeningPanelWidget::kPanelNames[0]);
  auto* panelB = AddChild<ImageLeafWidget>(opening, OpeningPanelWidget::kPanelNames[1]);
  panelA->SetVisibility(WidgetVisibility_Collapsed);
  panelB->SetVisibility(WidgetVisibility_Collapsed);
  int32_t ran = 0;
  // The callable holds a reference to the local counter, so it must have run and been dropped
  // before the test ends.
  manager->PendingCallable = [&ran] { ++ran; };
  opening->OpenPending = 1;
  opening->OpenStep();
  EXPECT_EQ(status->GetText().GetText().ToUtf8(), "Opening.");
  EXPECT_EQ(panelA->GetVisibility(), WidgetVisibility_Visible);
  EXPECT_EQ(panelB->GetVisibility(), WidgetVisibility_Visible);
  // The second call repeats the refresh event but not the pending callable, which was used up by
  // the first.
  opening->OpenStep();
  EXPECT_EQ(ran, 1) << "the pending step runs once";
  EXPECT_EQ(Count("OpenRefreshEvent", opening), 2);

  // The axis handlers: nothing for 0 or outside the input mode; else the drawing grows on its axis.
  auto* resize = Make<AxisResizeWidget>();
  auto* drawing = AddChild<ImageLeafWidget>(resize, AxisResizeWidget::kDrawingName);
  auto* slot = CastObject<FreePlacementSlot>(drawing->GetSlot());
  ASSERT_NE(slot, nullptr);
  slot->SetSize({50, 20});
  hub->InputDeviceFlag = false;
  // A false result tells the caller that the axis was not handled. The input mode and the value
  // are refused separately: first the mode is wrong with a good value, then the value is 0 in the
  // right mode.
  EXPECT_FALSE(resize->HandleAxis(2.0f));
  hub->InputDeviceFlag = true;
  EXPECT_FALSE(resize->HandleAxis(0.0f));
  EXPECT_TRUE(resize->HandleAxis(2.0f));
  EXPECT_EQ(slot->GetSize().X, 50 + 2 * AxisResizeWidget::kFactor);
  resize->Axis = 1;
  // The height of 20 would end far below 0, so it stops at 0. The input still counts as handled.
  EXPECT_TRUE(resize->HandleAxis(-100.0f));
  EXPECT_EQ(slot->GetSize().Y, 0.0f) << "never below 0";
  auto* refresh = Make<AxisRefreshWidget>();
  auto* canvas = CreateObject<DrawableRenderTarget>(refresh);
  refresh->BoundResource = canvas;
  EXPECT_TRUE(refresh->HandleAxis(0.5f));
  EXPECT_EQ(refresh->LastValue, 0.5f);
  EXPECT_EQ(canvas->GetUpdateCount(), 1u);

  // The key-stepping widget waits for a pending step and forwards it to its linked widget.
  auto* stepping = Make<KeySteppingWidget>();
  auto* linked = Make<GameWidgetBase>();
  stepping->LinkedWidget = linked;
  stepping->StepPending = 1;
  // A pending step is not enough by itself: without a held key the frame leaves it pending for a
  // later one.
  stepping->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(stepping->StepPending, 1) << "no key held";
  // The forwarding is called directly, since no key is held in the test. The last argument picks
  // the positive or the negative event, and the second names the widget that receives it.
  ForwardPrimaryStep(stepping, linked, true);
  ForwardPrimaryStep(stepping, nullptr, false);
  EXPECT_EQ(Count("FirePrimaryPositiveEvent", linked), 1);
  EXPECT_EQ(Count("FirePrimaryNegativeEvent", stepping), 1) << "without a link the forwarding widget takes it";

  // Closing: a delay waits for its timer; at 0 it leaves and sets the hub's flag.
  auto* closing = Make<ClosingWidget>();
  auto* holder = CreateObject<CanvasPanel>(closing->GetOwner(), NameValue("ClosingHolder"));
  holder->AddChild(closing);
  // The flag is cleared first, so a 1 at the end can only come from the closing step.
  hub->StateFlag = 0;
  closing->CloseAfter(5.0f);
  EXPECT_NE(closing->GetParentPanel(), nullptr) << "waiting";
  // Asking again while the timer runs changes nothing. A delay of 0, asked for next, does not wait
  // for that timer and closes at once.
  closing->CloseAfter(5.0f);
  EXPECT_NE(closing->GetParentPanel(), nullptr) << "the running timer is not restarted nor skipped";
  closing->CloseAfter(0.0f);
  EXPECT_EQ(closing->GetParentPanel(), nullptr);
  EXPECT_EQ(hub->StateFlag, 1);
}

TEST_F(StepWidgetKindsTest, HubListMenusShowTheActiveEntrysObjectAndClosingRemovesAllButTheControlledCharacter) {
  Actor* first = test.SpawnAt<SimpleRootActor>(Vector3(0, 0, 0));
  Actor* second = test.SpawnAt<SimpleRootActor>(Vector3(10, 0, 0));
  auto* character = test.SpawnAt<Character>(Vector3(20, 0, 0));
  control->Possess(character);
  hub->MenuObjects.Empty();
  // The character stands between the two other actors, so the closing step must pass over it and
  // still reach the one behind. The cast gives the braced list a single element type.
  for (Actor* actor : {first, static_cast<Actor*>(character), second}) hub->MenuObjects.Add(actor);
  auto* menu = Make<WorldMenu>();
  ASSERT_NE(menu, nullptr);
  menu->NumberEntriesOnConstruct();
  ASSERT_EQ(menu->ShownObjects.Num(), 3) << "the hub's list is copied";
  // A null entry means that no object is selected, so the listed objects are hidden, not
  // destroyed; they stay usable until the menu closes.
  menu->OnShownEntryChanged(menu, nullptr);
  EXPECT_TRUE(first->IsHidden()) << "no entry: nothing shows";
  // Closing destroys the listed objects apart from the one the player controls and then empties
  // the hub's list. The character leaves the list too but stays in the world, or the player would
  // be left without a body.
  menu->HideAndPrompt();
  EXPECT_FALSE(IsObjectUsable(first));
  EXPECT_FALSE(IsObjectUsable(second));
  EXPECT_TRUE(IsObjectUsable(character)) << "the controlled character stays";
  EXPECT_EQ(hub->MenuObjects.Num(), 0);
}

}  // namespace
