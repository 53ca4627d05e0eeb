#include "online/Macros.h"

MacroKey MacroTable[MacroCount] = {};

// The real macro file reader comes with the macro keys.
void LoadMacros() {}

// The real macro editor comes with the macro keys.
void EditMacros() {}
