// The run-finished flow of the control and the level-result widget it (and a level's loading
// popup) is made with.
#include <string>

#include "game/base/NamedBindingListReflection.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/central/LevelTravel.h"
#include "game/central/LocalPlayerControl.h"
#include "game/library/GameScriptLibrary.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/VariantRecord.h"
#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TrackItem.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Our choices of the status texts of the flow.
constexpr char16_t kRunFinishedText[] = u"Player run is finished";        // 22 characters
constexpr char16_t kListenerCountText[] = u"Run-finished listeners now: ";  // followed by the count
constexpr char16_t kResultShownText[] = u"Run result shown";               // 16 characters
// The popup of a finish outside the catalogue's levels (67 characters), shown for a short time.
constexpr char16_t kReplayPopupText[] = u"This level is not one of the catalogue's levels: it is played anew.";
static_assert(sizeof(kReplayPopupText) / sizeof(char16_t) == 68);
constexpr float kReplayPopupSeconds = 2.0f;
static_assert(sizeof(kRunFinishedText) / sizeof(char16_t) == 23 && sizeof(kResultShownText) / sizeof(char16_t) == 17);

int32_t CountLiveBindings(const NamedBindingList& list) {
  int32_t live = 0;
  for (const NamedBinding& entry : list.Entries())
    if (entry.object.Get()) ++live;
  return live;
}
}  // namespace

Widget* CreateLevelResultWidget(ObjectBase* context, ObjectBase* subject, const LevelResultRequest& request,
                                const VariantRecord* levelRecord, NameValue levelName) {
  ScreenManager* manager = GetScreenManager(context);
  if (!manager) return nullptr;
  static const NameValue className(kResultWidgetName);
  Widget* widget = manager->MakeWidgetForFirstPlayer(manager->FindWidgetClass(className));
  if (!widget) return nullptr;
  // The level record names the level shown; without one the name given stands.
  const NameValue level = levelRecord && !levelRecord->Key.IsNone() ? levelRecord->Key : levelName;
  FillLevelResult.Raise(widget, subject, level, request.DisplaySeconds, request.Value);
  widget->AddToScreen(kResultWidgetZOrder);
  return widget;
}

LevelResultRequest LocalPlayerControl::MakeLevelResultRequest() const {
  GameStateManager* manager = GetHubGameStateManager(GetWorldHub(const_cast<LocalPlayerControl*>(this)));
  const GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  LevelResultRequest request;
  request.TrackScale = save && save->TrackProgress.ActiveTrack != 0 ? 0.0f : kMaxRenderScale;
  request.Value = ResultWidgetValue;
  return request;
}

void LocalPlayerControl::HandleCharacterFinished(Actor* character) {
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kRunFinishedText));
  std::u16string count(kListenerCountText);
  for (const char digit : std::to_string(CountLiveBindings(RunFinishedHandlers))) count.push_back(char16_t(digit));
  ShowScreenMessage(ScreenMessageInfoColour, WideText(count));
  const NameValue level(GetCurrentLevelName(this, true));
  WorldHub* hub = GetWorldHub(this);
  if (hub && !hub->GetProgressCatalogObject()) hub->CreateProgressCatalog();
  const auto* catalogue = hub ? CastObject<ProgressCatalog>(hub->GetProgressCatalogObject()) : nullptr;
  bool found = false;
  if (catalogue)
    for (const VariantRecord& record : catalogue->VariantRecords)
      if (record.Key == level) {
        found = true;
        break;
      }
  const ProgramContext* session = GetProgramSession();
  GameStateManager* manager = GetHubGameStateManager(hub);
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  bool spent = false;
  if (found && session && session->GetOption13() > 0 && save)
    if (TrackItem* item = GetCurrentTrackItem(save->TrackProgress)) {
      --item->Number;
      spent = true;
    }
  struct {
    ObjectBase* character;
  } finished{character};
  BroadcastNamedBindings(RunFinishedHandlers, &finished);
  // A spent item at 0 or below files the summary's variant of this level as the save entry (the
  // entry is filed under the variant's key, as the other save-entry edits do).
  const TrackItem* spentItem = spent && save ? GetCurrentTrackItem(save->TrackProgress) : nullptr;
  if (spentItem && spentItem->Number <= 0) {
    CompletionSummary summary;
    GetCompletionSummary(summary, this);
    VariantRecord variant;
    catalogue->FindVariantFromSave(variant, level, summary.Count, save);
    GameScriptLibrary::EditSaveEntry(this, variant.Number, variant.Key);
  }
  if (!found) {
    // Any other level is played again from its start; the popup may be refused, the travel is not.
    DynamicArray<WideText> lines;
    lines.Add(WideText(kReplayPopupText));
    GameScriptLibrary::ShowPopupIfAllowed(this, std::move(lines), kReplayPopupSeconds, 0, 0.0f, 0, 0);
    TravelToLevel(this, level, false, WideText(), true);
    return;
  }
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kResultShownText));
  const LevelResultRequest request = MakeLevelResultRequest();
  // The level record: the current track item's, else the catalogue's first.
  VariantRecord record;
  if (TrackItem* item = save ? GetCurrentTrackItem(save->TrackProgress) : nullptr)
    catalogue->FindVariant(record, item->Name, item->Number);
  else if (catalogue->VariantRecords.Num() > 0)
    record = catalogue->VariantRecords[0];
  ResultWidget = CreateLevelResultWidget(this, ResultWidgetSubject.Get(), request, &record, level);
  RaiseResultWidgetEvent.Raise(this, ResultWidget.Get());
}
