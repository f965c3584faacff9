#pragma once
// The settings sections of the configuration: the five sections of engine.ini whose keys are
// registered settings (key = setting name), applied in this order at start-up with the
// sections' source tag. Our choice of names: one section per area of the program.
#include <array>
#include <cstdint>

class ConfigStore;

inline constexpr const char* kSettingsSectionsFile = "engine";
inline constexpr std::array<const char*, 5> kSettingsSections = {
    "StartupSettings", "SystemSettings", "RenderSettings", "FrameSettings", "GameSettings"};

// Applies every key of the five sections to the setting of that name with the tag. An unknown
// setting or a value it cannot take is logged as a warning and skipped. Answers the number of
// settings applied.
int ApplySettingsSections(ConfigStore& store, uint32_t sourceTag);
