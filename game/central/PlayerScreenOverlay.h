#pragma once
// PlayerScreenOverlay: the local player's full-screen overlay, one per player control and living
// as long as it. It is the access point to the main in-game widget (which the LocalPlayerControl
// keeps) and holds the flags and references other subsystems set: debug label switches, the
// picture, the map view and player marker switches. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/central/TimedTextEntry.h"
#include "game/central/WorldLabel.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/ScreenOverlayBase.h"

class LocalPlayerControl;
class PlayerControl;
class ScreenManager;
class Widget;

// Our choices: the name the main in-game widget class is registered under, and the transition
// values handed to the viewing component when the overlay resets it.
inline constexpr char kMainWidgetClassName[] = "MainWidget";
inline constexpr float kOverlayTextScale = 1.0f;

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
  ScreenManager* OverlayScreens = nullptr;
  DynamicArray<TimedTextEntry> TimedTextEntries;
  DynamicArray<WorldLabel> WorldLabels;
  LocalPlayerControl* CachedControl = nullptr;
  bool ShowNpcLabels = false;
  bool ShowModulePoint = false;
  bool ShowActorLabels = false;
  int32_t Reserved1[3] = {0, 0, 0};
  ObjectBase* MapMaterial = nullptr;
  ObjectBase* MapMaterialInstance = nullptr;
  uint8_t Reserved2 = 0;
  bool HubLevelFlag = false;
  bool LevelNameFlag = false;
  float MapScale = 0.5f;
  ObjectBase* MapRenderTarget = nullptr;
  Widget* PauseLayer = nullptr;
  uint64_t Reserved3 = 0;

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

  // Sets done on every entry the object owns; assigns the text to every entry the object owns.
  void MarkEntryDone(const ObjectBase* owner);
  void SetEntryText(const ObjectBase* owner, DisplayText text);
  // Adds nothing: no code of the game fills the entry lists (the text is released).
  void AddTextEntry(ObjectBase* owner, DisplayText text, Vector2 position, LinearColour colour, float scale);

 private:
  LocalPlayerControl* Control();
  WeakObjectRef owningControl_;
};
