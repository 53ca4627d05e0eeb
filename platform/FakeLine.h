#pragma once
// A host line in memory, for tests: what the program sends is kept, what the
// far side says is fed in by the test (directly or from a responder that
// reacts to what was sent).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SerialLine.h"

class FakeLine : public SerialLine {
public:
  // Everything the line took, in order.
  std::string Sent;
  // Bytes from the far side not yet read by the kit.
  std::deque<uint8_t> Incoming;
  // How many more bytes the line takes before it is full (a stalled peer).
  size_t Room = SIZE_MAX;
  // Carrier detect as the far side shows it.
  bool Carrier = true;
  // The line vanished: reads and writes fail.
  bool Gone = false;
  // Apply answers false (the line refuses every setting).
  bool RefuseSettings = false;
  // Every Apply, in order.
  std::vector<LineSettings> Applied;
  // Called after every write that took bytes, with those bytes: the far
  // side's reaction (a scripted modem feeding its reply).
  std::function<void(FakeLine&, std::string_view)> OnSent;
  // Reads taken from Incoming so far (each Read that returned bytes).
  long Reads = 0;
  // What is fed enters the input queue at once, as a UART's interrupts would
  // put it; false: a part at a time, as from a kernel-backed line (read when
  // the kit next installs the port).
  bool Instant = true;

  // The far side sends these bytes.
  void Feed(std::string_view bytes);

  long Read(uint8_t* out, size_t max) override;
  long Write(const uint8_t* data, size_t size) override;
  bool CarrierDetect() override { return Carrier && !Gone; }
  bool Apply(const LineSettings& settings) override;
  int Descriptor() const override { return -1; }
  bool InstantInput() const override { return Instant; }
  std::string Name() const override { return "fake"; }
};

// A fake line with a modem on it that answers each command line ending in a
// carriage return: "OK", or "NO CARRIER" to a dial. The headless PC's ports
// have one each unless a test says otherwise.
std::unique_ptr<FakeLine> MakeAnsweringModem();

// Gives the port a fresh fake line owned by the kit and returns it; valid
// until the kit is reset or another line is attached to the port.
FakeLine& AttachFakeLine(uint16_t port);
