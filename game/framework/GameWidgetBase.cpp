/*
 * Takes a widget from tree set-up through show and hide, and does the position and text sums that
 * menus need. BaseInitialize caches the screen manager and hands the tree to AdoptTreeWidget,
 * which fills the text list RunShrinkToFitStep works on. Show drops the alpha to 0 and sets flags;
 * Tick turns those flags into the start, geometry and shown events in stages, and drives the fade
 * and the font shrinking. ShownPending, GeometryReported and StoredOpacity are shared by these
 * steps, so their order matters.
 */
#include "game/framework/GameWidgetBase.h"

#include <string>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/FrameworkTexts.h"
#include "game/framework/MessageMenu.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/WidgetGeometry.h"

// A cached reference that no longer yields a manager counts as no cache: the lookup runs again and
// replaces it.
ScreenManager* GameWidgetBase::GetScreenManager() {
  ScreenManager* manager = AsScreenManager(Manager.Get());
  if (!manager) {
    manager = ::GetScreenManager(this);
    Manager.Set(ScreenManagerObject(manager));
  }
  return manager;
}

FontAsset* GameWidgetBase::GetOwnerFont() {
  // Only the cached manager is asked: with none there is no owner font.
  return CastObject<FontAsset>(GetScreenManagerOwnerFont(AsScreenManager(Manager.Get())));
}

namespace {
// The manager of the hub that registered last, when none is cached yet.
void CacheManagerFromRegisteredHub(WeakObjectRef& manager) {
  // A manager already held is kept, so the second call from BaseInitialize changes nothing if the
  // first succeeded. Otherwise the stale reference is dropped first, and without a registered hub
  // the cache stays empty.
  if (AsScreenManager(manager.Get())) return;
  manager.Reset();
  if (WorldHub* hub = GetRegisteredWorldHub()) manager.Set(ScreenManagerObject(GetHubScreenManager(hub)));
}

FreePlacementSlot* FreeSlotOf(const Widget* widget) {
  return widget ? CastObject<FreePlacementSlot>(widget->GetSlot()) : nullptr;
}
}  // namespace

// The cache has to be filled before the tree is walked: AdoptTreeWidget takes the font through
// GetOwnerFont, which looks up no manager itself, so a later cache would leave the texts with
// their own fonts.
void GameWidgetBase::BaseInitialize() {
  CacheManagerFromRegisteredHub(Manager);
  UserWidget::BaseInitialize();
  // Again: the hub may have registered during the toolkit's initialise.
  CacheManagerFromRegisteredHub(Manager);
  // The tree's root is visited too (ForEachDescendant starts below the widget itself).
  ForEachDescendant([this](Widget* visited) { AdoptTreeWidget(this, visited); });
  // Runs after the walk, so a subclass finds AutoFitTexts and ChildWidgets already filled.
  OnTreeInitialized();
}

void GameWidgetBase::AdoptTreeWidget(GameWidgetBase* owner, Widget* visited) {
  if (!owner || !visited) return;
  if (auto* text = CastObject<TextWidget>(visited)) {
    // Unlike the child widgets below, texts are added without a check for duplicates, so a text
    // must be visited only once; listed twice, it could lose two font units in one shrink step.
    owner->AutoFitTexts.Add(text);
    if (owner->ApplyOwnerFont) {
      // Without a manager there is no owner font: the text keeps its own.
      if (FontAsset* font = owner->GetOwnerFont()) {
        FontRecord record = text->GetFontRecord();
        record.FontObject = font;
        text->SetFontRecord(record);
      }
    }
    text->SetText(MakeKeyedTextFromText(text->GetText()));
  }
  if (auto* child = CastObject<GameWidgetBase>(visited)) {
    bool listed = false;
    for (const WeakObjectPtr<GameWidgetBase>& entry : owner->ChildWidgets)
      if (entry == child) listed = true;
    if (!listed) owner->ChildWidgets.Add(child);
    // Set even for a child listed before, so the owner that adopted it last is its parent.
    child->ParentWidget = owner;
  }
}

bool GameWidgetBase::GetFitAvailableSize(const TextWidget* text, WidgetVector2& available) const {
  (void)text, (void)available;
  return false;
}

void GameWidgetBase::RunShrinkToFitStep() {
  // The requests are copied and then cleared, so afterwards a flag is up only if some text raised
  // it in this pass. One such text is enough to have the whole list tested again on the next
  // settled tick.
  const bool checkHeight = FitHeight != 0;
  const bool checkWidth = FitWidth != 0;
  FitHeight = FitWidth = 0;
  for (int32_t i = 0; i < AutoFitTexts.Num(); ++i) {
    TextWidget* text = AutoFitTexts[i].Get();
    if (!text) continue;
    WidgetVector2 available{kDefaultFitSize, kDefaultFitSize};
    const Panel* panel = text->GetParentPanel();
    if (const FreePlacementSlot* slot = FreeSlotOf(panel)) {
      available = slot->GetSize();
    } else if (!GetFitAvailableSize(text, available)) {
      // An override may have written to available before answering false, so the default is put
      // back.
      available = {kDefaultFitSize, kDefaultFitSize};
    }
    const WidgetVector2 measured = text->ReadPairA();
    FontRecord record = text->GetFontRecord();
    // A text already at the smallest size is left as it is and keeps no flag raised.
    const bool canShrink = record.Size > kMinimumFitFontSize;
    bool overflow = false;
    if (checkHeight) {
      // Equality counts as overflow: a text measured 40 high in a space of 40 is still shrunk.
      overflow = available.Y <= measured.Y;
      if (canShrink && overflow) FitHeight = 1;
    }
    if (checkWidth) {
      // The height result carries over, so with both checks on, a text that is too high raises
      // FitWidth as well.
      overflow = overflow || available.X <= measured.X;
      if (canShrink && overflow) FitWidth = 1;
    }
    // A text of size 8 that keeps overflowing goes to 7 and then 6 in two steps, hidden after
    // each; the third step finds 6 not above kMinimumFitFontSize, shows the text and raises no
    // flag for it.
    if (overflow && canShrink) {
      text->SetVisibility(WidgetVisibility_Hidden);
      record.Size -= 1;
      text->SetFontRecord(record);
    } else {
      text->SetVisibility(WidgetVisibility_Shown);
    }
  }
}

void GameWidgetBase::PlaceNextToWidget(GameWidgetBase* anchor, WidgetVector2 anchorFactor, WidgetVector2 ownFactor,
                                       bool useSlotSizes) {
  FreePlacementSlot* slot = FreeSlotOf(this);
  anchor = LiveWidget(anchor);
  if (!slot || !anchor) return;
  const WidgetVector2 own = useSlotSizes ? GetPlacementSize() : ReadPairA();
  const WidgetVector2 other = useSlotSizes ? anchor->GetPlacementSize() : anchor->ReadPairA();
  // With the anchor at X 100 and 200 wide, and this widget 50 wide, factors 1 and 0 give 200 + 100
  // - 0 = 300, the anchor's right edge; 0.5 and 0.5 give 100 + 100 - 25 = 175, centred on it.
  const WidgetVector2 position{anchorFactor.X * other.X + anchor->PlacedPosition.X - ownFactor.X * own.X,
                               anchorFactor.Y * other.Y + anchor->PlacedPosition.Y - ownFactor.Y * own.Y};
  slot->SetPosition(position);
  // Kept so that this widget can serve as an anchor in turn. The sum reads the anchor's
  // PlacedPosition, not its slot, so in a chain the anchor has to be placed first.
  PlacedPosition = position;
}

WidgetVector2 GameWidgetBase::GetPlacementSize() const {
  if (const FreePlacementSlot* slot = FreeSlotOf(this)) return slot->GetSize();
  const Panel* panel = GetParentPanel();
  if (!panel) return {};
  // An automatic slot's size is passed over for CachedDesiredSize, which Tick refreshes from the
  // geometry, so the answer may be a frame old.
  if (const FreePlacementSlot* panelSlot = FreeSlotOf(panel); panelSlot && !panelSlot->AutoSize) return panelSlot->GetSize();
  return CachedDesiredSize;
}

WidgetVector2 GameWidgetBase::GetScaledPosition(bool useSlot) const {
  const float s = GetFloatA();
  const FreePlacementSlot* slot = useSlot ? FreeSlotOf(this) : nullptr;
  const WidgetVector2 position = slot ? slot->GetPosition() : PlacedPosition;
  return {s * position.X, s * position.Y};
}

WidgetVector2 GameWidgetBase::GetScaledSize(bool useSlot) const {
  const float s = GetFloatA();
  const FreePlacementSlot* slot = useSlot ? FreeSlotOf(this) : nullptr;
  const WidgetVector2 size = slot ? slot->GetSize() : ReadPairA();
  return {s * size.X, s * size.Y};
}

WidgetVector2 GameWidgetBase::GetSlotPositionOrZero() const {
  const FreePlacementSlot* slot = FreeSlotOf(this);
  return slot ? slot->GetPosition() : WidgetVector2{};
}

// Any class derived from UserWidget narrows the search, not just those below GameWidgetBase.
// Matches are appended: out is not cleared, and a null context leaves it as it was.
void GameWidgetBase::CollectWidgetsOfClass(ObjectBase* context, ClassRecord* cls, DynamicArray<Widget*>& out) {
  if (!context) return;
  // The search lists user widgets; a class outside them filters nothing.
  ClassRecord* filter = cls && ClassDerivesFrom(cls, UserWidget::StaticClass()) ? cls : UserWidget::StaticClass();
  for (Widget* widget : UiApplication::Get().CollectWidgetsOfClass(context, filter))
    if (IsObjectUsable(widget)) out.Add(widget);
}

WidgetVector2 GameWidgetBase::MeasureTextBeforeMatch(const TextWidget* text, const WideText& search, float fontSize) {
  if (!text) return {};
  // Both found and before point into this copy, so it has to outlive the loop.
  const WideText copy = text->GetText().GetText();
  FontAsset* font = FontOrDefault(text->Font.Get());
  const int32_t size = static_cast<int32_t>(fontSize);
  const int32_t lineHeight = font ? font->GetLineHeightPixels(size) : 0;
  int32_t height = lineHeight;
  int32_t width = 0;
  // An empty search text is found at the start.
  const char16_t* found = search.IsEmpty() ? copy.CStr() : FindWideTextNoCase(copy.CStr(), search.CStr());
  if (!found || !font) return {0.0f, static_cast<float>(lineHeight)};
  const std::u16string_view before(copy.CStr(), static_cast<size_t>(found - copy.CStr()));
  char32_t previous = 0;
  bool hasPrevious = false;
  // Take Ab, a line feed and Cd, searched for d, with a line height of 20. A and b widen the first
  // line; the line feed resets the width and raises the height to 40; C then adds its advance and
  // its kerning against b. The result is that width and 40.
  for (const char16_t unit : before) {
    if (unit == u'\n') {
      // The next pair still kerns against the character before the line feed.
      height += lineHeight;
      width = 0;
      continue;
    }
    if (hasPrevious) width += font->GetKerning(size, previous, unit);
    const GlyphMetrics metrics = font->GetGlyphMetrics(size, unit, text->FontLookupByte);
    width += metrics.LeftBearing + metrics.RestOfAdvance;
    previous = unit;
    hasPrevious = true;
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

WidgetVector2 GameWidgetBase::MeasureText(const WideText& text, const FontRecord& font) {
  return ::MeasureText(text.View(), FontRecord{font.FontObject, font.Size, font.LookupByte});
}

void GameWidgetBase::SetAsActiveScreen(bool active) {
  // Deactivating passes null without checking that this widget was the active screen.
  SetScreenManagerRootMenuActiveScreen(GetScreenManager(), active ? this : nullptr);
  ActiveScreenChangedEvent.Raise(this, active);
}

void GameWidgetBase::ShowOnItsOwn() {
  // Added here directly because Show does so only when AddToScreenFlag is set, and that is off by
  // default.
  AddToScreen(ZOrder);
  ShowWithFade(SwitchFadeSeconds);
}

void GameWidgetBase::Show() {
  ScreenManager* manager = GetScreenManager();
  if (manager) {
    SetScreenManagerCurrentWidget(manager, this);
    // A message screen up on the screen defers the show of any other widget: it is shown again
    // once the message hides. (A message screen made but never put up does not count, and never
    // defers its own show.)
    if (MessageMenu* message = LiveWidget(GetScreenManagerMessageScreen(manager));
        message && message != this && message->ToolkitStateQuery(0))
      return;
  }
  // A show while one is pending keeps the alpha that one brings back (the shown widget's alpha
  // is 0 until then).
  if (!ShownPending) StoredOpacity = GetColour().A;
  // At alpha 0 the widget can be laid out unseen until its geometry has been reported.
  SetRenderOpacity(0.0f);
  if (!TestStateB() && AddToScreenFlag) AddToScreen(ZOrder);
  SetVisibility(WidgetVisibility_Shown);
  ShownPending = 1;
  GeometryReported = 0;
  StartPending = 1;
}

void GameWidgetBase::ShowWithFade(float fadeSeconds) {
  FadeDuration = FadeTimeLeft = fadeSeconds;
  Show();
}

void GameWidgetBase::OnShown() {
  // While fade time is left, Tick sets the alpha; restoring it here would make the widget flash up
  // in mid-fade.
  if (FadeTimeLeft <= 0.0f) SetRenderOpacity(StoredOpacity);
  ScreenManager* manager = GetScreenManager();
  // Another widget may have recorded itself since this show began, and its entry must survive.
  if (manager && GetScreenManagerCurrentWidget(manager) == this) SetScreenManagerCurrentWidget(manager, nullptr);
}

void GameWidgetBase::ShowIntInChild(const int32_t* value) {
  static const NameValue name(kNumberChildName);
  auto* text = CastObject<TextWidget>(FindChildByName(name));
  if (!value || !text) return;
  text->SetText(DisplayText(WideText::FromUtf8(std::to_string(*value))));
}

void GameWidgetBase::SetChildText(const WideText& text) {
  static const NameValue name(kLabelChildName);
  if (auto* label = CastObject<TextWidget>(FindChildByName(name))) label->SetText(MakeKeyedText(text));
}

void GameWidgetBase::HideAndPrompt() {
  // A hide can come while a show is still pending and the alpha is 0. Without this, the next Show
  // would store that 0 as the alpha to bring back, because ShownPending is cleared below.
  SetRenderOpacity(StoredOpacity);
  SetVisibility(WidgetVisibility_Collapsed);
  ShownPending = 0;
  if (!QueryOpenMenuBackEvent.Raise(this)) return;
  ScreenManager* manager = GetScreenManager();
  // The widget is already hidden by now, so without a manager or a message it just stays hidden
  // and no answer event follows.
  MessageMenu* message = manager ? ShowScreenManagerMessage(manager, WideText()) : nullptr;
  if (!message) return;
  BindWeakMember(message->FirstAnswer, this, &GameWidgetBase::RaiseFirstAnswer);
  BindWeakMember(message->SecondAnswer, this, &GameWidgetBase::RaiseSecondAnswer);
}

void GameWidgetBase::HandleScreenDeactivated() {
  // This is the native body that the describe block gives the event; it writes the log entry
  // itself, even for a hidden widget.
  GetScriptEventLog(this).Record(this, ScreenDeactivatedEvent.Name(), nullptr, 0);
  if (IsVisible()) HideAndPrompt();
}

void GameWidgetBase::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  ScreenPosition = geometry.Position;
  CachedDesiredSize = geometry.Size;
  // Tested before the geometry step below, so the two never happen in one tick. After Show, a
  // widget that has never ticked settles in tick 1, raises the start and geometry events in tick 2
  // and completes the show in tick 3; a settled one needs one tick less.
  if (ShownPending && GeometryReported) {
    ShownPending = 0;
    ShownEvent.Raise(this);
    OnShown();
  }
  if (SettledFlag) {
    if (StartPending) {
      StartPending = 0;
      StartedEvent.Raise(this);
    }
    if (!GeometryReported) {
      GeometryReported = 1;
      FirstGeometryEvent.Raise(this, geometry);
    }
    if (FadeTimeLeft > 0.0f) {
      // ShowWithFade sets both times to the same value, so time left above 0 also means the
      // divisor is not 0.
      SetRenderOpacity(1.0f - FadeTimeLeft / FadeDuration);
      FadeTimeLeft = FadeTimeLeft - deltaSeconds > 0.0f ? FadeTimeLeft - deltaSeconds : 0.0f;
    }
    if (FitHeight || FitWidth) RunShrinkToFitStep();
  }
  SettledFlag = 1;
}

GW_DESCRIBE_CLASS(GameWidgetBase, d) {
  // The reflected names are separate from the C++ ones: CachedDesiredSize is exposed as
  // CachedSize.
  d.Member("ZOrder", &GameWidgetBase::ZOrder)
      .Member("ApplyOwnerFont", &GameWidgetBase::ApplyOwnerFont)
      .Member("AddToScreenFlag", &GameWidgetBase::AddToScreenFlag)
      .Member("StoredOpacity", &GameWidgetBase::StoredOpacity)
      .Member("ParentWidget", &GameWidgetBase::ParentWidget)
      .Member("PlacedPosition", &GameWidgetBase::PlacedPosition)
      .Member("CachedSize", &GameWidgetBase::CachedDesiredSize)
      .Member("FitHeight", &GameWidgetBase::FitHeight)
      .Member("FitWidth", &GameWidgetBase::FitWidth)
      .Member("SwitchFadeSeconds", &GameWidgetBase::SwitchFadeSeconds);
  d.Function("IsStartEventPending", &GameWidgetBase::IsStartEventPending)
      .Function("SetAsActiveScreen", &GameWidgetBase::SetAsActiveScreen, {"Active"})
      .Function("RearmStartEvents", &GameWidgetBase::RearmStartEvents)
      .Function("GetPlacementSize", &GameWidgetBase::GetPlacementSize)
      .Function("GetScaledPosition", &GameWidgetBase::GetScaledPosition, {"UseSlot"})
      .Function("GetScaledSize", &GameWidgetBase::GetScaledSize, {"UseSlot"})
      .Function("GetSlotPositionOrZero", &GameWidgetBase::GetSlotPositionOrZero)
      .Function("NextCyclicIndex", &NextCyclicIndex, {"Limit"})
      .Function("PlaceNextToWidget", &GameWidgetBase::PlaceNextToWidget,
                {"Anchor", "AnchorFactor", "OwnFactor", "UseSlotSizes"});
  d.Event(GameWidgetBase::StartedEvent)
      .Event(GameWidgetBase::FirstGeometryEvent)
      .Event(GameWidgetBase::ActiveScreenChangedEvent)
      .Event(GameWidgetBase::ShownEvent)
      .Event(GameWidgetBase::FirstAnswerEvent)
      .Event(GameWidgetBase::SecondAnswerEvent)
      .Event(GameWidgetBase::QueryOpenMenuBackEvent)
      .Event(GameWidgetBase::ScreenDeactivatedEvent, &GameWidgetBase::HandleScreenDeactivated)
      .Event(GameWidgetBase::FireConfirmEvent)
      .Event(GameWidgetBase::FireBackEvent)
      .Event(GameWidgetBase::FirePrimaryNegativeEvent)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent)
      .Event(GameWidgetBase::FireSecondaryNegativeEvent)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent);
}
