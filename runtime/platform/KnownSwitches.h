#pragma once
// The switches the program knows. Code that reads a switch declares it once (a static
// SwitchDeclaration beside the reading code); at start-up every other switch on the command line
// is reported as an error (the run goes on: an unknown switch changes nothing).
// Names without the leading "-", compared without case. A value switch is given as -name=value.
#include <string>
#include <string_view>
#include <vector>

enum class SwitchForm { Flag, Value };

void DeclareSwitch(std::string_view name, SwitchForm form);
// The switches of the text not declared in their form ("-frames" without a value is unknown
// when only -frames=N is declared). A lone "-" is reported as an empty switch.
std::vector<std::u16string> FindUnknownSwitches(std::u16string_view commandLine);

struct SwitchDeclaration {
  SwitchDeclaration(std::string_view name, SwitchForm form) { DeclareSwitch(name, form); }
};
