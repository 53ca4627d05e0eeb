#include "startup/HelpViewer.h"

MenuSpec HelpMenu;

void FillHelpMenu() {}
void ShowHelpMenu() {}
