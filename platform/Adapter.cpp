// The adapter the graphics library finds is the one the host settings fit.
#include "platform/Adapter.h"

AdapterKind DetectGraphicsAdapter() {
  return HostSettings().Adapter;
}
