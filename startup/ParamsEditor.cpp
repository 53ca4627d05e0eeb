#include "startup/ParamsEditor.h"

bool DecoderRequired = false;

// The real form comes with the parameters editor.
bool BuildParametersForm() {
  return true;
}

// The real editor comes with the parameters editor.
void EditCommParameters() {}
