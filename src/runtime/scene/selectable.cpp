// The controls' shared state; see selectable.h.
#include "runtime/scene/selectable.h"

void Selectable::OnPointerHeld(bool held) {
  if (held) ++holds_;
  else if (holds_ > 0) --holds_;
}
