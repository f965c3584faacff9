#pragma once
// MediaScreenWidget: one media clip full-screen. Show makes the screen manager's media-screen
// class (its widget class "MediaScreen"), puts it on screen at z-order 5 and opens the source in
// the widget's player. Opened, it fades in and, two playing frames later, starts the clip's sound
// (as a 2-D sound at the louder of the two volume options) and, when asked, pauses the game; the
// subtitles of its key in the program context's table come and go by the clip's time; after the
// skippable time the record book's skip keys end it early. Near the end (or skipped) it fades out
// and closes the player; the player's close finishes the screen: the waiting script call resumes,
// the game unpauses, a level set is travelled to, the overlay comes back and the widget goes.
// A missing or refused source finishes at once, so a waiting script always resumes. Game thread.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/central/MediaSubtitle.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/UserWidget.h"

class AudioComponent;
class MediaPlayer;
class MediaSource;
class SoundAsset;
class TextWidget;

// What a caller asks of the screen, in this order.
struct MediaScreenSettings {
  float SkippableAfterSeconds = -1.0f;  // negative: never skippable
  uint8_t PauseGame = 0;
  float FadeInSeconds = 0.0f;
  float FadeOutSeconds = 0.0f;
  uint8_t Skippable = 0;
  uint8_t HideOverlay = 0;
  NameValue SubtitleKey;
  WeakObjectPtr<SoundAsset> Sound;  // null: the player's own sound (this player has none)
};

// The waiting script call the screen resumes when it finishes. The resume calls FunctionName on
// Target with the call id (our choice of how this program resumes a waiting call).
struct MediaResumeRecord {
  int32_t Link = -1;
  int32_t CallId = -1;
  NameValue FunctionName;
  WeakObjectRef Target;
};

class MediaScreenWidget : public UserWidget {
  GW_CLASS(MediaScreenWidget, UserWidget)

 public:
  // Our choices: the screen manager's class name, the subtitle child, the z-order, the frames
  // before the sound, the record list of the skip keys and its selectors.
  static inline const char* const kWidgetClassName = "MediaScreen";
  static inline const char* const kSubtitleName = "Subtitle";
  static constexpr int32_t kZOrder = 5;
  static constexpr int32_t kSoundDelayFrames = 2;
  static constexpr int32_t kSkipKeyList = 7;
  static constexpr uint8_t kSkipKeyId = 2;
  static constexpr int32_t kSkipKeySelector = 2;

  static inline const ScriptEvent<void()> OnStarted{"OnStarted"};
  static inline const ScriptEvent<void()> OnBecameSkippable{"OnBecameSkippable"};
  static inline const ScriptEvent<void()> OnSkipped{"OnSkipped"};

  MediaScreenWidget();

  // The widget, on screen and opening, or null (no world, no class, not a media screen).
  static MediaScreenWidget* Show(ObjectBase* context, MediaSource* source, const MediaScreenSettings& settings,
                                 const MediaResumeRecord& resume, const DynamicArray<NameValue>& extra,
                                 NameValue level);
  static MediaScreenWidget* ShowSimple(ObjectBase* context, MediaSource* source, const MediaScreenSettings& settings);

  void Finish();
  void CloseMedia();
  void OnMediaOpened();
  void OnMediaOpenFailed();
  void OnMediaEndReached();
  void RaiseSkipped() { OnSkipped.Raise(this); }
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // One frame of the clip's update (the tick's body; tests call it).
  void StepFrame(float deltaSeconds);

  float SkippableAfterSeconds = -1.0f;
  uint8_t PauseGame = 0;
  float FadeInSeconds = 0.0f;
  float FadeOutSeconds = 0.0f;
  uint8_t Skippable = 0;
  uint8_t HideOverlay = 0;
  NameValue SubtitleKey;
  WeakObjectPtr<SoundAsset> Sound;
  WeakObjectPtr<MediaPlayer> Player;  // the widget's own player unless its data names another
  WeakObjectPtr<MediaSource> Source;
  WeakObjectPtr<AudioComponent> PlayingSound;
  DynamicArray<NameValue> SkipKeys;
  NameValue LevelAfter;
  DynamicArray<NameValue> Extra;
  MediaResumeRecord Resume;
  WeakObjectPtr<TextWidget> SubtitleText;
  float FadeInLeft = 0.0f;
  float FadeOutLeft = 0.0f;
  uint8_t ClipRunning = 0;
  uint8_t SkipKeysToLoad = 1;
  uint8_t Started = 0;
  int32_t FramesBeforeSound = 0;
  DynamicArray<MediaSubtitle> Subtitles;
  int32_t NextSubtitle = 0;
  uint8_t Finished = 0;

 private:
  void Begin();
  void StartSound();
  void BeginFadeOut();
  void UpdateSubtitles(float seconds);
  void SetOpacity(float opacity);
  void SetPlayerOverlayShown(bool shown);
  void SetControlMediaFlag(bool open);
};
