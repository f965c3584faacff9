/*
 * Runs animation assets as timed plays, tracking position and weight and raising their events. The
 * plays share the list montages_: PlaySlotAnimation adds one, StopMontage ends it or starts its
 * blend-out, and TickLogic advances it. Removal goes through EndMontage, which also tells
 * onMontageEnded. Event handlers and that callback may start or stop plays themselves, so the
 * loops that end plays walk by index from the back and do not rely on references across such
 * calls.
 */
#include "runtime/world/AnimationLogic.h"

#include <algorithm>

#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"

GW_DESCRIBE_CLASS(AnimationLogic, d) { (void)d; }

namespace {
// The mode that only raises its event and is not kept.
constexpr int32_t kRaiseOnlyMode = 6;
const NameValue kModeEvent("AnimationLogicModeChanged");
}  // namespace

SkeletalMeshComponent* AnimationLogic::GetOwningMesh() const { return CastObject<SkeletalMeshComponent>(GetOwner()); }

Actor* AnimationLogic::GetOwningActor() const {
  const SkeletalMeshComponent* mesh = GetOwningMesh();
  return mesh ? mesh->GetOwnerActor() : nullptr;
}

float AnimationLogic::PlayMontage(AnimationAsset* asset, float rate, NameValue startSection) {
  if (!asset) return 0.0f;
  // The section is resolved before anything starts, so an unknown name answers 0 and leaves a
  // running play of the asset undisturbed.
  const float start = startSection.IsNone() ? 0.0f : asset->FindSection(startSection);
  if (start < 0.0f) return 0.0f;
  const float length = PlaySlotAnimation(asset, NameValue(), asset->blendIn, asset->blendOut, rate, 1);
  if (length <= 0.0f) return 0.0f;
  montages_.back().position = start;
  // The time left from the section's start: duration 2, start 0.5 and rate 1.5 give 1 second.
  return (asset->duration - start) / rate;
}

float AnimationLogic::PlaySlotAnimation(AnimationAsset* asset, NameValue slot, float blendIn, float blendOut, float rate,
                                        int32_t loops) {
  if (!asset || rate <= 0.0f || loops < 1 || asset->duration <= 0.0f) return 0.0f;
  // Starting an asset that is already in the list first ends its old play as interrupted.
  for (size_t i = montages_.size(); i-- > 0;)
    if (montages_[i].asset.Get() == asset) EndMontage(i, true);
  MontageInstance play;
  play.asset.Set(asset);
  play.rate = rate;
  play.loopsLeft = loops;
  play.blendIn = std::max(blendIn, 0.0f);
  // Capped at the duration so that the natural blend-out cannot begin before position 0: a
  // blend-out of 3 on a 1 second asset becomes 1.
  play.blendOut = std::min(std::max(blendOut, 0.0f), asset->duration);
  play.weight = play.blendIn > 0.0f ? 0.0f : 1.0f;
  play.slot = slot;
  montages_.push_back(play);
  // Events at the very start fire now.
  for (const AnimationMark& event : asset->events)
    if (event.time <= 0.0f) {
      // TickLogic fires events that lie after the position a step began at, so a mark at 0 would
      // be missed by the first step.
      RaiseAnimationEvent(event.name);
      if (auto* notify = event.notify.GetAs<AnimationNotify>()) notify->Notify(GetOwningMesh(), asset, 0);
    }
  // Covers the requested loops: 2 seconds at rate 0.5 with three loops gives 12. The asset's own
  // looping flag does not enter into it.
  return asset->duration / rate * static_cast<float>(loops);
}

// A null asset stops all plays. Without a blend time a play ends at once; otherwise TickLogic
// fades it and ends it later. A play already stopping keeps its first blend-out, so repeated calls
// do not prolong it.
void AnimationLogic::StopMontage(float blendOut, const AnimationAsset* asset) {
  for (size_t i = montages_.size(); i-- > 0;) {
    MontageInstance& play = montages_[i];
    if (asset && play.asset.Get() != asset) continue;
    if (blendOut <= 0.0f) {
      EndMontage(i, true);
    } else if (!play.stopping) {
      play.blendingOut = play.stopping = true;
      play.blendOutTime = blendOut;
      play.blendOutElapsed = 0.0f;
    }
  }
}

void AnimationLogic::BlendOutNamed(NameValue assetName, float blendOut) {
  // Walks a copy because StopMontage may erase entries from montages_.
  for (const MontageInstance& play : std::vector<MontageInstance>(montages_))
    if (const auto* asset = play.asset.GetAs<AnimationAsset>(); asset && asset->GetName() == assetName)
      StopMontage(blendOut, asset);
}

// A play that is blending out no longer counts here, though IsMontageActive still reports it until
// it is removed.
bool AnimationLogic::IsMontagePlaying(const AnimationAsset* asset) const {
  for (const MontageInstance& play : montages_)
    if ((!asset || play.asset.Get() == asset) && !play.blendingOut) return true;
  return false;
}

bool AnimationLogic::IsMontageActive(const AnimationAsset* asset) const {
  for (const MontageInstance& play : montages_)
    if (!asset || play.asset.Get() == asset) return true;
  return false;
}

NameValue AnimationLogic::GetCurrentSection(const AnimationAsset* asset) const {
  for (const MontageInstance& play : montages_)
    if (play.asset.Get() == asset) return asset->SectionAt(play.position);
  return NameValue();
}

int32_t AnimationLogic::CountPlaying(const AnimationAsset* asset) const {
  return static_cast<int32_t>(
      std::count_if(montages_.begin(), montages_.end(), [asset](const MontageInstance& p) { return p.asset.Get() == asset; }));
}

void AnimationLogic::RaiseAnimationEvent(NameValue event) {
  // Recorded before the lookup, so the event is kept even when this object has no function of that
  // name.
  raisedEvents_.push_back(event);
  if (FindFunctionByName(this, event)) CallFunctionByName(this, event);
}

void AnimationLogic::SetAnimationLogicMode(int32_t mode) {
  if (mode != kRaiseOnlyMode) mode_ = mode;
  // Raised on each call, also when the mode stays the same.
  RaiseAnimationEvent(kModeEvent);
}

void AnimationLogic::EndMontage(size_t index, bool interrupted) {
  auto* asset = montages_[index].asset.GetAs<AnimationAsset>();
  // Erased before the callback, which therefore sees the list without this play and may start the
  // asset again. The asset passed on is null if it no longer exists.
  montages_.erase(montages_.begin() + static_cast<std::ptrdiff_t>(index));
  if (onMontageEnded) {
    // Called through a copy, so the handler may replace onMontageEnded while it runs.
    const auto callback = onMontageEnded;
    callback(asset, interrupted);
  }
}

void AnimationLogic::TickLogic(float deltaSeconds) {
  // By index from the end: ending a play (and its callback) may change the list.
  for (size_t i = montages_.size(); i-- > 0;) {
    // A callback may have removed several plays, leaving this index past the end.
    if (i >= montages_.size()) continue;
    MontageInstance& play = montages_[i];
    const auto* asset = play.asset.GetAs<AnimationAsset>();
    if (!asset) {
      EndMontage(i, true);
      continue;
    }
    play.elapsed += deltaSeconds;
    if (play.stopping) {
      play.blendOutElapsed += deltaSeconds;
      // After 0.2 of a 0.5 second blend-out the weight is 0.6. The divisor is above zero because
      // StopMontage ends a play at once when given no blend time.
      play.weight = std::max(0.0f, 1.0f - play.blendOutElapsed / play.blendOutTime);
      if (play.blendOutElapsed >= play.blendOutTime) {
        EndMontage(i, true);
        continue;
      }
    }
    const float before = play.position;
    play.position += deltaSeconds * play.rate;
    // Collected now and fired at the end of the step, because a handler may change montages_ and
    // invalidate play.
    std::vector<NameValue> passed;
    std::vector<WeakObjectRef> notifies;
    // Open at the start and closed at the end, so neighbouring steps do not fire a mark twice:
    // steps 0.2 to 0.3 and 0.3 to 0.4 fire a mark at 0.3 in the first.
    for (const AnimationMark& event : asset->events)
      if (event.time > before && event.time <= play.position) {
        passed.push_back(event.name);
        notifies.push_back(event.notify);
      }
    bool ended = false;
    if (play.position >= asset->duration) {
      if (play.loopsLeft > 1 || asset->looping) {
        if (!asset->looping) --play.loopsLeft;
        // The overshoot carries into the next loop: position 1.1 of a 1 second asset becomes 0.1.
        play.position -= asset->duration;
      } else {
        ended = true;
      }
    }
    // A requested stop has already set its own weight above, which the natural blends must not
    // overwrite.
    if (!play.stopping) {
      const bool lastLoop = play.loopsLeft == 1 && !asset->looping;
      // With duration 2 and a blend-out of 0.5 the fade begins at 1.5, and at position 1.75 the
      // weight is 0.5.
      const float blendOutStart = asset->duration - play.blendOut;
      // The natural blend-out of the last loop: it still ends at the asset's end.
      play.blendingOut = lastLoop && play.blendOut > 0.0f && play.position >= blendOutStart;
      if (play.blendingOut)
        play.weight = std::max(0.0f, 1.0f - (play.position - blendOutStart) / play.blendOut);
      else
        play.weight = play.blendIn > 0.0f ? std::min(play.elapsed / play.blendIn, 1.0f) : 1.0f;
    }
    // Copied because play may dangle once handlers have run; the search below finds the entry
    // again by this reference.
    const WeakObjectRef ending = play.asset;
    for (size_t k = 0; k < passed.size(); ++k) {
      RaiseAnimationEvent(passed[k]);
      if (auto* notify = notifies[k].GetAs<AnimationNotify>())
        notify->Notify(GetOwningMesh(), const_cast<AnimationAsset*>(asset), 0);
    }
    if (!ended) continue;
    // An event handler may have changed the list: end the play of this asset where it now is.
    for (size_t j = montages_.size(); j-- > 0;) {
      if (montages_[j].asset == ending) {
        // Reaching the end by itself is reported as not interrupted.
        EndMontage(j, false);
        break;
      }
    }
  }
  // Runs once per tick after the plays have advanced, even when there are none.
  UpdateAnimation(deltaSeconds);
}
