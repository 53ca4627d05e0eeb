// The toolkit's program-wide state back to its start (tests).
#include "toolkit/Form.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Viewer.h"
#include "toolkit/Windows.h"

// Returns the toolkit's shared state to its start so each test begins alike: the palette maps each
// entry to itself, the windows, choice box and viewer counters are default-built, and both codes
// are zero.
void ResetToolkit() {
  for (uint8_t i = 0; i < 16; ++i)
    Palette[i] = i;
  VideoSeg = 0xB800;
  DirectVideo = true;
  ErrorWindow = MessageWindow = ViewerWindow = WindowSpec{};
  SetTimeStampBase(TimeStampBase::Month);
  SetFormVariant(FormVariant::Veltran);
  ForcedExitCode = 0;
  ChoiceBox = ChoiceSpec{};
  IoCode = 0;
  ViewerStats() = ViewerStatsRecord{};
}
