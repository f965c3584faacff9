#pragma once
// PlayerScreenOverlay: the local player's full-screen overlay, one per player control and living
// as long as it. It is the access point to the main in-game widget (which the LocalPlayerControl
// keeps) and holds the flags and references other subsystems set: debug label switches, the
// picture, the map view and player marker switches. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/TimedTextEntry.h"
#include "game/central/WorldLabel.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/ScreenOverlayBase.h"

class InputComponent;
class LocalPlayerControl;
class PlayerControl;
class ScreenManager;
class Widget;

// Our choices: the name the main in-game widget class is registered under, and the transition
// values handed to the viewing component when the overlay resets it.
inline constexpr char kMainWidgetClassName[] = "MainWidget";
inline constexpr float kOverlayTextScale = 1.0f;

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
  ObjectBase* PictureTexture = nullptr;
  float MapLineWidth = 10.0f;
  bool ShowMapView = true;
  bool ShowPlayerMarker = true;
  bool ShowStatusLines = false;
  bool ShowSubLevelPanel = false;
  float SubLevelScroll = 0.0f;
  ObjectBase* MarkerTexture = nullptr;
  WeakObjectPtr<ScreenManager> OverlayScreens;
  DynamicArray<TimedTextEntry> TimedTextEntries;
  DynamicArray<WorldLabel> WorldLabels;
  WeakObjectPtr<LocalPlayerControl> CachedControl;
  bool ShowNpcLabels = false;
  bool ShowModulePoint = false;
  bool ShowActorLabels = false;
  int32_t Reserved1[3] = {0, 0, 0};
  ObjectBase* MapMaterial = nullptr;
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
  Widget* GetMainWidget(bool create);
  // Takes the main widget off the screen and forgets it.
  void RemoveMainWidget();
  // Asks the owning control's viewing object to return to its defaults over a timed transition.
  void ResetViewingComponent();

  // The pause layer is drawn outside the hub's level while the game is paused or the screen
  // manager's popups hold it paused.
  bool IsPauseLayerWanted() const;

  // Sets done on every entry the object owns; assigns the text to every entry the object owns.
  void MarkEntryDone(const ObjectBase* owner);
  void SetEntryText(const ObjectBase* owner, DisplayText text);
  // Adds nothing: no code of the game fills the entry lists (the text is released).
  void AddTextEntry(ObjectBase* owner, DisplayText text, Vector2 position, LinearColour colour, float scale);

 private:
  LocalPlayerControl* Control();
  void BindMenuInput();
  WeakObjectRef owningControl_;
  WeakObjectPtr<InputComponent> input_;
};
