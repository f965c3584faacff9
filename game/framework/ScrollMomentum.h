#pragma once
// The glide of a scrolled content after a fling: the offset accumulator eases toward the
// velocity, the velocity decays, and the scroll position of the content's scroll container moves
// by the offset, clamped to its ends (stopping the motion there). Game thread only.
class Widget;

// Our choices: the speed below which the motion counts as stopped, the two easing rates and the
// velocity's keep factor per second.
inline constexpr float kScrollStopSpeed = 1.0f;
inline constexpr float kScrollSlowRate = 2.0f;
inline constexpr float kScrollFastRate = 8.0f;
inline constexpr float kScrollKeep = 1.0f;

// A content outside a scroll container only eases its offset and velocity: there is no position
// to move or clamp. Null content does nothing.
void StepScrollMomentum(Widget* content, float& offset, float& velocity, float deltaSeconds);
