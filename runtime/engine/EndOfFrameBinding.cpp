/*
 * Holds the one process-wide binding, built on the first call.
 */
#include "runtime/engine/EndOfFrameBinding.h"

DelegateBinding<EndOfFrameSignature>& GetEndOfFrameBinding() {
  static DelegateBinding<EndOfFrameSignature> binding;
  return binding;
}
