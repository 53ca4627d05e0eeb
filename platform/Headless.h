#pragma once
// The headless front-end: nothing is drawn; keys come from whatever input a
// test or a scripted run installs; waits run on the virtual clock. The
// screen is read directly from Screen().
#include <memory>

class Frontend;
// A new headless front-end (the default of CurrentFrontend()).
std::unique_ptr<Frontend> MakeHeadlessFrontend();

// Where a headless run's keys come from. The default delivers nothing.
class HeadlessInput {
public:
  virtual ~HeadlessInput() = default;
  // Queues the keys that are due now; true when any were.
  virtual bool DeliverDueKeys() { return false; }
  // A wait on the virtual clock found nothing to deliver.
  virtual void NothingDue() {}
  // A watched descriptor had news during a wait.
  virtual void PeerSpoke() {}
};
// Installs the input of every headless front-end; nullptr for none. The
// caller keeps it alive while it is installed.
void SetHeadlessInput(HeadlessInput* input);
