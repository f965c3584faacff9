/*
 * Declares the launcher's command-line switches to the runtime through one file-local table built
 * during static initialisation. The names are written out here separately from the LaunchSwitch
 * constants, so renaming a switch means changing both places.
 */
#include "launch/LaunchSwitches.h"

#include "runtime/platform/KnownSwitches.h"

namespace {
// Flag entries stand alone and Value entries carry text after an equals sign: -console is a Flag,
// -data-dir=DIR a Value.
const SwitchDeclaration gSwitches[] = {
    {"secondary", SwitchForm::Flag},
    {"no-guard", SwitchForm::Flag},
    {"unattended", SwitchForm::Flag},
    {"no-crash-report", SwitchForm::Flag},
    {"early-attach", SwitchForm::Flag},
    {"console", SwitchForm::Flag},
    {"console-all", SwitchForm::Flag},
    {"fixed-seed", SwitchForm::Flag},
    {"zero-seed", SwitchForm::Flag},
    {"deterministic", SwitchForm::Flag},
    {"log-times", SwitchForm::Flag},
    {"no-log-times", SwitchForm::Flag},
    {"log-wallclock", SwitchForm::Flag},
    {"all-feature-providers", SwitchForm::Flag},
    {"keep-feature-providers", SwitchForm::Flag},
    {"feature-provider", SwitchForm::Value},
    {"all-messages", SwitchForm::Flag},
    {"data-dir", SwitchForm::Value},
    {"render-thread", SwitchForm::Flag},
    {"tool", SwitchForm::Value},
    // Read by the runtime's frame timing.
    {"frames", SwitchForm::Value},
    {"seconds", SwitchForm::Value},
    {"fixed-dt", SwitchForm::Value},
    // Read by the command channel (runtime/engine/DebugCommandSwitch.h).
    {"cmd", SwitchForm::Value},
};
}  // namespace
