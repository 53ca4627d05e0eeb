// Program-wide state of the form editor.
#include "toolkit/Form.h"
#include "toolkit/FormInternal.h"

uint8_t ForcedExitCode = 0;
ChoiceSpec ChoiceBox;

namespace {
// Veltran until SetFormVariant changes it; the field limit and the form's key rules read it.
FormVariant Variant = FormVariant::Veltran;
}

void SetFormVariant(FormVariant variant) {
  Variant = variant;
}
FormVariant CurrentFormVariant() {
  return Variant;
}

namespace FormDetail {

int FieldWidth(const FieldSpec& f) {
  // Len 0 gives 1 and Len 120 gives 80.
  return f.Len < 1 ? 1 : (f.Len > 80 ? 80 : f.Len);
}

int FieldLimit() {
  return Variant == FormVariant::Vsetup ? MaxSetupFormFields : MaxFormFields;
}

} // namespace FormDetail
