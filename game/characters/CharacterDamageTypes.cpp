/*
 * Registers the damage types with the reflection; only FeedbackDamageType has members, so the
 * other two describe nothing.
 */
#include "game/characters/CharacterDamageTypes.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(FeedbackDamageType, d) {
  d.Member("FeedbackAsset", &FeedbackDamageType::FeedbackAsset).Member("FeedbackScale", &FeedbackDamageType::FeedbackScale);
}
GW_DESCRIBE_CLASS(ImmuneClassDamageType, d) { (void)d; }
GW_DESCRIBE_CLASS(LethalDamageType, d) { (void)d; }
