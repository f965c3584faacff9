/*
 * Registers the listener's handlers with reflection under the names that named bindings use, each
 * with the names of the parameters it takes.
 */
#include "tests/game/framework/OptionWidgetsFixture.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(OptionListener, d) {
  d.Function("OnIndex", &OptionListener::OnIndex, {"Index"})
      .Function("OnEnd", &OptionListener::OnEnd, {"Index"})
      .Function("OnStepped", &OptionListener::OnStepped, {"Backwards"})
      .Function("OnChosen", &OptionListener::OnChosen, {"Instigator"})
      .Function("OnActive", &OptionListener::OnActive, {"Menu", "Entry"});
}
