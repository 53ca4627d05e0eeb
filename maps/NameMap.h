#pragma once
// Naming the map saved during a session: NEWFILE.FIL becomes NAME.PIC.
void NameSavedMap();
