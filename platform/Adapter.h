#pragma once
#include "platform/HostSettings.h"
// The graphics library's adapter detection: what the host settings fit.
AdapterKind DetectGraphicsAdapter();
