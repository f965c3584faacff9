/*
 * Plays a media source as a full widget with fades, subtitles, a separate sound and an optional
 * skip. Show makes the widget, copies the settings and calls Begin, which binds the player's
 * events and opens the source. Once the media is open, StepFrame drives the rest on each tick: it
 * starts the sound, steps the fades and subtitles and watches the skip keys. A fade-out ends in
 * CloseMedia, and the player's closed event leads to Finish. Finish takes effect once, resumes the
 * waiting call and undoes the pause, the hidden overlay and the control's flag.
 */
#include "game/central/MediaScreenWidget.h"

#include <algorithm>

#include "game/base/KeyedText.h"
#include "game/central/BindingPresets.h"
#include "game/central/CentralAccess.h"
#include "game/central/LevelTravel.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgramContext.h"
#include "game/central/WorldHub.h"
#include "game/library/RecordBook.h"
#include "game/screens/ScreenManager.h"
#include "runtime/audio/AudioComponent.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/audio/SoundCalls.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/World.h"

// These eight settings exist again as members of the widget, and Show copies them one by one. A
// new setting needs a line here, one in the widget's description and one in Show.
GW_DESCRIBE_STRUCT(MediaScreenSettings, d) {
  d.Member("SkippableAfterSeconds", &MediaScreenSettings::SkippableAfterSeconds)
      .Member("PauseGame", &MediaScreenSettings::PauseGame)
      .Member("FadeInSeconds", &MediaScreenSettings::FadeInSeconds)
      .Member("FadeOutSeconds", &MediaScreenSettings::FadeOutSeconds)
      .Member("Skippable", &MediaScreenSettings::Skippable)
      .Member("HideOverlay", &MediaScreenSettings::HideOverlay)
      .Member("SubtitleKey", &MediaScreenSettings::SubtitleKey)
      .Member("Sound", &MediaScreenSettings::Sound);
}

GW_DESCRIBE_CLASS(MediaScreenWidget, d) {
  d.Member("SkippableAfterSeconds", &MediaScreenWidget::SkippableAfterSeconds)
      .Member("PauseGame", &MediaScreenWidget::PauseGame)
      .Member("FadeInSeconds", &MediaScreenWidget::FadeInSeconds)
      .Member("FadeOutSeconds", &MediaScreenWidget::FadeOutSeconds)
      .Member("Skippable", &MediaScreenWidget::Skippable)
      .Member("HideOverlay", &MediaScreenWidget::HideOverlay)
      .Member("SubtitleKey", &MediaScreenWidget::SubtitleKey)
      .Member("Sound", &MediaScreenWidget::Sound)
      .Member("LevelAfter", &MediaScreenWidget::LevelAfter)
      .Function("Finish", &MediaScreenWidget::Finish)
      .Function("CloseMedia", &MediaScreenWidget::CloseMedia)
      .Function("OnMediaOpened", &MediaScreenWidget::OnMediaOpened)
      .Function("OnMediaOpenFailed", &MediaScreenWidget::OnMediaOpenFailed)
      .Function("OnMediaEndReached", &MediaScreenWidget::OnMediaEndReached)
      .Function("RaiseSkipped", &MediaScreenWidget::RaiseSkipped)
      .Function("ShowSimple", &MediaScreenWidget::ShowSimple, {"Context", "Source", "Settings"});
}

namespace {
// The division is done in double because a whole-number one would drop the fraction: one and a
// half times kTicksPerSecond gives 1.5, not 1.
double Seconds(int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(MediaPlayer::kTicksPerSecond); }

LocalPlayerControl* FirstLocalControl(const World* world) {
  return world ? CastObject<LocalPlayerControl>(world->GetFirstLocalPlayerControl()) : nullptr;
}
}  // namespace

// Each widget owns a player of its own, so the event lists that Begin clears are not shared with
// another media screen.
MediaScreenWidget::MediaScreenWidget() { Player = CreateObject<MediaPlayer>(this); }

// Gives null when the world, the screen manager, the widget class or the widget itself is lacking.
// In that case the resume record is never called, so the caller has to go on by itself.
MediaScreenWidget* MediaScreenWidget::Show(ObjectBase* context, MediaSource* source, const MediaScreenSettings& settings,
                                           const MediaResumeRecord& resume, const DynamicArray<NameValue>& extra,
                                           NameValue level) {
  World* world = context ? context->GetWorld() : nullptr;
  ScreenManager* manager = world ? GetScreenManager(context) : nullptr;
  ClassRecord* cls = manager ? manager->FindWidgetClass(NameValue(kWidgetClassName)) : nullptr;
  Widget* made = cls ? CreateWidgetOfClass(cls, 0, world, world->GetFirstLocalPlayerControl()) : nullptr;
  auto* screen = CastObject<MediaScreenWidget>(made);
  if (!screen) return nullptr;
  screen->SkippableAfterSeconds = settings.SkippableAfterSeconds;
  screen->PauseGame = settings.PauseGame;
  screen->FadeInSeconds = settings.FadeInSeconds;
  screen->FadeOutSeconds = settings.FadeOutSeconds;
  screen->Skippable = settings.Skippable;
  screen->HideOverlay = settings.HideOverlay;
  screen->SubtitleKey = settings.SubtitleKey;
  screen->Sound = settings.Sound;
  screen->LevelAfter = level;
  screen->Extra = extra;
  // A null source leaves the one the widget class may already carry.
  if (source) screen->Source = source;
  screen->Resume = resume;
  screen->AddToScreen(kZOrder);
  // All members must be set before this call, because Begin can fail and run Finish at once. The
  // screen returned may therefore already be finished, with its waiting call resumed and the
  // widget removed.
  screen->Begin();
  return screen;
}

// With no resume record and no level, Finish neither calls back nor travels. The empty list of
// extra names matters too: StepFrame fades out near the end and allows skipping only when that
// list is empty.
MediaScreenWidget* MediaScreenWidget::ShowSimple(ObjectBase* context, MediaSource* source,
                                                 const MediaScreenSettings& settings) {
  return Show(context, source, settings, MediaResumeRecord{}, DynamicArray<NameValue>(), NameValue());
}

void MediaScreenWidget::SetOpacity(float opacity) { SetRenderOpacity(opacity); }

void MediaScreenWidget::SetPlayerOverlayShown(bool shown) {
  LocalPlayerControl* control = FirstLocalControl(GetWorld());
  auto* overlay = control ? CastObject<PlayerScreenOverlay>(control->GetScreenOverlay()) : nullptr;
  if (!overlay) return;
  if (shown) overlay->Show(control);
  else overlay->Hide(control);
}

void MediaScreenWidget::SetControlMediaFlag(bool open) {
  if (LocalPlayerControl* control = FirstLocalControl(GetWorld())) control->MediaScreenOpen = open ? 1 : 0;
}

// The overlay is hidden before anything can fail, so that Finish has a matching step to undo. The
// widget stays at zero opacity until the media has opened.
void MediaScreenWidget::Begin() {
  if (HideOverlay) SetPlayerOverlayShown(false);
  SetOpacity(0.0f);
  SubtitleText = CastObject<TextWidget>(FindChildByName(NameValue(kSubtitleName)));
  MediaPlayer* player = Player.Get();
  MediaSource* source = Source.Get();
  if (!player || !source) {
    Finish();
    return;
  }
  // Each handler runs once: it empties the list it was bound on.
  const WeakObjectPtr<MediaScreenWidget> self(this);
  // The lists are emptied first so that a second Begin doesn't bind the handlers twice.
  player->onOpened.clear();
  player->onOpenFailed.clear();
  player->onEndReached.clear();
  player->onClosed.clear();
  // The handlers hold the widget weakly, so an event that arrives after the widget is gone does
  // nothing.
  player->onOpened.push_back([self] {
    if (MediaScreenWidget* screen = self.Get()) screen->OnMediaOpened();
  });
  player->onOpenFailed.push_back([self] {
    if (MediaScreenWidget* screen = self.Get()) screen->OnMediaOpenFailed();
  });
  player->onEndReached.push_back([self] {
    if (MediaScreenWidget* screen = self.Get()) screen->OnMediaEndReached();
  });
  player->onClosed.push_back([self] {
    if (MediaScreenWidget* screen = self.Get()) screen->Finish();
  });
  if (!player->OpenSource(source)) {
    Finish();
    return;
  }
  // Reached only when the player accepted the source; a refused one goes straight to Finish
  // without this event.
  OnStarted.Raise(this);
  SetControlMediaFlag(true);
}

void MediaScreenWidget::OnMediaOpened() {
  MediaPlayer* player = Player.Get();
  if (!player) return;
  player->onOpened.clear();
  ProgramContext* context = GetProgramSession();
  if (context && context->GetSubtitleOption()) {
    // The first set with the widget's key is taken. With the option off or no such key the list
    // stays as it was, and an empty one makes UpdateSubtitles do nothing.
    for (const MediaSubtitleSet& set : context->SubtitleTable) {
      if (set.Key != SubtitleKey) continue;
      Subtitles = set.Subtitles;
      NextSubtitle = 0;
      break;
    }
  }
  FadeInLeft = FadeInSeconds;
  // Without a fade-in the screen must be made opaque here, since StepFrame raises the opacity only
  // while FadeInLeft is above zero. That same test keeps it from dividing by a zero FadeInSeconds.
  if (FadeInSeconds <= 0.0f) {
    SetOpacity(1.0f);
    SetVisibility(WidgetVisibility_Visible);
  }
  player->Play();
  // Arms the countdown in StepFrame, which starts the sound and with it the fades.
  FramesBeforeSound = kSoundDelayFrames;
}

void MediaScreenWidget::OnMediaOpenFailed() {
  if (MediaPlayer* player = Player.Get()) player->onOpenFailed.clear();
  Finish();
}

// The end of the media goes through CloseMedia and not directly to Finish, which is bound to the
// player's closed event.
void MediaScreenWidget::OnMediaEndReached() {
  if (MediaPlayer* player = Player.Get()) player->onEndReached.clear();
  CloseMedia();
}

void MediaScreenWidget::CloseMedia() {
  if (MediaPlayer* player = Player.Get()) player->Close();
}

void MediaScreenWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  StepFrame(deltaSeconds);
}

void MediaScreenWidget::StepFrame(float deltaSeconds) {
  World* world = GetWorld();
  MediaPlayer* player = Player.Get();
  if (!world || !player || Finished) return;
  // The order of the tests matters: the count drops only on frames where the player is playing. A
  // count of 3 would start the sound on the third such frame, and at 0 the first test stops it
  // from starting again.
  if (FramesBeforeSound > 0 && player->IsPlaying() && --FramesBeforeSound < 1) StartSound();
  // Started is set by StartSound, so fades, subtitles and skipping all wait for the countdown to
  // end.
  if (!Started) return;
  if (FadeInLeft > 0.0f) {
    // With a fade-in of 2 seconds and 0.5 left, the opacity is 1 - 0.25 = 0.75. The fade-in is
    // tested first, so a fade-out begun meanwhile waits until it has run out.
    SetOpacity(1.0f - std::max(FadeInLeft / FadeInSeconds, 0.0f));
    FadeInLeft -= deltaSeconds;
  } else if (FadeOutLeft > 0.0f) {
    // With a fade-out of 2 seconds and 0.5 left, the opacity is 0.25. The return below keeps
    // subtitles and skip keys from being handled during the fade.
    SetOpacity(std::max(FadeOutLeft / FadeOutSeconds, 0.0f));
    FadeOutLeft -= deltaSeconds;
    if (FadeOutLeft <= 0.0f) CloseMedia();
    return;
  }
  const double duration = Seconds(player->GetDuration());
  const double now = Seconds(player->GetTime());
  // A duration of zero counts as not running, otherwise the test below would start the fade-out at
  // once.
  ClipRunning = Extra.Num() == 0 && FadeOutLeft <= 0.0f && duration > 0.0;
  // The fade-out starts early enough to end with the clip: for 60 seconds of media and a fade of
  // 2, it begins once the time passes 58.
  if (ClipRunning && duration - FadeOutSeconds < now) {
    BeginFadeOut();
    FadeOutLeft = FadeOutSeconds;
  }
  UpdateSubtitles(static_cast<float>(now));
  // A negative SkippableAfterSeconds turns skipping off. SkipKeysToLoad is cleared below, so the
  // keys are read and the event raised just once, even when no record book is found.
  if (SkippableAfterSeconds >= 0.0f && ClipRunning && now > SkippableAfterSeconds && SkipKeysToLoad && Skippable) {
    WorldHub* hub = GetGlobalWorldHub();
    RecordBook* book = hub ? hub->GetRecordBook() : nullptr;
    ProgramContext* context = GetProgramSession();
    if (book) {
      DynamicArray<RecordBookItem> items;
      book->GetRecordList(items, context ? context->GetOption3() : 0, static_cast<uint8_t>(kSkipKeyList),
                          kSkipKeySelector, kSkipKeySelector);
      for (const RecordBookItem& item : items) {
        // Words that name no key are left out; if none is left, the screen can't be skipped by
        // key.
        const auto key = BindingPresets::KeyOfWord(item.Word1);
        if (!key.Name.IsNone()) SkipKeys.Add(key.Name);
      }
    }
    OnBecameSkippable.Raise(this);
    SkipKeysToLoad = 0;
  }
  if (SkipKeys.Num() == 0) return;
  PlayerControl* control = world->GetFirstLocalPlayerControl();
  const bool anyDown =
      control && std::any_of(SkipKeys.begin(), SkipKeys.end(), [&](NameValue key) { return control->TestKeyStateHeld(key); });
  if (!anyDown) return;
  // Emptying the list makes the skip happen once; a key still held on the next frame would
  // otherwise restart the fade and raise the event again.
  SkipKeys.Empty();
  OnSkipped.Raise(this);
  BeginFadeOut();
}

void MediaScreenWidget::StartSound() {
  // This program's player plays no sound of its own: only the widget's sound is heard.
  SoundAsset* sound = Sound.Get();
  ProgramContext* context = GetProgramSession();
  // The louder of the two volume options is used, or full volume without a program context.
  const float volume = context ? std::max(context->GetFloatOption4(), context->GetFloatOption2()) : 1.0f;
  if (sound) PlayingSound = SpawnSound2D(this, sound, volume, 1.0f, 0.0f, true);
  if (PauseGame)
    if (World* world = GetWorld()) world->SetPaused(true);
  // Set even when there is no sound to play, because StepFrame goes no further without it.
  Started = 1;
}

// Serves both the natural end and a skip. The game runs again from the start of the fade, and the
// sound fades over the same time as the picture.
void MediaScreenWidget::BeginFadeOut() {
  World* world = GetWorld();
  if (PauseGame && world && world->IsPaused()) world->SetPaused(false);
  FadeOutLeft = FadeOutSeconds;
  if (AudioComponent* playing = PlayingSound.Get(); playing && playing->IsPlaying())
    playing->FadeOut(FadeOutSeconds, 0.0f);
  // With no fade time StepFrame's fade branch never runs, so the media has to be closed here.
  if (FadeOutSeconds <= 0.0f) CloseMedia();
}

// Handles one subtitle at a time in list order, so the list must be sorted by time. One lasting
// from 2.0 to 4.5 seconds appears on the first frame past 2.0 and goes on the first past 4.5.
void MediaScreenWidget::UpdateSubtitles(float seconds) {
  if (NextSubtitle < 0 || NextSubtitle >= Subtitles.Num()) return;
  const MediaSubtitle& next = Subtitles[NextSubtitle];
  TextWidget* text = SubtitleText.Get();
  // The widget's visibility tells whether the current text is already up, so the text is set once
  // and not on each frame.
  if (seconds > next.StartSeconds && text && !text->IsVisible()) {
    text->SetText(MakeKeyedText(next.TextKey));
    text->SetVisibility(WidgetVisibility_HitTestInvisible);
  }
  if (seconds > next.EndSeconds) {
    if (text) {
      text->SetVisibility(WidgetVisibility_Hidden);
      text->SetText(DisplayText());
    }
    // Moves on even without a text widget, and by one entry per call at most.
    ++NextSubtitle;
  }
}

void MediaScreenWidget::Finish() {
  if (Finished) return;
  // Set before anything else, so that a resumed function that calls Finish again returns at the
  // guard above.
  Finished = 1;
  // The waiting call resumes first, whatever else is left to undo.
  if (ObjectBase* target = Resume.Target.Get(); target && !Resume.FunctionName.IsNone())
    CallFunctionByName(target, Resume.FunctionName, int32_t{Resume.CallId});
  if (AudioComponent* playing = PlayingSound.Get()) {
    playing->Stop();
    playing->DestroyComponent();
  }
  PlayingSound = nullptr;
  World* world = GetWorld();
  // Needed again here because a clip that ends by itself or is closed directly may not have passed
  // through BeginFadeOut.
  if (PauseGame && world && world->IsPaused()) world->SetPaused(false);
  // The travel uses this widget as its context, so it is asked for before the widget leaves the
  // screen.
  if (!LevelAfter.IsNone()) TravelToLevel(this, LevelAfter, true, WideText(), false);
  // With the handler gone, a later close of the player no longer calls back into this widget.
  if (MediaPlayer* player = Player.Get()) player->onClosed.clear();
  if (HideOverlay) SetPlayerOverlayShown(true);
  SetControlMediaFlag(false);
  RemoveWidgetFromParent();
}
