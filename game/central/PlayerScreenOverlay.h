#pragma once
// PlayerScreenOverlay: the local player's full-screen overlay, one per player control and living
// as long as it. It is the access point to the main in-game widget (which the LocalPlayerControl
// keeps) and holds the flags and references other subsystems set: debug label switches, the
// picture, the map view and player marker switches. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/StatusLineMap.h"
#include "game/central/TimedTextEntry.h"
#include "game/central/WorldLabel.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/math/WidgetVector2.h"
#include "runtime/ui/ScreenOverlayBase.h"
#include "runtime/world/EndPlayReason.h"

class DrawableRenderTarget;
class InputComponent;
class LocalPlayerControl;
class OverviewImage;
class PlayerControl;
class ScreenManager;
class TintedWidget;
class Widget;

// Our choices: the name the main in-game widget class is registered under, and the transition
// values handed to the viewing component when the overlay resets it.
inline constexpr char kMainWidgetClassName[] = "MainWidget";
inline constexpr float kOverlayTextScale = 1.0f;

// The draw pass's constants (our choices; one may serve several roles).
namespace OverlayDraw {
inline constexpr float kCentring = 0.5f;             // K: an item of width w centred on x is drawn at x - w K
inline constexpr float kTextScale = kOverlayTextScale;  // c: text measure, status outline offset, label scale
inline constexpr float kStatusLineScale = 1.0f;
inline constexpr float kStatusTopMargin = 40.0f;
inline constexpr float kLineGap = 4.0f;               // g
inline constexpr float kStatusRefreshSeconds = 2.0f;
inline constexpr float kMarkerHeight = 120.0f;        // above the character's root
inline constexpr float kActorLabelHeight = 60.0f;     // an actor label's point above the actor's root
inline constexpr float kMarkerSizeFactorA = 1.0f / 720.0f;
inline constexpr float kMarkerSizeFactorB = 0.5f;
inline constexpr float kMarkerMinimumSize = 0.25f;
inline constexpr uint32_t kMarkerCharacterBit = 1u << 4;  // of the character's flag word: the marker is allowed
inline constexpr float kMapConstant = 8.0f;           // R: the map position radius, a line width factor
inline constexpr float kMapLineWidthFactor = 1.0f / 576.0f;  // 10 pixels at a height of 720
inline constexpr float kRecentRenderSeconds = 0.2f;
inline constexpr char kPauseLayerClassName[] = "PauseLayer";
inline constexpr float kLabelRowOffsets[4] = {kMarkerHeight + 18.0f, kMarkerHeight + 36.0f, kMarkerHeight + 54.0f,
                                              kMarkerHeight + 72.0f};  // r1 to r4
inline constexpr float kInitialNearest = 1.0e9f;
inline constexpr double kDistanceFactor = 0.01;  // world units to metres
inline constexpr WidgetVector2 kNearestTextPosition{20.0f, 80.0f};
inline constexpr float kPanelLeftMargin = 40.0f;
inline constexpr float kPanelLineStep = 22.0f;
inline constexpr char kPanelScrollAxis[] = "SubLevelPanelScroll";
inline constexpr char kMapTextureParameter[] = "MapTexture";
// The status lines' fixed texts: a line is "<label> in <group>: <count> / <target>;..." with one
// piece per group.
inline constexpr char16_t kPieceStart[] = u" in ";  // P1 (4)
inline constexpr char16_t kPieceCount[] = u": ";    // P2 (2)
inline constexpr char16_t kPieceOf[] = u" / ";      // P3 (3)
inline constexpr char16_t kPieceEnd[] = u";";       // P4 (1)
inline constexpr char16_t kSavedCountA[] = u"Levels complete ";  // Q1 (16)
inline constexpr char16_t kSavedCountAEnd[] = u" ";              // Q2 (1)
inline constexpr char16_t kSavedCountB[] = u"Items gathered ";   // Q3 (15)
inline constexpr char16_t kSavedCountBEnd[] = u" ";              // Q4 (1)
inline constexpr char16_t kLineJoin[] = u"  ";  // S (2), after the label's own ": "
}  // namespace OverlayDraw

// One line of the sub-level panel. Kinds: 0 not loaded, 1 its package loading, 2 requested,
// 3 loaded and hidden, 4 loaded, visible and current, 5 loaded and visible (also the world's own
// level), 6 waiting.
struct SubLevelStatus {
  NameValue Name;
  int32_t Kind = 0;
  int32_t Index = -1;
  bool PlayerHere = false;
};
// The world's own level first, then its streaming levels in order.
DynamicArray<SubLevelStatus> BuildSubLevelList(World* world);

// The menu navigation bindings of the overlay's input component (our choice of names).
namespace OverlayInputNames {
inline constexpr char Escape[] = "MenuEscape";
inline constexpr char Confirm[] = "MenuConfirm";
inline constexpr char Back[] = "MenuBack";
inline constexpr char SecondaryAxis[] = "MenuSecondaryAxis";
inline constexpr char PrimaryAxis[] = "MenuPrimaryAxis";
inline constexpr char PauseMenu[] = "MenuPause";
}  // namespace OverlayInputNames

// One menu axis turned into presses, releases and repeats: a deflection beyond the dead zone
// presses its direction; while held, the held time grows with the deflection and, each time it
// passes the repeat period, the press is released and made again; back inside the dead zone the
// press is released once.
struct AxisRepeatState {
  bool Active = false;
  float Last = 0.0f;
  float Held = 0.0f;

  // Our choices of the three constants.
  static constexpr double kDeadZone = 0.5;
  static constexpr double kNegativeThreshold = -0.5;
  static constexpr float kRepeatPeriod = 0.5f;
  // direction: +1 positive, -1 negative, 0 none (a release after a zero value).
  using Route = void (*)(void* context, int direction, bool released);
  void Step(float value, double deltaSeconds, Route route, void* context);
};

class PlayerScreenOverlay : public ScreenOverlayBase {
  GW_CLASS(PlayerScreenOverlay, ScreenOverlayBase)

 public:
  uint64_t Reserved0 = 0;
  bool ShowPicture = false;
  WeakObjectPtr<ObjectBase> PictureTexture;
  float MapLineWidth = 10.0f;
  bool ShowMapView = true;
  bool ShowPlayerMarker = true;
  bool ShowStatusLines = false;
  StatusLineMap StatusLines;
  bool ShowSubLevelPanel = false;
  float SubLevelScroll = 0.0f;
  WeakObjectPtr<ObjectBase> MarkerTexture;
  WeakObjectPtr<ScreenManager> OverlayScreens;
  DynamicArray<TimedTextEntry> TimedTextEntries;
  DynamicArray<WorldLabel> WorldLabels;
  WeakObjectPtr<LocalPlayerControl> CachedControl;
  bool ShowNpcLabels = false;
  bool ShowModulePoint = false;
  bool ShowActorLabels = false;
  int32_t Reserved1[3] = {0, 0, 0};
  WeakObjectPtr<ObjectBase> MapMaterial;
  WeakObjectPtr<ObjectBase> MapMaterialInstance;
  uint8_t Reserved2 = 0;
  bool HubLevelFlag = false;
  bool LevelNameFlag = false;
  float MapScale = 0.5f;
  WeakObjectPtr<ObjectBase> MapRenderTarget;
  WeakObjectPtr<Widget> PauseLayer;
  uint64_t Reserved3 = 0;

  // The start of play (the control runs it once it made the overlay): the hub's level flag, the
  // level-name flags, the screen manager, the menu bindings, then the overlay's input and the main
  // widget as the level wants them.
  void OnStartPlay();
  // The end of play (the control runs it as its own play ends): an overlay destroyed with menus
  // open closes them all.
  void OnEndPlay(EndPlayReason reason);
  // The input component lives on the control: an overlay that goes takes it along.
  void OnMarkedForDestruction() override;
  // Switch the overlay's input on (its input component on the control's stack, made when missing)
  // and off.
  void Show(ObjectBase* playerControl) override;
  void Hide(ObjectBase* playerControl) override;
  void CallShowOrHide(bool show);
  InputComponent* GetInputComponent() const;

  // The menu input handlers; each does nothing without a screen manager.
  void OnEscape();
  void OnConfirm();
  void OnBack();
  virtual void TogglePauseMenu();
  void OnPrimaryAxis(float value);
  void OnSecondaryAxis(float value);
  // The two axes' states, shared by every overlay of the process.
  static AxisRepeatState PrimaryAxisState;
  static AxisRepeatState SecondaryAxisState;
  // Where an axis step goes: the screen manager's routing of that axis and direction.
  virtual void RouteAxisStep(bool primary, int direction, bool released);

  World* GetWorld() const override;

  // The control the overlay belongs to (set when the control makes it).
  PlayerControl* GetOwningControl() const;
  void SetOwningControl(PlayerControl* control);

  // The main in-game widget of the local control; with create, made first when missing from the
  // class registered under kMainWidgetClassName (null when that class is missing).
  TintedWidget* GetMainWidget(bool create);
  // Takes the main widget off the screen and forgets it.
  void RemoveMainWidget();
  // Asks the owning control's viewing object to return to its defaults over a timed transition.
  void ResetViewingComponent();

  // The pause layer is drawn outside the hub's level while the game is paused or the screen
  // manager's popups hold it paused.
  bool IsPauseLayerWanted() const;

  // The frame's draw pass, in this order: status lines, pause layer, picture, map view, player
  // marker, the labels over labelled computer-controlled characters, the entry lists and world
  // labels, the screen point module's mark, the sub-level panel.
  void DrawOverlay(DrawSurface& surface) override;
  // What the map render target draws when it is redrawn: its background and the overview
  // drawing's strokes; the overview canvas itself goes on the overlay's surface.
  void DrawMapView(DrawableRenderTarget& target, int32_t width, int32_t height);
  // Seconds until the status lines are rebuilt, shared by every overlay of the process.
  static float StatusRefreshTimer;
  // One group's piece of a status line: the group's name and the first count, the second when
  // above 0.
  static WideText MakeStatusPiece(const WideText& groupName, int32_t first, int32_t second);

  // Remove count entries at index (their texts go with them); with shrink the storage is fitted.
  static void RemoveTextEntries(DynamicArray<TimedTextEntry>& list, int32_t index, int32_t count, bool shrink);
  static void RemoveWorldLabels(DynamicArray<WorldLabel>& list, int32_t index, int32_t count, bool shrink);
  // The named colour of an actor label: by a tier-one actor's kind byte, and by a tracked
  // actor's catalogue detail kind (-1: no label, for detail kind 0).
  static int32_t ActorLabelColour(uint8_t kind);
  static int32_t TrackedLabelColour(uint8_t detailKind);

  // Sets done on every entry the object owns; assigns the text to every entry the object owns.
  void MarkEntryDone(const ObjectBase* owner);
  void SetEntryText(const ObjectBase* owner, DisplayText text);
  // Adds nothing: no code of the game fills the entry lists (the text is released).
  void AddTextEntry(ObjectBase* owner, DisplayText text, Vector2 position, LinearColour colour, float scale);

 private:
  LocalPlayerControl* Control();
  void BindMenuInput();
  void DrawStatusLines(DrawSurface& surface);
  void RebuildStatusLines();
  void DrawPauseLayer(DrawSurface& surface, LocalPlayerControl* control);
  void DrawPicture(DrawSurface& surface, WidgetVector2 viewport);
  void DrawMapLayer(DrawSurface& surface, LocalPlayerControl* control, WidgetVector2 viewport);
  void DrawPlayerMarker(DrawSurface& surface);
  void DrawEntries(DrawSurface& surface);
  void DrawSubLevelPanel(DrawSurface& surface);
  void DrawNpcLabels(DrawSurface& surface);
  void DrawModulePoint(DrawSurface& surface);
  void DrawActorLabels(DrawSurface& surface);
  // The control's overview canvas (its helper and the canvas made when missing).
  static OverviewImage* ControlOverviewImage(LocalPlayerControl* control);
  WeakObjectRef owningControl_;
  DrawSurface* currentSurface_ = nullptr;  // only during DrawOverlay
  WeakObjectPtr<InputComponent> input_;
};
