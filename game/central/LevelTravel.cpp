#include "game/central/LevelTravel.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "game/central/CentralAccess.h"
#include "game/base/TextTests.h"
#include "game/central/LocalPlayerControl.h"
#include "game/base/PackedKey.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBase.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SideScreenWidget.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The catalogue number road A's reopened fixed level is recorded with.
constexpr int32_t kReopenEntryNumber = 8;

// The save data of the context's state manager; null without a manager or data.
GameSaveData* SaveDataOf(ObjectBase* context) {
  GameStateManager* manager = GetGameStateManager(context);
  return manager ? manager->GetSaveData() : nullptr;
}

// Road A: the running level (or the fixed one) opens again at once.
void ReopenLevel(ObjectBase* context, bool flag, const WideText& options) {
  WideText level(GetCurrentLevelName(context, true));
  WorldHub* registered = GetRegisteredWorldHub();
  if (registered && registered->ReopenFlag) {
    level = WideText(kReopenFixedLevel);
    if (GameSaveData* save = SaveDataOf(context)) {
      SetProgressCounter(save->TrackProgress, 1);
      // The reopened level's catalogue entry becomes the track's current item.
      GameScriptLibrary::EditSaveEntry(context, kReopenEntryNumber, NameValue(kReopenFixedLevel));
    }
  }
  if (ScreenManager* manager = registered ? registered->GetScreenManager() : nullptr) manager->CloseAllScreens();
  OpenLevelByName(context, level.View(), flag, options.View());
}

// Road C, steps 7.1: the meter of the level left, for the active track.
void FillLeftLevelMeter(ObjectBase* context, NameValue left, GameSaveData* save) {
  const int32_t key = ComparePackedKey(left);
  if (key < 0 || key > 3) return;
  const bool firstTrack = !save || GetProgressTrack(save->TrackProgress) == 0;
  if (KeyedMeterStore* meters = GetKeyedMeterStore(context)) meters->Fill(NameValue(kTravelMeterNames[key][firstTrack ? 0 : 1]));
}

// The status texts of a level: each line's label, its value and, when it has one, its target.
DynamicArray<WideText> StatusTextsOf(const ProgressCatalog& catalog, NameValue level) {
  DynamicArray<StatusLine> lines;
  catalog.BuildStatusText(lines, level);
  DynamicArray<WideText> texts;
  for (const StatusLine& line : lines) {
    WideText text = line.Label;
    text.Append(WideText::FromUtf8(std::to_string(line.Current)).View());
    if (line.Target >= 0) {
      text.Append(u"/");
      text.Append(WideText::FromUtf8(std::to_string(line.Target)).View());
    }
    texts.Add(text);
  }
  return texts;
}

}  // namespace

void TravelToLevel(ObjectBase* context, NameValue level, bool flag, WideText options, bool) {
  // The player's main widget is shown (made when missing) for every request.
  if (PlayerScreenOverlay* overlay = GetPlayerScreenOverlay(context)) overlay->GetMainWidget(true);
  ProgressCatalog* catalog = GetProgressCatalog();
  if (catalog && catalog->ReopenNames.Contains(level)) {
    ReopenLevel(context, flag, options);
    return;
  }

  // Road B.
  if (level == NameValue(kTimerStopLevel)) {
    if (WorldHub* registered = GetRegisteredWorldHub()) registered->StopTimer();
  }
  SetGamePaused(context, false);
  // A hub is its own world's hub (also before it is placed in a world).
  WorldHub* hub = AsWorldHub(context);
  if (!hub) hub = GetWorldHub(context);
  if (!hub) return;
  // A request without a level would send the player to the transition level with nowhere to
  // go on to.
  if (level.IsNone()) {
    GW_LOG(LogLevels, Warning, "travel without a level name refused");
    return;
  }
  if (!CanTravelToLevel(level)) {
    if (ScreenManager* manager = hub->GetScreenManager()) manager->ShowNoticeScreen(level);
    return;
  }

  // Road C: the change is prepared and queued on the hub.
  const WideText levelText = level.ToText();
  const WideText current(GetCurrentLevelName(context, true));
  const NameValue left(current);
  hub->LeftLevelName = left;
  ScreenManager* manager = hub->GetScreenManager();
  // The screens are not closed and the side screen is not re-created here yet: the hub's own
  // start-of-play travel would then cover every screen shown at the start.
  if (manager) {
    manager->SetFraction(0.0f);
    manager->PendingSelection = 0;
  }
  const bool fixedLevel = manager && level == manager->FixedName;
  const bool menuLevel = (manager && TextContainsNoCase(current, manager->FixedName.ToText().CStr())) ||
                         TextContainsNoCase(current, kMenuLevelText);
  const bool tracked = catalog && catalog->FindIdPair(level) && catalog->FindIdPair(left);
  const bool noFade = TextContainsNoCase(levelText, kNoFadeLevelText);
  LocalPlayerControl* control = GetLocalPlayerControl(context);
  if (!fixedLevel && !menuLevel && !noFade && control) {
    const ViewColour colour{kTravelFadeColour[0], kTravelFadeColour[1], kTravelFadeColour[2], kTravelFadeColour[3]};
    control->GetViewingObject()->StartFade(0.0f, 1.0f, 0.0f, colour, true, true);
  }
  GameSaveData* save = SaveDataOf(context);
  if (!(levelText == current) && !menuLevel && !fixedLevel && tracked) {
    FillLeftLevelMeter(context, left, save);
    if (save && manager) {
      const DynamicArray<WideText> texts = StatusTextsOf(*catalog, left);
      if (auto* side = CastObject<SideScreenWidget>(manager->SideScreen.Get())) side->FireArrayEvent(texts);
      manager->QueuedTexts = texts;
    }
  }
  if (save) save->KindTables.Text = WideText();
  if (manager) {
    if (GameWidgetBase* popup = manager->ListPopup.Get()) popup->RemoveWidgetFromParent();
    manager->ListPopup = nullptr;
  }
  if (control) {
    static const NameValue eventName(kTravelLevelEventName);
    if (FindFunctionByName(control, eventName)) CallFunctionByName(control, eventName, level);
  }
  hub->LastTravelTarget = level;
  hub->TravelTargetValue = catalog ? catalog->FindByNameKey(level, NameValue()) : level;
  const NameValue next = fixedLevel ? level : (catalog ? catalog->FindByNameKey(NameValue(kTransitionLevelKey), NameValue())
                                                        : NameValue(kTransitionLevelKey));
  hub->QueueLevelTravel(next, flag ? 1 : 0, std::move(options), kPendingTravelDelay);
  World* world = FindWorldOfContext(context);
  if (auto* first = CastObject<LocalPlayerControl>(world ? world->GetFirstLocalPlayerControl() : nullptr))
    first->controlModeWord &= ~1;
}

bool CanTravelToLevel(NameValue level) {
  if (level == NameValue(kAlwaysTravelLevel)) return true;
  const ProgressCatalog* catalog = GetProgressCatalog();
  const NameValue* folder = catalog ? catalog->LevelFolderMap.Find(level) : nullptr;
  if (!folder) return true;
  return IsLevelInFolderRegistered(folder->IsNone() ? WideText() : folder->ToText(), level);
}

bool IsLevelInFolderRegistered(const WideText& folderText, NameValue level) {
  const WideText name = level.ToText();
  if (name.IsEmpty()) return false;
  WideText path = folderText.IsEmpty() ? WideText(u"/Data/levels/") : folderText;
  path += name.View();
  path += kLevelObjectSeparator;
  path += name.View();
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) {
    GW_LOG(LogLevels, Warning, "level path '%s' refused: not a path inside the data folder", path.ToUtf8().c_str());
    return false;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}
