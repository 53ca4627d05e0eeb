#pragma once
// The online session: main-menu choice 1 and the terminal's status line.

// Main-menu choice 1.
void GoOnline();
// Draws the terminal's status line; keyHints adds the F1 and F7 hints,
// clear wipes rows 24 and 25 first.
void DrawStatusLine(bool keyHints, bool clear);
