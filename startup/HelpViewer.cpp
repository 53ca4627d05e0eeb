/*
 * Builds the help menu from a fixed table of topics and shows the chosen topic's file in the
 * report viewer. FillHelpMenu must have filled HelpMenu before ShowHelpMenu runs it. ShowHelpMenu
 * sets up ViewerWindow once, then each pick changes only its title and opens the viewer, where F3
 * and F4 move between the lines holding TopicMark. The menu loops until Esc.
 */
#include "startup/HelpViewer.h"

#include "platform/Keyboard.h"
#include "startup/MainMenu.h"
#include "startup/StartupState.h"
#include "toolkit/Viewer.h"

MenuSpec HelpMenu;

namespace {

struct Topic {
  const char* Entry;
  const char* Title;
  const char* File;
};
// Table order is menu order: entry i becomes menu item i+1, with hot key '1'+i.
constexpr Topic Topics[] = {
    {"1. General Help", "General Help", "VELTRANO.HP1"},
    {"2. Communication Parameters", "Communication Parameters Help", "VELTRANO.HP2"},
    {"3. Online Help", "Online Help", "VELTRANO.HP3"},
    {"4. Advanced Functions Help", "Advanced Functions Help", "VELTRANO.HP4"},
    {"5. Troubleshooting Guide", "Troubleshooting Guide", "VELTRANO.HP5"},
};
constexpr int TopicCount = sizeof Topics / sizeof Topics[0];

// Lines holding this character start a topic inside a help file.
constexpr char TopicMark[] = "\xFA";

constexpr uint8_t ViewLeft = 18, ViewTop = 3, ViewWidth = 59, ViewHeight = 16;

void SetUpViewerWindow() {
  ViewerWindow = {.Left = ViewLeft,
                  .Top = ViewTop,
                  .Width = ViewWidth,
                  .Height = ViewHeight,
                  .FrameBack = Palette[Magenta],
                  .Back = Palette[Blue],
                  .Fore = Palette[Yellow],
                  .Shadow = 1,
                  .FrameStyle = 3,
                  .Title = "On-Line Help Access",
                  .ExtraLines = 4,
                  .Lines = {"Home=To Top    {\x18}=Up Line   PgUp=Page Up    F7=Print",
                            "End =To Bottom {\x19}=Down Line PgDn=Page Down     Info ",
                            "F3 = NEXT HELP TOPIC         F4 = PREVIOUS HELP TOPIC"},
                  .Footer = "Press {Esc} Key to Exit"};
}

void ShowTopic(const Topic& t) {
  ViewerWindow.Title = t.Title;
  // The text runs two columns narrower than the window, 57 of 59.
  ViewReport(ProgramStack, {.FirstFile = t.File,
                            .Left = ViewLeft,
                            .Top = ViewTop,
                            .TextWidth = ViewWidth - 2,
                            .PageHeight = ViewHeight,
                            .NextMarkKey = Scan::F3,
                            .PrevMarkKey = Scan::F4,
                            .MarkText = TopicMark,
                            .Printer = &PrinterFile});
}

} // namespace

void FillHelpMenu() {
  MenuSpec& m = HelpMenu;
  m = ProgramMenu(12, 8, 30, 5, "Help on using Veltrano");
  m.Count = TopicCount;
  for (int i = 0; i < TopicCount; ++i) {
    // Menu items are counted from 1, so slot 0 stays unused.
    m.HotKeys[i + 1] = static_cast<char>('1' + i);
    m.Items[i + 1] = Topics[i].Entry;
  }
  m.ExtraLines = 4;
  m.Lines[0] = "  Hit Option Number or";
  m.Lines[1] = " \x18-Up \x19-Down and Press Enter";
  m.Lines[2] = "  ESC - Return to Previous";
}

void ShowHelpMenu() {
  SetUpViewerWindow();
  int selected = 1;
  // Zero only on the first pass; after a topic has been viewed, RunMenu is told the menu's window
  // is already on screen.
  uint8_t windowOpen = 0;
  int choice;
  do {
    choice = RunMenu(HelpMenu, selected, windowOpen, ProgramStack, MainMenuKeys);
    windowOpen = 1;
    // Choice 0 (Esc) ends the loop; any number outside 1..TopicCount just shows the menu again.
    if (choice >= 1 && choice <= TopicCount) ShowTopic(Topics[choice - 1]);
  } while (choice != 0);
  CloseMenu(HelpMenu, ProgramStack);
}
