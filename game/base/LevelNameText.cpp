/*
 * Searches and splits text, and derives a level's short name from such searches. FindTextIn serves
 * both SplitTextAtSeparator and ShortLevelNameOf, which test for its -1 before cutting.
 * GetOwningLevelShortName chooses which full name stands for the owning level and leaves the
 * trimming to ShortLevelNameOf.
 */
#include "game/base/LevelNameText.h"

#include <algorithm>

#include "runtime/object/ObjectBase.h"
#include "runtime/world/Level.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"

namespace {

// Needs at + needle.size() to be within text, as no bounds are checked here; FindTextIn ensures it
// through last.
bool MatchesAt(std::u16string_view text, size_t at, std::u16string_view needle, TextCase textCase) {
  for (size_t i = 0; i < needle.size(); ++i) {
    const char16_t a = text[at + i], b = needle[i];
    if (a != b && (textCase == TextCase::Sensitive || FoldWideTextUnit(a) != FoldWideTextUnit(b))) return false;
  }
  return true;
}

}  // namespace

int32_t FindTextIn(std::u16string_view text, std::u16string_view needle, TextCase textCase, SearchFrom from) {
  if (needle.empty() || needle.size() > text.size()) return -1;
  // Cannot wrap, because longer needles have already returned; 8 units and a 1-unit needle give 7.
  const size_t last = text.size() - needle.size();
  if (from == SearchFrom::Start) {
    for (size_t at = 0; at <= last; ++at) {
      if (MatchesAt(text, at, needle, textCase)) return static_cast<int32_t>(at);
    }
  } else {
    // The index is compared before it is decremented, so the unsigned loop visits last down to 0
    // and then stops.
    for (size_t at = last + 1; at-- > 0;) {
      if (MatchesAt(text, at, needle, textCase)) return static_cast<int32_t>(at);
    }
  }
  return -1;
}

bool SplitTextAtSeparator(const WideText& text, const WideText& separator, WideText* left, WideText* right,
                          TextCase textCase, SearchFrom from) {
  const std::u16string_view units = text.View();
  const int32_t at = FindTextIn(units, separator.View(), textCase, from);
  if (at < 0) return false;
  const int32_t length = text.Length();
  // Both outputs are made before either is written, so text may be one of them.
  const WideText before(units.substr(0, static_cast<size_t>(std::min(at, length))));
  const WideText after(units.substr(static_cast<size_t>(std::clamp(at + separator.Length(), 0, length))));
  if (left) *left = before;
  if (right) *right = after;
  return true;
}

WideText GetOwningLevelShortName(const ObjectBase* object) {
  const ObjectBase* owner = object ? object->GetOwner() : nullptr;
  if (!ClassChainTest(owner, Level::StaticClass())) return WideText();
  // The persistent level is named by the map loaded into it (with the world's prefix), a streamed
  // level by its own object name.
  const auto* level = static_cast<const Level*>(owner);
  World* world = level->GetWorld();
  if (level->IsPersistentLevel() && world && !world->GetMapName(false).empty()) return ShortLevelNameOf(world->GetMapName(false));
  // A streamed level (or sub-level instance) goes by the level file it was loaded from.
  if (!level->IsPersistentLevel() && world) {
    for (const StreamingLevel* streaming : world->GetStreamingLevels())
      if (streaming->GetLoadedLevel() == level) return ShortLevelNameOf(streaming->levelName.ToString());
  }
  // Reached by a persistent level without a world or map name, and by a streamed level not found
  // in the world's list.
  return ShortLevelNameOf(owner->GetName().ToString());
}

WideText ShortLevelNameOf(std::u16string_view levelName) {
  std::u16string_view text = levelName;
  const int32_t c = FindTextIn(text, std::u16string_view(&LevelPrefixSeparator, 1), TextCase::Ignore, SearchFrom::Start);
  // Zero counts as no prefix: a text starting with '_' is returned whole, with any variant suffix.
  if (c <= 0) return WideText(text);
  text = text.substr(static_cast<size_t>(c) + 1);
  const int32_t f = FindTextIn(text, std::u16string_view(&LevelVariantSeparator, 1), TextCase::Ignore, SearchFrom::End);
  // For "Lvl_Meadow-2", c is 3, text is now "Meadow-2" and f is 6, giving "Meadow". A '-' at index
  // 0 is kept, since cutting there would leave nothing.
  if (f > 0) text = text.substr(0, static_cast<size_t>(f));
  return WideText(text);
}
