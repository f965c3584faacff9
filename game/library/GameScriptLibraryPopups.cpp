// The script library's popups and screens: the show-once rule, the popup entry every gameplay
// class goes through, the catalogue-entry panel, the side screen and the names kept in list C.
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/GameScriptLibrary.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/log/Log.h"

namespace {

// Our choices for the fixed texts. A line holding either marker (any letter case) is a hint,
// refused while hint popups are off; the prefix starts every show-once mark.
constexpr const char16_t* kHintMarkerShort = u"hint";       // 4 characters
constexpr const char16_t* kHintMarkerLong = u"tutorial:";   // 9 characters
// The prefix is part of the names written to the save, so changing it makes popups that were
// already shown count as new.
constexpr const char16_t* kShowOnceMarkPrefix = u"PopupOnce";  // 9 characters
constexpr const char16_t* kNoLinesText = u"ShouldShowPopup was given a popup without lines";  // 47
constexpr const char16_t* kNoEntryKeyText = u"Catalog entry key 0";  // 19
constexpr const char16_t* kEntryPanelText = u"New catalog entry";    // 17
// The layer ShowPopupIfAllowed shows its popups on.
constexpr uint8_t kPopupLayer = 7;
// The colour of the library's on-screen debug texts (they show nothing in this program).
constexpr uint32_t kDebugTextColour = 0xFFFF0000u;

// Passes a null manager on as null save data, so callers have one pointer to test.
GameSaveData* SaveDataOf(GameStateManager* manager) { return manager ? manager->GetSaveData() : nullptr; }

bool LineHasHintMarker(const WideText& line) {
  return FindWideTextNoCase(line.CStr(), kHintMarkerShort) || FindWideTextNoCase(line.CStr(), kHintMarkerLong);
}

}  // namespace

// The event is a function-local static: it is built on first use and shared by all callers for the
// life of the process.
EventList<NameValue>& GameScriptLibrary::TrackNameAddedEvent() {
  static EventList<NameValue> event;
  return event;
}

// Not a pure query: a true answer for a show-once popup normally also writes its mark, so asking
// again with the same lines gives false. Ask once per popup actually shown.
bool GameScriptLibrary::ShouldShowPopup(ObjectBase* context, const DynamicArray<WideText>& lines, uint8_t showOnce,
                                        uint8_t) {
  if (lines.Num() == 0) {
    ShowScreenMessage(kDebugTextColour, WideText(kNoLinesText));
    return false;
  }
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  const bool hintsOn = GetProgramHintOption() != 0;
  if (!hintsOn) {
    for (const WideText& line : lines)
      if (LineHasHintMarker(line)) return false;
  }
  if (!showOnce) return true;
  // With hints off a show-once popup is refused even when no line holds a marker. No mark is
  // written, so it can still appear after hints are turned on.
  if (!hintsOn) return false;
  GameSaveData* save = SaveDataOf(manager);
  // Without save data there is nowhere to remember the popup: it shows every time.
  if (!save) return true;
  // The mark is the prefix and all lines joined without a separator: the lines "A" and "B" give
  // "PopupOnceAB", the same mark as the single line "AB". Editing a popup's text therefore gives
  // it a new mark.
  WideText markText(kShowOnceMarkPrefix);
  for (const WideText& line : lines) markText.Append(line.View());
  const NameValue mark(markText);
  TwoTrackProgressRecord& record = *GetTwoTrackProgress(*save);
  // Marks share list C with the names of AddNameToTrackSet, but adding one here does not raise
  // TrackNameAddedEvent.
  if (HasTrackObjectC(record, mark)) return false;
  // No save is requested: the mark reaches the slot with the next save anything requests.
  AddTrackObjectC(record, mark);
  return true;
}

GameWidgetBase* GameScriptLibrary::ShowPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines,
                                                      float duration, uint8_t flag, float value, uint8_t showOnce,
                                                      int32_t extra) {
  // On success the show-once mark is already written at this point, before the popup is requested,
  // so it stays even if no widget comes back.
  if (!ShouldShowPopup(context, lines, showOnce, 0)) return nullptr;
  for (const WideText& line : lines) GW_LOG(LogGame, Display, "popup: %s", line.ToUtf8().c_str());
  return ShowManagerPopup(GetScreenManager(context), lines, duration, value > 0.0f, nullptr, flag, value, extra, false,
                          kPopupLayer, 0.0f, false);
}

GameWidgetBase* GameScriptLibrary::ShowRecordPopupIfAllowed(ObjectBase* context, DynamicArray<WideText> lines,
                                                            PopupPanelRecord panel, uint8_t recordId, float duration,
                                                            float value, uint8_t showOnce, int32_t extra,
                                                            float holdTime, uint8_t pauseGame) {
  if (!ShouldShowPopup(context, lines, showOnce, 0)) return nullptr;
  ScreenManager* manager = GetScreenManager(context);
  // The panel record is handed over before the popup is requested, and only once the popup is
  // allowed; a refused one leaves the manager's panel record as it was.
  SetManagerPanelRecord(manager, panel);
  const DynamicArray<NameValue> buttons = GetRecordButtonKeys(context, recordId);
  for (const WideText& line : lines) GW_LOG(LogGame, Display, "popup: %s", line.ToUtf8().c_str());
  // recordId serves twice: it chose the button keys above, and here it goes where
  // ShowPopupIfAllowed passes its fixed layer.
  return ShowManagerPopup(manager, lines, duration, value > 0.0f, &buttons, 0, value, extra, true, recordId, holdTime,
                          pauseGame != 0);
}

GameWidgetBase* GameScriptLibrary::ShowCatalogEntryPanel(ObjectBase* context, NameValue key, float value,
                                                         uint8_t requireNew) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = SaveDataOf(manager);
  // Entry panels belong to track 0. Without save data the track cannot be read, and the panel may
  // still be shown.
  if (save && GetProgressTrack(*GetTwoTrackProgress(*save)) != 0) return nullptr;
  if (key.IsNone()) {
    ShowScreenMessage(kDebugTextColour, WideText(kNoEntryKeyText));
    return nullptr;
  }
  if (save) {
    TwoTrackProgressRecord& record = *GetTwoTrackProgress(*save);
    // With requireNew set, a key found in list A or list B is refused; with it clear, a known key
    // shows its panel again.
    if (requireNew && (HasTrackObjectA(record, key) || HasTrackObjectB(record, key))) return nullptr;
    // The key is recorded before its name is looked up. A key the catalogue does not know returns
    // null below but stays in list A, and a later call with requireNew refuses it.
    AddTrackObjectA(record, key);
  }
  WideText name;
  if (!FindContextCatalogueEntryName(context, key, name)) return nullptr;
  return RecreateManagerListPanel(GetScreenManager(context), name, WideText(kEntryPanelText), value);
}

void GameScriptLibrary::ShowSideScreen(ObjectBase* context, float value) {
  RecreateManagerSideScreen(GetHubScreenManager(GetWorldHub(context)), value);
}

void GameScriptLibrary::AddNameToTrackSet(ObjectBase* context, NameValue name) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = SaveDataOf(manager);
  if (!save) return;
  TwoTrackProgressRecord& record = *GetTwoTrackProgress(*save);
  // A name already in the list causes neither a save request nor an event, so listeners hear of a
  // name only when it is newly added.
  if (HasTrackObjectC(record, name)) return;
  AddTrackObjectC(record, name);
  manager->RequestSave(true);
  // Broadcast comes last, so a listener that reads list C already finds the name there.
  TrackNameAddedEvent().Broadcast(name);
}

void GameScriptLibrary::RemoveNameFromTrackSet(ObjectBase* context, NameValue name) {
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  GameSaveData* save = SaveDataOf(manager);
  if (!save) return;
  // Unlike the add, the removal has no membership test: a save is requested even when the name was
  // absent, and no event is raised.
  RemoveObjectFromBothListsC(*GetTwoTrackProgress(*save), name);
  manager->RequestSave(true);
}

void GameScriptLibrary::ResetScreensUnlessMarked(ObjectBase* context) {
  static const NameValue keptName(ScreensKeptName);
  GameStateManager* manager = context ? GetGameStateManager(context) : nullptr;
  if (GameSaveData* save = SaveDataOf(manager)) {
    // The kept name in list C leaves both the screens and ProgressLevel untouched. Without save
    // data the name cannot be found, so the screens are reset.
    if (HasTrackObjectC(*GetTwoTrackProgress(*save), keptName)) return;
    // Only a level of 0 is raised to 1; a higher level is kept.
    if (save->Options.ProgressLevel == 0) save->Options.ProgressLevel = 1;
  }
  ScreenManager* screens = GetScreenManager(context);
  // Closing must come before opening, or the default menu would be closed along with the rest.
  CloseAllManagerScreens(screens);
  OpenManagerDefaultMenu(screens);
}
