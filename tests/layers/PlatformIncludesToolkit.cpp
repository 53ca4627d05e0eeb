// Must not build: the emulated PC may not see the toolkit above it.
#include "toolkit/Windows.h"
