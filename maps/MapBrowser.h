#pragma once
// The stored-maps browser: the .PIC files of the current directory in a
// small list, marked with Space, viewed with Enter, deleted with F3.
#include <string>
#include <vector>

#include "toolkit/Windows.h"

struct PickNode {
  bool Marked = false;
  std::string Name; // without the extension, up to 12
};
// Kept in ascending order of Name, by character code.
using PickListNodes = std::vector<PickNode>;

// Separates the names of a selection.
constexpr char SelectionSeparator = '\x80';
constexpr size_t MaxSelection = 255;

// Every *.PIC of the current directory, inserted in order, unmarked.
void ScanMapFiles(PickListNodes& list);
// Runs the list in its window; returns the selection (empty for Esc) and
// whether F3 chose deleting. Marks are cleared when the selection is built.
// A selection that would pass 255 characters keeps the names that fit whole
// and says so.
std::string PickList(PickListNodes& list, const WindowSpec& window, bool& deleteChosen);
