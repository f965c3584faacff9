#pragma once
// ScreenManager: the one object per world hub that owns the local player's menus, screens,
// popups and overlays, the navigation history, the name-to-class tables screens are made from
// (filled by the class defaults of the configured manager class), and the state that blocks or
// pauses play while a menu is up. The hub makes it on first request and attaches it (the attach
// operation of the hub's service interface sets Owner); the local player control steps it every
// frame (Tick).
//
// Widgets are made from a class for the world's first local player control (or in the owner's
// world) and kept only when they pass the class test of the member that holds them. Members and
// lists hold widgets, actors and the hub by weak references, so a destroyed one (or a later
// object made in its place) reads as null. A missing class, widget or owner makes an operation
// skip its step. Game thread only.
#include <cstdint>
#include <functional>

#include "core/DelegateBinding.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/base/HubServiceInterface.h"
#include "game/base/NamedBindingList.h"
#include "game/base/NameKeyedMap.h"
#include "game/base/PopupPanelRecord.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/TimerHandle.h"

class Actor;
class GameWidgetBase;
class MessageMenu;
class ScreenBase;
class Widget;
class WorldHub;
struct ClassRecord;

// The script continuation resumed when a popup that carries one is dismissed.
struct ScreenContinuation {
  int32_t Link = -1;
  int32_t Id = -1;
  NameValue FunctionName;
  WeakObjectPtr<ObjectBase> Target;
};

// One popup on screen (the queue is ordered oldest first).
struct ScreenManagerPopupRecord {
  float RemainingTime = 5.0f;
  uint8_t Modal = 0;
  float PromptDelay = 1.0f;
  float HoldTime = 0.0f;
  uint8_t HoldRequired = 0;
  uint8_t PausedGame = 0;
  DynamicArray<NameValue> Keys;
  WeakObjectPtr<GameWidgetBase> Widget;
  uint8_t ResumeContinuation = 0;
  uint8_t KeyLabelValue = 7;
};

class ScreenManager : public ObjectBase, public HubServiceInterface {
  GW_CLASS(ScreenManager, ObjectBase)

 public:
  // Our choices for the values the manager leaves open.
  static constexpr const char16_t* FixedNameText = u"Start";  // FixedName: the level with no transition
  static constexpr float FrozenTimeScale = 1e-4f;             // |time scale| at or below: time stands still
  static constexpr float FractionUpperBound = 1.0f;           // SetFraction's upper bound
  // The names under which the data registers its classes.
  static constexpr const char16_t* MenuOverlayName = u"MenuOverlay";
  static constexpr const char16_t* MessageScreenName = u"MessageScreen";
  static constexpr const char16_t* ScreenClassName = u"Screen";
  static constexpr const char16_t* EscapeMenuName = u"EscapeMenu";
  static constexpr const char16_t* NamedMenuName = u"NamedMenu";
  static constexpr const char16_t* FixedNamedMenuName = u"MainMenu";
  static constexpr const char16_t* PauseMenuName = u"PauseMenu";
  static constexpr const char16_t* MenuKeyNames[4] = {u"MenuA", u"MenuB", u"MenuC", u"MenuD"};
  static constexpr const char16_t* PopupName = u"Popup";
  static constexpr const char16_t* NoticeScreenName = u"NoticeScreen";
  static constexpr const char16_t* ModeNoticeScreenName = u"ModeNoticeScreen";
  static constexpr const char16_t* LabelPanelName = u"LabelPanel";
  static constexpr const char16_t* StatusScreenName = u"StatusScreen";
  static constexpr const char16_t* PromptScreenName = u"PromptScreen";
  static constexpr const char16_t* ListPanelName = u"ListPanel";
  static constexpr const char16_t* StartScreenName = u"StartScreen";
  // A level whose name holds this text shows the start screen even outside menu mode.
  static constexpr const char16_t* StartScreenLevelMark = u"_StartScreen";
  // The delay after which a level without a start screen opens the configured level.
  static constexpr float StartLevelDelaySeconds = 0.5f;
  static constexpr const char16_t* SwitchMenuNames[2] = {u"SwitchMenuA", u"SwitchMenuB"};
  // The local player control's widget-class names of the two list popups.
  static constexpr const char* ListPopupClassName = "ListPopup";
  static constexpr const char* EntryListPopupClassName = "EntryListPopup";
  // The fade time NavigateTo shows a screen with, and the delta of the frame step ToggleMenu runs.
  static constexpr float NavigateFadeSeconds = 0.2f;
  static constexpr float ToggleTickSeconds = 0.0f;

  ScreenManager();

  // The hub's service interface: the hub attaches the manager (it becomes Owner) and detaches it
  // when it shuts down; the per-frame step is Tick, run by the local player control.
  ObjectBase* AttachService(WorldHub* hub) override;
  void DetachService() override;
  void TickService(float) override {}

  // The frame step: a diagnostic line per history screen; nothing more while a side screen is
  // up; otherwise the popups age with the delta (the unscaled frame delta while time stands still).
  void Tick(float deltaSeconds);

  virtual bool IsMenuOpen() const;
  // The owner hub's menu-mode flag; false without an owner.
  virtual bool IsOwnerInMenuMode() const;
  GameWidgetBase* GetRootMenuActiveScreen() const;
  void SetRootMenuActiveScreen(GameWidgetBase* screen);
  Actor* GetViewObject() const;
  void SetViewObject(Actor* actor);
  void SetExtraObject(ObjectBase* object) { ExtraObject = object; }
  void RemoveExtraWidget();
  // 0 for a negative value (and NaN), else min(value, FractionUpperBound).
  void SetFraction(float value);
  // Not paused, no pause menu or side screen, time not standing still, and the first local player
  // control does not refuse pausing.
  bool CanPauseForMenu() const;
  // Made once from the class registered under MenuOverlayName (not put on screen).
  GameWidgetBase* GetMenuOverlay();
  ClassRecord* GetScreenClassByName() const;
  bool IsMenuHoldSet() const { return MenuHoldFlag != 0; }
  // The owner hub's completion statistics: any category with a matching entry; that category.
  bool HasAnyCompletionMatch() const;
  bool HasCompletionCategoryMatch(uint8_t category) const;
  // The progress catalogue's labels of the active track's objects, in track order (empty ones
  // left out); empty without the game state manager or its save data.
  DynamicArray<DisplayText> GetProgressEntryLabels() const;

  // Shows the player screen overlay when showOverlay, else hides it; then pauses or unpauses.
  void SetUiInputMode(bool pause, bool showOverlay);
  // Makes the message screen on first use; a text longer than its terminator becomes the message;
  // shows it and answers it (null when it cannot be made).
  MessageMenu* ShowMessageScreen(const WideText& text);
  // The screen shown after every save: made from ConfiguredScreenClass and put on screen at z 10.
  Widget* ShowConfiguredScreen();
  // Removes the notice screen; with no open menu, outside the front-end maps, input goes back to
  // the game.
  void CloseNoticeScreen();

  // --- Menus, navigation history and pause
  // The operations the player overlay's menu keys call are virtual, so a caller can stand in
  // for the manager and see what reaches it.
  // The screen of exactly that class among the open screens, else a new one in the owner's world
  // (null without a ScreenBase class). rootMenu is where a parent link would be searched from.
  ScreenBase* FindOrCreateScreen(ClassRecord* screenClass, ScreenBase* rootMenu);
  // Sets the screen's parent to the farthest screen from the root menu up whose menus hold an
  // entry that opens the screen's class, and lists the screen among that parent's children.
  void AdoptFromMenuEntries(ScreenBase* screen, ScreenBase* rootMenu);
  // Shows the screen of the class, keeping the history (back when it is the top with an entry
  // below); null and no change without a screen.
  ScreenBase* NavigateTo(ClassRecord* screenClass);
  ScreenBase* NavigateToScreen(ScreenBase* screen);
  // Opens the in-game menu of the class, or closes the open one; true when it opened a menu or
  // answered a visible message screen.
  bool ToggleMenu(ClassRecord* menuClass);
  // Removes every open screen, the extra widget and the menu overlay, and forgets all menu state
  // (neither unpauses nor switches input).
  virtual void CloseAllScreens();
  bool CloseScreenOfClass(ClassRecord* screenClass);
  virtual GameWidgetBase* SetPauseMenuOpen(bool open);
  virtual bool IsPauseMenuOpen() const;
  ScreenBase* SetNamedMenuOpen(bool open, bool flag);
  // With a main menu open, closes all screens first; then opens the fixed named menu and keeps it
  // as the open main menu.
  void OpenFixedNamedMenu();
  virtual bool IsNothingBlocking() const;
  virtual bool HandleEscapeKey();
  // The menu keys: each toggles the menu registered under its name (see MenuKeyNames).
  bool ToggleMenuKey(int32_t index);
  bool ToggleMenuKeyA() { return ToggleMenuKey(0); }
  bool ToggleMenuKeyB() { return ToggleMenuKey(1); }
  bool ToggleMenuKeyC() { return ToggleMenuKey(2); }
  bool ToggleMenuKeyD() { return ToggleMenuKey(3); }
  bool TogglePauseKey();
  // Whether the open menu takes the input as a back action (its script query; false without).
  virtual bool HandleBackInOpenMenu();
  // Menu input: each action goes to the first receiving screen in a fixed order over the prompt,
  // message, notice, root menu and list popup; true when one took it.
  virtual bool RouteConfirmAction();
  virtual bool RouteBackAction();
  virtual bool RoutePrimaryNegative(bool released);
  virtual bool RoutePrimaryPositive(bool released);
  virtual bool RouteSecondaryNegative(bool released);
  virtual bool RouteSecondaryPositive(bool released);
  // The class registered under the name in MenuClassMap, or null.
  ClassRecord* FindMenuClass(NameValue name) const;

  // --- Single screens
  // Removes and re-creates the side screen and starts it with SideScreenValue (useValue) or -1,
  // and the fade time; the queued texts go to it. Null without its class.
  GameWidgetBase* RecreateSideScreen(bool useValue, float fadeSeconds);
  // A positive time fades the side screen out over it; otherwise it is removed at once.
  void SetOrRemoveTimedChild(float seconds);
  // Hands the data to the notice screen (made on first use) and shows it.
  GameWidgetBase* ShowNoticeScreen(NameValue data);
  // Sets the notice screen's mode; without a notice screen one is made (ModeNoticeScreenName),
  // shown and given the mode. The mode is kept as a byte (its low 8 bits).
  void ShowNoticeScreenWithMode(int32_t mode);
  // Makes a label panel (LabelPanelName), hands it the list and, when asked, puts it on screen at
  // z 10; the manager does not keep it. Null without its class.
  GameWidgetBase* OpenLabelPanel(const DynamicArray<DisplayText>& list, bool addToScreen);
  void CloseListPopup();
  GameWidgetBase* SetStatusScreenVisible(bool visible);
  // Shows a new prompt (an earlier one stays where it is) with the text and the image value,
  // pausing when it may; hiding unpauses and removes the current prompt. Nothing without an
  // owner or a first local player control.
  void SetPromptScreenVisible(bool show, const DisplayText& text, int32_t value);
  void ShowTimedOverlay(float time);
  void SetTimedOverlayVisible(bool show, float time);
  void RecreateBackdrop(bool show);
  GameWidgetBase* RecreateListPanel(const WideText& title, const WideText& body, float value);
  // The list popups: nothing while one is up or without a LocalPlayerControl.
  void OpenListPopup(const DisplayText& text, float value);
  void OpenListPopupWithEntries(const DynamicArray<DisplayText>& texts);
  // A text for the list popup: a text equal to the last one changes nothing; an empty one closes
  // the popup; a text while a prompt component holds the control is refused (not remembered);
  // any other closes the popup and, while the runtime's global switch is on, opens it again with
  // the text and value 0.
  void OnListPopupText(const DisplayText& text);
  // Outside menu mode and the start-screen levels: collapses the main in-game widget and opens the
  // configured level after a delay, answering the current start screen. Otherwise makes the start
  // screen, shows it with the fade and makes it the root menu.
  ScreenBase* ShowStartScreen(float fadeSeconds);
  void CloseStartScreen();
  void OpenStartLevel();
  // Closes the screen of the first switch class or, when none was open, opens the second.
  void SwitchNamedMenus();
  // One diagnostic on-screen line per open screen: a visible or hidden marker and its name.
  void ShowOpenScreens() const;
  // Forgets every member that refers to the object.
  void ClearReferencesTo(const ObjectBase* object);

  // --- Menu camera (front-end scene only: each needs the owner hub's menu mode to move)
  // Keeps every live MenuCameraPoint as a tracked entry.
  void CollectTrackedEntries();
  // The first tracked point whose key is the given one (when given) or whose menu class is the
  // class or one of its bases (both GameWidgetBaseTwo classes); null without one.
  Actor* FindTrackedEntry(ClassRecord* menuClass, NameValue key) const;
  // Starts the view object's move to the point of the class or key (a class still queued in
  // FocusClassList waits for its leg); the move calls OnCameraStep each frame.
  void SelectTrackedEntry(ClassRecord* menuClass, NameValue key);
  // Places the view object between the move's start and the point; at the end the next queued
  // class gets its leg.
  void OnCameraStep(float progress);
  // Moves the view object from where it is toward the selected point (progress below the end
  // scaled by the point's MoveSpeed); called every frame, it closes in.
  void ShowCameraStep(float progress);
  // Chooses a level: one that cannot be travelled to gets the notice screen and nothing more;
  // otherwise it becomes the pending level, the menus give input back and the travel flight
  // starts.
  void CommitPendingSelection(NameValue level);
  // The travel flight, once per frame: the view object flies along the waypoints (from the last)
  // with growing speed, and the pending level opens when none is left.
  void TickTravelFlight(float deltaSeconds);
  // The flight's values are program-wide (one flight at a time); this puts them back to where a
  // program starts them, for a fresh session in the same process.
  static void ResetTravelFlight();

  // --- Popups
  // Shows a popup of the class registered under PopupName with the lines and queues it (null
  // while a side screen is up). A modal popup stops play and replaces every queued popup.
  GameWidgetBase* ShowPopup(const DynamicArray<WideText>& lines, float duration, bool modal,
                            const DynamicArray<NameValue>* keys, uint8_t notifyValue, float promptDelay,
                            int32_t zOrder, bool resumeContinuation, uint8_t keyLabelValue, float holdTime,
                            bool pauseGame);
  // Gives a shown popup the highlight style: its colour becomes kStyledPopupColour (our choice, a
  // warm yellow, so a popup a station styles stands out from the plain white ones); nothing for
  // null or for an object that is no widget.
  static constexpr float kStyledPopupColour[4] = {1.0f, 0.85f, 0.3f, 1.0f};
  void StylePopup(ObjectBase* popup);

  // Making widgets: the class when it derives from base (else null); a widget of it for the
  // world's first local player control, or in the owner's world.
  static ClassRecord* ClassIfDerived(ClassRecord* cls, ClassRecord* base);
  ClassRecord* FindWidgetClass(NameValue name);
  Widget* MakeWidgetForFirstPlayer(ClassRecord* cls) const;
  Widget* MakeWidgetInOwnersWorld(ClassRecord* cls) const;
  // The world's first local player control (runtime class), or null.
  ObjectBase* GetFirstPlayerControl() const;
  // The owner hub while it is usable, else null.
  WorldHub* GetOwnerHub() const;

  // Input switches: to the menus (menu input record, the control's menu bit) or back to the game.
  void SwitchInputToMenus();
  void SwitchInputToGame();
  void ShowPlayerOverlay();
  void HidePlayerOverlay();

  // Members, in order.
  WeakObjectPtr<GameWideObjectBase> Owner;  // the hub (a central class: held by its base)
  NameValue FixedName;
  WeakObjectPtr<ScreenBase> OpenMenu;
  WeakObjectPtr<ScreenBase> RootMenu;
  WeakObjectPtr<ScreenBase> PreviousScreen;
  DynamicArray<WeakObjectPtr<ObjectBase>> FlightWaypoints;
  WeakObjectPtr<GameWidgetBase> SpareRowRef;
  int32_t SideScreenValue = 0;
  uint8_t PopupPaused = 0;
  WeakObjectPtr<GameWidgetBase> CurrentWidget;
  WeakObjectPtr<GameWidgetBase> SideScreen;
  WeakObjectPtr<GameWidgetBase> NoticeScreen;
  WeakObjectPtr<ScreenBase> NamedScreen;
  WeakObjectPtr<GameWidgetBase> TimedOverlay;
  WeakObjectPtr<GameWidgetBase> PromptScreen;
  WeakObjectPtr<Widget> Backdrop;
  WeakObjectPtr<MessageMenu> MessageScreen;
  WeakObjectPtr<GameWidgetBase> ListPopup;
  WeakObjectPtr<GameWidgetBase> MenuOverlay;
  WeakObjectPtr<ObjectBase> OwnerFont;
  NamedBindingList OnNavigated;
  NamedBindingList OnTrackedEntrySelected;
  DelegateBinding<void(float)> CameraStepCallback;
  DynamicArray<ClassRecord*> FocusClassList;
  NamedBindingList ScriptEventA;
  NamedBindingList ScriptEventB;
  WeakObjectPtr<Actor> SelectedTrackedEntry;
  DynamicArray<WeakObjectPtr<ScreenBase>> OpenScreens;
  DynamicArray<WeakObjectPtr<ScreenBase>> History;
  ScreenContinuation Continuation;
  ClassRecord* SideScreenClass = nullptr;
  ClassRecord* TimedOverlayClass = nullptr;
  ClassRecord* BackdropClass = nullptr;
  ClassRecord* SpareClassA = nullptr;
  ClassRecord* SpareClassB = nullptr;
  ClassRecord* ConfiguredScreenClass = nullptr;
  NameKeyedMap<ClassRecord*> MenuClassMap;
  NameKeyedMap<LazyObjectReference> WidgetClassMap;
  DynamicArray<WeakObjectPtr<Actor>> TrackedEntries;
  WeakObjectPtr<Actor> ViewObject;
  NameValue PendingLevel;
  uint8_t TravelPending = 0;
  // A selection waiting for the next screen; every prepared level change clears it.
  uint8_t PendingSelection = 0;
  uint8_t NamedMenuFlag = 0;
  uint8_t MenuHoldFlag = 0;
  uint8_t InputBlocked = 0;
  WeakObjectPtr<GameWidgetBase> StatusScreen;
  WeakObjectPtr<GameWidgetBase> PauseMenu;
  DynamicArray<ScreenManagerPopupRecord> PopupQueue;
  PopupPanelRecord PanelRecord;  // the last record popup's, kept for its panel
  WeakObjectPtr<GameWidgetBase> ListPanel;
  WeakObjectPtr<ScreenBase> StartScreen;
  WeakObjectPtr<ObjectBase> ExtraObject;
  ClassRecord* ExtraClass = nullptr;
  WeakObjectPtr<Widget> ExtraWidget;
  float Fraction = 0.0f;
  // The texts the next re-created side screen is handed (level travel fills them).
  DynamicArray<WideText> QueuedTexts;
  // The timer of the level opened in place of a start screen.
  TimerHandle StartLevelTimer;
  // A step an opening panel runs once when it opens (set by whoever opens it; cleared when run).
  std::function<void()> PendingCallable;

 private:
  // The popup ageing of the frame step, newest record first.
  void AgePopups(float step);
  // The first player control's two popup switches.
  void SetPopupSwitches(bool on);
};

// The loading bar's fraction: clamp(value, 0, 1) (0 for a negative value); nothing for null.
void SetFractionClamped(ScreenManager* manager, float value);
// The side screen's close: it leaves its parent and the manager forgets it; nothing for null.
void CloseSideScreen(ScreenManager* manager);
