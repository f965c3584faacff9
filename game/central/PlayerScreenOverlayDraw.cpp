// The overlay's draw pass: every layer the game puts over the 3D view by itself.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/base/WorldObjectWalker.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/framework/GameActorBase.h"
#include "game/library/ProgressGatedActors.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/OverviewHelper.h"
#include "game/state/OverviewImage.h"
#include "game/library/GlobalModeValue.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/render/DrawableRenderTarget.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/ScreenPointModule.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/Actor.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

// Starting at zero sends the first DrawStatusLines call straight to a rebuild instead of waiting
// out a refresh period.
float PlayerScreenOverlay::StatusRefreshTimer = 0.0f;

namespace {
using namespace OverlayDraw;

constexpr LinearColour kBlack{0, 0, 0, 1};
constexpr LinearColour kWhite{1, 1, 1, 1};
// The tint of the picture and of the map lines; the same the viewing object is reset to.
constexpr LinearColour kTint{1, 1, 1, 1};
constexpr LinearColour kMapBackground{0.05f, 0.08f, 0.1f, 0.6f};
constexpr LinearColour kPlayerMarkerColour{1, 0.85f, 0.2f, 1};
constexpr LinearColour kMapMarkerColour{1, 0.25f, 0.2f, 1};
constexpr LinearColour kOverviewImageColour{1, 1, 1, 0.9f};
// The overview canvas on screen: 128 pixels square, its centre this far from the right edge and
// this far down.
constexpr float kOverviewImageInset = 96.0f;
constexpr float kOverviewImageTop = 200.0f;
constexpr float kOverviewImageSide = 128.0f;
// Besides serving as the texture origin in the item calls, this is the top left corner of the map
// material's rectangle.
constexpr WidgetVector2 kUnitPosition{0, 0};
constexpr WidgetVector2 kUnitSize{1, 1};

// The named colour table by number (the runtime's order).
LinearColour NumberedColour(int32_t index) {
  static constexpr const char* kNames[13] = {"White", "Black", "Transparent", "Red",    "Green",  "Blue",  "Yellow",
                                             "Cyan",  "Magenta", "Orange",    "Purple", "Grey", "Silver"};
  // An index outside 0 to 12 gives White, so callers may pass a raw number. A negative "no label"
  // colour must therefore be caught before it gets here, or the label would be drawn in white.
  return DrawSurface::GetNamedColour(index >= 0 && index < 13 ? kNames[index] : "White");
}

WideText Decimal(int32_t value) { return WideText::FromUtf8(std::to_string(value)); }

// A widget of the class for the world-context object, kept only when it is a user widget.
Widget* CreateWidgetOfClassChecked(ObjectBase* worldContext, ClassRecord* cls) {
  // A null class, as from a failed lookup by name, gives null without trying to create anything.
  Widget* widget = cls ? CreateWidgetOfClass(cls, 0, worldContext, nullptr) : nullptr;
  return widget && widget->IsA<UserWidget>() ? widget : nullptr;
}

template <class T>
void RemoveFromList(DynamicArray<T>& list, int32_t index, int32_t count, bool shrink) {
  // A negative or past-the-end index, or a count of zero or less, leaves the list as it was, even
  // when shrinking was asked for.
  if (index < 0 || count <= 0 || index >= list.Num()) return;
  // The count is cut to what is left behind the index: with 5 items, index 3 and count 10, items 3
  // and 4 go.
  list.RemoveAt(index, std::min(count, list.Num() - index));
  if (!shrink) return;
  // Shrinking moves the remaining items into a list reserved for exactly that many and puts it in
  // place of the old one. References to items taken before the call are dead afterwards, including
  // those to items that stayed.
  DynamicArray<T> fitted;
  fitted.Reserve(list.Num());
  for (T& item : list) fitted.Add(std::move(item));
  list = std::move(fitted);
}
}  // namespace

void PlayerScreenOverlay::RemoveTextEntries(DynamicArray<TimedTextEntry>& list, int32_t index, int32_t count, bool shrink) {
  RemoveFromList(list, index, count, shrink);
}

void PlayerScreenOverlay::RemoveWorldLabels(DynamicArray<WorldLabel>& list, int32_t index, int32_t count, bool shrink) {
  RemoveFromList(list, index, count, shrink);
}

void PlayerScreenOverlay::DrawOverlay(DrawSurface& surface) {
  ScreenOverlayBase::DrawOverlay(surface);
  // The surface is the map view's too while the pass runs, and nobody's after it.
  currentSurface_ = &surface;
  // A destructor does the clearing, so the surface pointer is reset however the pass is left.
  // DrawMapView takes a null pointer to mean that no pass is running.
  struct Forget {
    DrawSurface*& surface;
    ~Forget() { surface = nullptr; }
  } forget{currentSurface_};
  const WidgetVector2 viewport = surface.GetViewportSize();
  World* world = GetWorld();
  // This is the world's first local control, not the owning one. The layers that read
  // GetOwningControl can thus have a different condition for drawing than the three below.
  LocalPlayerControl* control = world ? CastObject<LocalPlayerControl>(world->GetFirstLocalPlayerControl()) : nullptr;
  if (ShowStatusLines) DrawStatusLines(surface);
  if (control) {
    DrawPauseLayer(surface, control);
    DrawPicture(surface, viewport);
    DrawMapLayer(surface, control, viewport);
  }
  // These layers run without a local control as well; each checks its own switches and references.
  DrawPlayerMarker(surface);
  DrawNpcLabels(surface);
  DrawEntries(surface);
  DrawModulePoint(surface);
  DrawActorLabels(surface);
  DrawSubLevelPanel(surface);
}

// For group "North", counts 3 and 10 give " in North: 3 / 10;", while 3 and 0 give " in North:
// 3;". The leading space and the closing semicolon let several pieces be appended to each other
// without further separators.
WideText PlayerScreenOverlay::MakeStatusPiece(const WideText& groupName, int32_t first, int32_t second) {
  WideText piece(kPieceStart);
  piece += groupName.View();
  piece += kPieceCount;
  piece += Decimal(first).View();
  if (second > 0) {
    piece += kPieceOf;
    piece += Decimal(second).View();
  }
  piece += kPieceEnd;
  return piece;
}

// Builds the lines from nothing: first the catalogue's records of four groups, merged by label,
// then two counts from the save data. Either source may be missing, and the other still gives its
// lines.
void PlayerScreenOverlay::RebuildStatusLines() {
  StatusLines.Empty();
  for (int32_t i = 0; i < 4; ++i) {
    ProgressCatalog* catalogue = GetProgressCatalog();
    if (!catalogue) continue;
    const NameValue name = catalogue->NameAtIndex(i);
    DynamicArray<StatusLine> records;
    catalogue->BuildStatusText(records, name);
    const WideText nameText = name.ToText();
    for (const StatusLine& record : records) {
      const WideText piece = MakeStatusPiece(nameText, record.Current, record.Target);
      // A label met in an earlier group gets this group's piece appended, so it stays one line.
      // "Chests" with 3 of 10 in North and 1 without a target in South ends as " in North: 3 / 10;
      // in South: 1;".
      const int32_t existing = StatusLines.Find(record.Label);
      if (existing < 0) StatusLines.AddPair(record.Label, piece);
      else StatusLines[existing].Value += piece.View();
    }
  }
  // Both saved counts are written wholly into the key, with no value added, because
  // DrawStatusLines prints the key, the join and then the value. The number being part of the key
  // is harmless, as the map is emptied before each rebuild.
  if (GameStateManager* state = GetGameStateManager(this); state && state->GetSaveData()) {
    int32_t first = 0, second = 0;
    CountKeyedProgressWhere(*state->GetSaveData(), first, second, false);
    WideText a(kSavedCountA);
    a += Decimal(first).View();
    a += kSavedCountAEnd;
    StatusLines.AddKey(std::move(a));
    WideText b(kSavedCountB);
    b += Decimal(second).View();
    b += kSavedCountBEnd;
    StatusLines.AddKey(std::move(b));
  }
}

void PlayerScreenOverlay::DrawStatusLines(DrawSurface& surface) {
  // The timer runs down by the frame time only in frames that draw the status lines. The frame
  // that brings it to zero or below still shows the old lines; the next one rebuilds. Without a
  // world the timer stands still.
  if (StatusRefreshTimer > 0.0f) {
    const World* world = GetWorld();
    StatusRefreshTimer -= world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f;
  } else {
    StatusRefreshTimer = kStatusRefreshSeconds;
    RebuildStatusLines();
  }
  FontAsset* font = DrawSurface::GetOverlayFontA();
  float y = kStatusTopMargin;
  for (const StatusLineMap::Element& element : StatusLines) {
    WideText line(element.Key);
    line += kLineJoin;
    line += element.Value.View();
    // The measured width centres the line: 200 wide on a viewport of 1280 starts at 640 - 100 =
    // 540. The measured height also sets the step to the next line.
    const WidgetVector2 size = surface.MeasureText(line.View(), font, kTextScale);
    const float x = surface.GetViewportSize().X * kCentring - size.X * kCentring;
    // Two black copies, one unit down and right and one unit up and left, form the outline. The
    // white text has to come last, or the copies would cover it.
    surface.SetColour(kBlack);
    surface.DrawText(line.View(), font, {x + kTextScale, y + kTextScale}, kStatusLineScale);
    surface.DrawText(line.View(), font, {x - kTextScale, y - kTextScale}, kStatusLineScale);
    surface.SetColour(kWhite);
    surface.DrawText(line.View(), font, {x, y}, kStatusLineScale);
    y += size.Y + kLineGap;
  }
}

// Paints nothing itself, which is why the surface has no name: it creates or removes a widget so
// that its presence follows IsPauseLayerWanted, checked anew each frame.
void PlayerScreenOverlay::DrawPauseLayer(DrawSurface&, LocalPlayerControl* control) {
  if (IsPauseLayerWanted()) {
    // The layer is already there; without this check each paused frame would add another widget.
    if (PauseLayer) return;
    ClassRecord* cls = LocalPlayerControl::FindWidgetClassByName(control, NameValue(kPauseLayerClassName));
    Widget* layer = CreateWidgetOfClassChecked(GetWorld(), cls);
    if (!layer) return;  // tried again next frame
    PauseLayer = layer;
    layer->AddToScreen(-1);
    return;
  }
  // The widget may be gone by itself, so it is fetched and tested first. The reference is cleared
  // either way, which lets the next pause create a new layer.
  if (Widget* layer = PauseLayer.Get()) layer->RemoveWidgetFromParent();
  PauseLayer = nullptr;
}

void PlayerScreenOverlay::DrawPicture(DrawSurface& surface, WidgetVector2 viewport) {
  auto* texture = CastObject<TextureAsset>(PictureTexture.Get());
  if (!ShowPicture || !texture) return;
  const WidgetVector2 textureSize = DrawSurface::GetTextureSize(texture);
  if (textureSize.Y <= 0.0f) return;  // no height to scale by
  // The picture fills the viewport's height and keeps its proportions. A 1024 by 512 texture on
  // 1280 by 720 becomes 1440 by 720 and starts at x = 640 - 720 = -80, so both sides are cut
  // equally; a narrow one leaves both sides free.
  const WidgetVector2 size{textureSize.X * viewport.Y / textureSize.Y, viewport.Y};
  const WidgetVector2 position{viewport.X * kCentring - size.X * kCentring, 0};
  surface.DrawScreenItem(texture, position, size, kUnitPosition, kUnitSize, kTint, 2, 0, {kCentring, kCentring});
}

void PlayerScreenOverlay::DrawMapLayer(DrawSurface& surface, LocalPlayerControl* control, WidgetVector2 viewport) {
  // This comes before any creation, so neither the render target nor the overview helper is made
  // by this layer while the map is off.
  if (control->HelperMode == 0 || !ShowMapView) return;
  auto* target = CastObject<DrawableRenderTarget>(MapRenderTarget.Get());
  if (!target) {
    // Worked out when the target is made, from the viewport of that moment: a height of 1080 gives
    // 1080 * 8 / 576 = 15.
    MapLineWidth = viewport.Y * kMapConstant * kMapLineWidthFactor;
    target = CreateObject<DrawableRenderTarget>(this);
    if (!target) return;
    // With a MapScale of 0.5, a viewport of 1280 by 720 gets a target of 640 by 360. DrawMapView
    // multiplies stroke points by the same factor, so changing MapScale while a target exists
    // would move the strokes against its size.
    target->InitSize(static_cast<int32_t>(MapScale * viewport.X), static_cast<int32_t>(MapScale * viewport.Y));
    MapRenderTarget = target;
    // The handler is kept by the target, so it holds the overlay weakly: a redraw after the
    // overlay has gone then does nothing instead of using a dead pointer.
    const WeakObjectPtr<PlayerScreenOverlay> self(this);
    target->AddDrawHandler([self](DrawableRenderTarget& drawn, int32_t width, int32_t height) {
      if (PlayerScreenOverlay* overlay = self.Get()) overlay->DrawMapView(drawn, width, height);
    });
    // The texture is handed over here, when the target is made, and not in later frames, so the
    // material instance has to be set by then.
    if (auto* instance = CastObject<MaterialVariant>(MapMaterialInstance.Get()))
      instance->SetNamedTexture(NameValue(kMapTextureParameter), target);
    // The map itself is drawn from the next frame on.
  } else {
    // The redraw reaches DrawMapView through the handler added at creation. The material is then
    // stretched over the whole viewport, which brings the smaller target back to full size.
    target->UpdateResource();
    surface.DrawMaterialRect(CastObject<MaterialVariant>(MapMaterialInstance.Get()), kUnitPosition, viewport);
  }
  // The player's position on the map: the overview image's pen point.
  if (OverviewImage* image = ControlOverviewImage(control)) {
    // The pen point is used without MapScale, because this mark goes onto the overlay's surface
    // and not into the scaled target.
    surface.SetColour(kMapMarkerColour);
    surface.DrawPolygon({image->PenX, image->PenY}, kMapConstant, 8);
  }
}

OverviewImage* PlayerScreenOverlay::ControlOverviewImage(LocalPlayerControl* control) {
  if (!control) return nullptr;
  // Asking for the image can create the helper, and the control keeps it for later calls. The
  // result can still be null, so both callers test it.
  if (!control->OverviewHelper) control->OverviewHelper = ::OverviewHelper::Create(control);
  ::OverviewHelper* helper = control->OverviewHelper.Get();
  return helper ? helper->GetImage() : nullptr;
}

void PlayerScreenOverlay::DrawMapView(DrawableRenderTarget& target, int32_t width, int32_t height) {
  World* world = GetWorld();
  auto* control = world ? CastObject<LocalPlayerControl>(world->GetFirstLocalPlayerControl()) : nullptr;
  if (!control) return;
  // Each redraw starts from the plain background. This happens before the image is looked up, so
  // without an image the map is empty instead of showing old strokes.
  target.ClearRaster(kMapBackground);
  (void)width, (void)height;
  OverviewImage* image = ControlOverviewImage(control);
  if (!image) return;
  // A copy: drawing must not see the list change under it.
  const DynamicArray<CanvasPoint> points = image->Points;
  // Each point is joined to the one before it, unless it starts a stroke. With points 0 to 4 and
  // starts at 0 and 3, the lines are 4-3, 2-1 and 1-0. The loop ends at 1 because point 0 has
  // nothing before it; a list of none or one draws nothing.
  for (int32_t i = points.Num() - 1; i >= 1; --i) {
    if (points[i].StrokeStart) continue;
    // Source points are in viewport units and are scaled down to the target's size, so 1000
    // becomes 500 at a MapScale of 0.5. The line width is not scaled.
    target.DrawLine({MapScale * points[i].SourceX, MapScale * points[i].SourceY},
                    {MapScale * points[i - 1].SourceX, MapScale * points[i - 1].SourceY}, MapLineWidth, kTint);
  }
  // The canvas itself, small in the top right corner of the overlay's own surface.
  if (DrawSurface* surface = currentSurface_) {
    const WidgetVector2 position{surface->GetViewportSize().X - kOverviewImageInset, kOverviewImageTop};
    surface->DrawScreenItem(image, position, {kOverviewImageSide, kOverviewImageSide}, kUnitPosition, kUnitSize,
                            kOverviewImageColour, 2, 0, {0.5f, 0.5f});
  }
}

void PlayerScreenOverlay::DrawPlayerMarker(DrawSurface& surface) {
  auto* texture = CastObject<TextureAsset>(MarkerTexture.Get());
  // The marker stays away in the hub's level and under the level-name flag. The cheap checks come
  // first, before the owner, session and character are looked up.
  if (!ShowPlayerMarker || HubLevelFlag || LevelNameFlag || !texture) return;
  PlayerControl* owner = GetOwningControl();
  const ProgramContext* session = GetProgramSession();
  if (!owner || !session || session->GetOption9() <= 0 || GetGlobalModeValue() != 0) return;
  auto* character = CastObject<GameCharacter>(owner->GetControlledCharacter());
  if (!character || (character->CharacterFlagBits & kMarkerCharacterBit) == 0) return;
  if (!LocalPlayerControl::IsFollowingOwnCharacter(Control())) return;
  // The marker sits the marker height ahead of the character's view point, where it looks.
  const PlacedComponent* marker = character->ViewComponent;
  if (!marker) return;
  const ProjectedPoint point = surface.ProjectPoint(marker->GetWorldLocation() + marker->GetForwardVector() * kMarkerHeight);
  // The scale follows the viewport's height: 720 gives 0.5 and 1080 gives 0.75. Below a height of
  // 360 the minimum of 0.25 takes over, so the marker does not shrink further.
  const float s = std::max(surface.GetViewportSize().Y * kMarkerSizeFactorA * kMarkerSizeFactorB, kMarkerMinimumSize);
  const WidgetVector2 textureSize = DrawSurface::GetTextureSize(texture);
  const WidgetVector2 size{textureSize.X * s, textureSize.Y * s};
  ScreenTileItem item;
  // Half the scaled size is taken off both coordinates, so the texture's middle lies on the
  // projected point.
  item.Position = {point.X - size.X * kCentring, point.Y - size.Y * kCentring};
  item.Texture = texture;
  item.Size = size;
  item.Colour = kPlayerMarkerColour;
  surface.DrawItem(item);
}

void PlayerScreenOverlay::DrawModulePoint(DrawSurface& surface) {
  if (!ShowModulePoint) return;
  ModuleRegistry& modules = ModuleRegistry::Instance();
  const NameValue name(ScreenPointModule::kName);
  // FindOrLoad would load a missing module, so this test keeps a mere draw call from doing that.
  if (!modules.IsLoaded(name)) return;
  // A module registered under the name but of another type gives null here and ends up as a
  // missing source.
  auto* module = dynamic_cast<ScreenPointModule*>(modules.FindOrLoad(name));
  ScreenPointSource* source = module ? module->GetSource() : nullptr;
  if (!source) return;
  const ScreenPointRecord record = source->GetCurrentRecord(ScreenPointModule::kScreenPointKind);
  surface.SetColour(NumberedColour(record.Flag ? 10 : 2));
  // The box is 8 by 8 and starts 4 before the point on both axes, so a point at (100, 50) gives a
  // corner at (96, 46). It stays centred only while kLineGap is half of kMapConstant.
  surface.DrawBoxOutline({record.Point.X - kLineGap, record.Point.Y - kLineGap}, {kMapConstant, kMapConstant}, kTextScale);
}

void PlayerScreenOverlay::DrawEntries(DrawSurface& surface) {
  FontAsset* font = DrawSurface::GetOverlayFontA();
  // From the end, so a done entry removed here leaves the ones still to draw in place.
  for (int32_t i = TimedTextEntries.Num() - 1; i >= 0; --i) {
    // This reference is dead once the entry is removed, as the list shifts and is refitted, so the
    // removal is the last step of the loop body.
    const TimedTextEntry& entry = TimedTextEntries[i];
    ScreenTextItem item({entry.ScreenPosition.x, entry.ScreenPosition.y}, entry.Colour);
    item.Text = entry.Text;
    item.Font = font;
    surface.DrawItem(item);
    // A done entry has been drawn once more by now; world labels marked for removal, below, go
    // without being drawn.
    if (entry.Done) RemoveTextEntries(TimedTextEntries, i, 1, true);
  }
  for (int32_t i = 0; i < WorldLabels.Num();) {
    const WorldLabel& label = WorldLabels[i];
    // Removing brings the next label to index i, so i is not advanced. Advancing it would skip
    // that label for this frame.
    if (label.Remove) {
      RemoveWorldLabels(WorldLabels, i, 1, true);
      continue;
    }
    // Advanced before the checks below, so that each continue moves on to the next label instead
    // of looping on the same one.
    ++i;
    WidgetVector2 position{label.FixedPosition.x, label.FixedPosition.y};
    // A label that never had an anchor keeps its fixed position. One whose anchor was set but has
    // since gone is skipped, so it does not jump to the fixed position.
    if (!label.Anchor.IsEmpty()) {
      auto* anchor = CastObject<Actor>(label.Anchor.Get());
      if (!anchor || !anchor->WasRecentlyRendered(kRecentRenderSeconds)) continue;
      Vector3 origin, extent;
      anchor->GetBounds(true, origin, extent);
      // The point is the top middle of the actor's bounds: an origin at height 100 with a half
      // height of 90 gives 190. The label's offset is added after projection, so it is in screen
      // units and does not change with distance.
      const ProjectedPoint point = surface.ProjectPoint(origin + Vector3{0, 0, extent.z});
      if (point.Depth <= 0.0f) continue;
      position = {point.X + label.ScreenOffset.x, point.Y + label.ScreenOffset.y};
    }
    ScreenTextItem item(position, label.Colour);
    item.Text = DisplayText(label.Text);
    item.Font = font;
    surface.DrawItem(item);
  }
}

namespace {


struct KindLook {
  const char16_t* label;
  int32_t colour;
};
// Indexed by SubLevelStatus::Kind, so the order must follow the kinds listed there. The second
// member is a NumberedColour index. Kind 2 has no text, and the panel shows an empty label for it.
constexpr KindLook kKindLooks[7] = {
    {u"Unloaded", 0},
    {u"Not loaded, its package is loading", 4},
    {nullptr, 1},
    {u"Loaded and not visible", 5},
    {u"Loaded, visible, the current one", 8},
    {u"Loaded and visible", 3},
    {u"Waiting list", 9},
};
constexpr char16_t kPanelTitle[] = u"Levels:";  // 7
constexpr LinearColour kPanelBackground{0, 0, 0, 0.6f};

WideText NamePart(const SubLevelStatus& status) {
  WideText text = status.Name.ToText();
  if (status.PlayerHere) text += u" (here)";
  return text;
}

}  // namespace

DynamicArray<SubLevelStatus> BuildSubLevelList(World* world) {
  DynamicArray<SubLevelStatus> list;
  if (!world) return list;
  const std::vector<StreamingLevel*>& levels = world->GetStreamingLevels();
  list.Reserve(static_cast<int32_t>(levels.size()) + 1);
  // The world's own level; a world with no level file goes by its object's name.
  const std::u16string own = GetCurrentLevelName(world, true);
  // The world's own level gets index -1, as it has no place among the streaming levels. It is
  // added for each non-null world, so the list is empty only without one.
  list.Add({own.empty() ? world->GetName() : NameValue(std::u16string_view(own)), 5, -1, false});
  for (size_t i = 0; i < levels.size(); ++i) {
    const StreamingLevel* level = levels[i];
    // A null slot is left out of the list, but the index still counts it. With levels A, null, B,
    // the entry for B is third in the list and has index 2.
    if (!level) continue;
    int32_t kind = 0;
    // The first state that holds decides: a loaded level is never reported as pending or
    // requested. With none of them the kind stays 0. Kinds 4 and 6 are not given here.
    if (level->IsLoaded()) kind = level->IsVisible() ? 5 : 3;
    else if (level->IsPending()) kind = 1;
    else if (level->IsRequested()) kind = 2;
    list.Add({level->levelName, kind, static_cast<int32_t>(i), false});
  }
  return list;
}

void PlayerScreenOverlay::DrawSubLevelPanel(DrawSurface& surface) {
  FontAsset* font = DrawSurface::GetOverlayFontB();
  if (!ShowSubLevelPanel || !font) return;
  ScreenTileItem background;
  background.Size = surface.GetViewportSize();
  background.Colour = kPanelBackground;
  surface.DrawItem(background);
  World* world = GetWorld();
  const DynamicArray<SubLevelStatus> list = BuildSubLevelList(world);
  // The scroll changes only while the panel is shown, by up to 8 units a frame for an axis value
  // within 1. A positive value lowers the offset and so moves the text up.
  if (PlayerControl* control = GetOwningControl())
    SubLevelScroll -= control->GetInputAxisValue(NameValue(kPanelScrollAxis)) * kMapConstant;
  float y = SubLevelScroll + kLineGap;
  surface.SetColour(NumberedColour(0));
  surface.DrawText(kPanelTitle, font, {surface.GetViewportSize().X * kCentring, y}, kTextScale);
  if (list.Num() == 0) return;
  y += kPanelLineStep;
  // The first entry is the world's own level. It gets its name alone, in the title's colour,
  // without number, state or load time.
  surface.DrawText(NamePart(list[0]).View(), font, {kPanelLeftMargin, y}, kTextScale);
  // Fetched again because the status entries carry only an index; the bounds check below guards
  // each use of it.
  std::vector<StreamingLevel*> levels = world ? world->GetStreamingLevels() : std::vector<StreamingLevel*>();
  for (int32_t i = 1; i < list.Num(); ++i) {
    const SubLevelStatus& status = list[i];
    const bool known = status.Kind >= 0 && status.Kind < 7;
    WideText label(known && kKindLooks[status.Kind].label ? kKindLooks[status.Kind].label : u"");
    if (status.Index != -1) {
      // Numbers are shown from 1, so index 2 reads "#3". They count the null slots too and can
      // therefore have gaps.
      label += u" #";
      label += Decimal(status.Index + 1).View();
    }
    const StreamingLevel* level =
        status.Index >= 0 && status.Index < static_cast<int32_t>(levels.size()) ? levels[status.Index] : nullptr;
    // A level with a measured load time shows it, as in "Cave  Loaded and visible #3 1.25 s".
    // Otherwise a load percentage of zero or more is shown, cut to a whole number, so 99.9 reads
    // "99%". A negative percentage, also used when there is no level, adds nothing.
    if (level && level->loadTime > 0.0f && status.Kind != 0) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, " %.2f s", static_cast<double>(level->loadTime));
      label += WideText::FromUtf8(seconds).View();
    } else if (const float percent = level ? level->GetLoadPercent() : -1.0f; percent >= 0.0f) {
      label += u" ";
      label += Decimal(static_cast<int32_t>(percent)).View();
      label += u"%";
    }
    WideText line = NamePart(status);
    line += u"  ";
    line += label.View();
    y += kPanelLineStep;
    surface.SetColour(NumberedColour(known ? kKindLooks[status.Kind].colour : 0));
    surface.DrawText(line.View(), font, {kPanelLeftMargin, y}, kTextScale);
  }
}

namespace {
WideText Joined(const char16_t* prefix, const WideText& value) {
  WideText text(prefix);
  text += value.View();
  return text;
}
}  // namespace

void PlayerScreenOverlay::DrawNpcLabels(DrawSurface& surface) {
  PlayerControl* owner = GetOwningControl();
  auto* player = owner ? CastObject<GameCharacter>(owner->GetControlledCharacter()) : nullptr;
  World* world = GetWorld();
  if (!ShowNpcLabels || !player || !world) return;
  FontAsset* font = DrawSurface::GetOverlayFontB();
  const Vector3 from = player->GetLocation();
  bool found = false;
  float nearest = kInitialNearest;
  Vector3 nearestLocation;
  // Draws one row centred on the projected point by its own width. The offset is in screen units
  // and is added after projection, so rows keep their spacing at any distance.
  auto centred = [&](const std::u16string_view text, const ProjectedPoint& at, float offset, int32_t colour) {
    const WidgetVector2 size = surface.MeasureText(text, font, kTextScale);
    surface.SetColour(NumberedColour(colour));
    surface.DrawText(text, font, {at.X - size.X * kCentring, at.Y + offset}, kTextScale);
  };
  WorldObjectWalker walker;
  for (walker.BeginOfClass<NpcControllerBase>(world, NpcControllerBase::StaticClass()); !walker.reachedEnd; walker.Advance()) {
    auto* controller = CastObject<NpcControllerBase>(walker.current);
    auto* character = controller ? CastObject<GameCharacter>(controller->GetPawn()) : nullptr;
    // Controllers without the subclass flag, or whose pawn is not a GameCharacter, are neither
    // labelled nor counted for the nearest one.
    if (!controller || !controller->SubclassFlag || !character) continue;
    const Vector3 location = character->GetLocation();
    const Vector3 apart{location.x - from.x, location.y - from.y, location.z - from.z};
    const float distance = std::sqrt(apart.x * apart.x + apart.y * apart.y + apart.z * apart.z);
    // This is done before the depth test, so a character behind the view can still be the nearest
    // and have its distance shown.
    if (distance < nearest) {
      nearest = distance;
      nearestLocation = location;
      found = true;
    }
    const ProjectedPoint point = surface.ProjectPoint(location);
    if (point.Depth <= 0.0f) continue;
    // The rows lie 120, 138, 156, 174 and 192 below the point; the last one is drawn only in alert
    // mode.
    centred(character->GetName().ToText().View(), point, kMarkerHeight, 7);
    centred(u"Alertness state", point, kLabelRowOffsets[0], 10);
    // Distances are rounded up to whole metres: 1234 units are 12.34 metres and read 13.
    const WideText metres = Decimal(static_cast<int32_t>(std::ceil(distance * kDistanceFactor)));
    centred(Joined(u"Distance ", metres).View(), point, kLabelRowOffsets[1], 5);
    char alertness[32];
    std::snprintf(alertness, sizeof alertness, "Alertness %.2f", static_cast<double>(controller->GetAlertness()));
    centred(WideText::FromUtf8(alertness).View(), point, kLabelRowOffsets[2], 2);
    if (controller->IsAlertMode()) centred(u"Alert", point, kLabelRowOffsets[3], 2);
  }
  walker.End();
  if (!found) return;
  const WideText metres = Decimal(static_cast<int32_t>(std::ceil(nearest * kDistanceFactor)));
  surface.DrawText(Joined(u"Nearest ", metres).View(), font, kNearestTextPosition, kTextScale);
  auto* texture = CastObject<TextureAsset>(MarkerTexture.Get());
  const ProjectedPoint point = surface.ProjectPoint(nearestLocation);
  // The marker needs a texture and a point in front of the view. The distance text above has
  // already been drawn without either.
  if (!texture || point.Depth <= 0.0f) return;
  const WidgetVector2 size = DrawSurface::GetTextureSize(texture);
  ScreenTileItem item;
  // Centred on whole pixels sideways, so a width of 33 moves it left by 16. Its top edge, not its
  // middle, is at the character's point.
  item.Position = {point.X - std::floor(size.X * 0.5f), point.Y};
  item.Texture = texture;
  item.Size = size;
  item.Colour = kMapMarkerColour;
  surface.DrawItem(item);
}

// The results are NumberedColour indices. None is negative, so a tier-one actor of any kind can be
// labelled; unlisted kinds share 7, Cyan.
int32_t PlayerScreenOverlay::ActorLabelColour(uint8_t kind) {
  switch (kind) {
    case 1: case 2: return 5;
    case 3: case 4: case 7: return 3;
    case 5: return 12;
    case 8: return 8;
    case 9: return 2;
    case 13: return 9;
    case 18: return 6;
    default: return 7;
  }
}

int32_t PlayerScreenOverlay::TrackedLabelColour(uint8_t detailKind) {
  switch (detailKind) {
    // The label function in DrawActorLabels draws nothing for a negative colour, and this is the
    // value that hides an actor.
    case 0: return -1;
    case 3: return 5;
    case 1: return 0;
    case 2: return 2;
    default: return 7;
  }
}

void PlayerScreenOverlay::DrawActorLabels(DrawSurface& surface) {
  World* world = GetWorld();
  if (!ShowActorLabels || !GetOwningControl() || !world) return;
  FontAsset* font = DrawSurface::GetOverlayFontB();
  // The actor's object name centred over its raised root, when the point is in front of the view.
  auto label = [&](Actor* actor, int32_t colour) {
    PlacedComponent* root = actor->GetRootComponent();
    // An actor without a root component is treated as standing at the world's origin.
    Vector3 at = root ? root->GetWorldLocation() : Vector3{};
    at.z += kActorLabelHeight;
    const ProjectedPoint point = surface.ProjectPoint(at);
    // The colour has to be tested here, since NumberedColour would turn -1 into White.
    if (point.Depth <= 0.0f || colour < 0) return;
    const WideText name = actor->GetName().ToText();
    const WidgetVector2 size = surface.MeasureText(name.View(), font, kTextScale);
    surface.SetColour(NumberedColour(colour));
    surface.DrawText(name.View(), font, {point.X - size.X * kCentring, point.Y + kMarkerHeight}, kTextScale);
  };
  WorldObjectWalker walker;
  for (walker.BeginOfClass<GameActorTierOne>(world, GameActorTierOne::StaticClass()); !walker.reachedEnd; walker.Advance())
    if (auto* actor = CastObject<GameActorTierOne>(walker.current)) label(actor, ActorLabelColour(actor->GetKind()));
  walker.End();
  // Tracked actors need the global hub's catalogue (made when missing) for their detail kind.
  WorldHub* hub = GetGlobalWorldHub();
  auto* catalogue = hub ? CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()) : nullptr;
  // By now the tier-one labels are drawn; a missing hub or catalogue costs only those of the
  // tracked actors.
  if (!catalogue) return;
  WorldObjectWalker tracked;
  for (tracked.BeginOfClass<ProgressTrackedActor>(world, ProgressTrackedActor::StaticClass()); !tracked.reachedEnd;
       tracked.Advance()) {
    auto* actor = CastObject<ProgressTrackedActor>(tracked.current);
    // Without a key there is nothing to look up. A key the catalogue does not know gives no
    // detail, and that actor stays unlabelled too.
    if (!actor || actor->CatalogKey.IsNone()) continue;
    const CatalogItemDetail* detail = catalogue->FindItemDetail(actor->CatalogKey);
    if (detail) label(actor, TrackedLabelColour(detail->Kind));
  }
  tracked.End();
}
