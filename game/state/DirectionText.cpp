#include "game/state/DirectionText.h"

#include "runtime/math/Rotation.h"

namespace {

// Our choices: the placement word, the four direction words in the order they are tested, the
// yaw each one's absence gives, and the distance moved forward.
constexpr const char16_t* kPlacementWord = u"Place";  // 5 characters
constexpr const char16_t* kDirectionWords[4] = {u"East", u"West", u"Nort", u"Sout"};
constexpr float kDirectionYaws[4] = {90.0f, 0.0f, 180.0f, 270.0f};
constexpr float kPlacementDistance = 100.0f;

}  // namespace

Transform MakeTransformFromDirectionText(WideText text, const Vector3& location) {
  Transform result;
  if (!FindWideTextNoCase(text.CStr(), kPlacementWord)) return result;
  for (int i = 0; i < 4; ++i) {
    if (!FindWideTextNoCase(text.CStr(), kDirectionWords[i])) {
      result.rotation = Rotation(0.0f, kDirectionYaws[i], 0.0f).ToQuaternion();
      break;
    }
  }
  result.translation = location + result.rotation.GetForwardVector() * kPlacementDistance;
  return result;
}

float LevelRatio(int32_t current, int32_t base, int32_t offset) {
  if (current == base) return 0.0f;
  return static_cast<float>(current - offset - base) / static_cast<float>(current - base);
}
