#include "online/Online.h"

// The real online session comes with the terminal.
void GoOnline() {}

// The real status line comes with the terminal.
void DrawStatusLine(bool, bool) {}
