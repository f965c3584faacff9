#pragma once
// Small script functions of the game-state unit: a placement read from a direction text, and the
// ratio of a level's progress.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"

// The identity transform unless the text holds the placement word; then the yaw is chosen by the
// first of the four direction words the text lacks (all four present: no turn), and the
// translation is the location moved forward along that yaw by a fixed distance.
Transform MakeTransformFromDirectionText(WideText text, const Vector3& location);

// (current - offset - base) / (current - base); 0 when current equals base.
float LevelRatio(int32_t current, int32_t base, int32_t offset);
