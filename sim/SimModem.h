#pragma once
// A Hayes-compatible modem as seen from its serial line: commands in, echo
// and result codes out, a dial whose outcome the number decides, and after
// CONNECT the line handed to the far end (a SimPeer) until either side hangs
// up. No descriptors and no clock of its own: the caller feeds bytes with
// the time in milliseconds, calls Advance as time passes and takes what the
// modem sends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sim/HayesParser.h"
#include "sim/SimPeer.h"

struct SimModemOptions {
  // Speed reported by CONNECT for the service's number; 0: a bare CONNECT.
  unsigned ConnectSpeed = 1200;
  // Command lines the modem ignores (no echo, no result) before it answers:
  // 2 makes it answer only the third initialisation.
  unsigned DeafLines = 0;
  // Time from the end of the number to the answer, besides the dialling.
  unsigned AnswerMs = 1000;
  // The far end of a connected call; nullptr gives a silent one.
  std::function<std::unique_ptr<SimPeer>()> MakePeer;
};

// How a dialled number ends (see the README's table).
struct DialOutcome {
  enum Kind : uint8_t { Connect, Busy, NoAnswer, NoCarrier } What = NoCarrier;
  unsigned Speed = 0;    // for Connect; 0: bare CONNECT
  std::string SpeedText; // what follows "CONNECT " when it is not a plain speed
};
// The service's number decides by its last two digits after 55501.
DialOutcome OutcomeOf(const std::string& digits, unsigned serviceSpeed);

class SimModem {
public:
  explicit SimModem(SimModemOptions options = {});
  ~SimModem();

  // Bytes from the terminal at time now.
  void Receive(const uint8_t* data, size_t size, int64_t nowMs);
  // Lets timed events happen (guard times, the dial's answer).
  void Advance(int64_t nowMs);
  // Up to max bytes for the terminal; nothing while it has sent XOFF.
  size_t Take(uint8_t* out, size_t max);
  // True while bytes wait for the terminal (ignores the peer's).
  bool HasOutput() const;
  // When Advance has something to do next; -1 for nothing timed.
  int64_t NextEventMs() const;
  bool Carrier() const { return Mode == State::Online || Mode == State::OnlineCommand; }
  bool Online() const { return Mode == State::Online; }
  // S register (0..255).
  uint8_t Register(int n) const { return S[n & 0xFF]; }

private:
  enum class State : uint8_t { Command, Dialling, Online, OnlineCommand };

  void CommandByte(uint8_t b, int64_t nowMs);
  void OnlineByte(uint8_t b, int64_t nowMs);
  void RunLine(const std::string& line, int64_t nowMs);
  bool RunCommand(const AtCommand& c, int64_t nowMs, bool& resultSent);
  void StartDial(const std::string& dial, int64_t nowMs);
  void EndDial();
  void HangUp();
  void Result(int code, const std::string& words);
  void ResultOk() { Result(0, "OK"); }
  void ResultError() { Result(4, "ERROR"); }
  void ConnectResult(const DialOutcome& o);
  void Send(const std::string& bytes);
  void Defaults();

  SimModemOptions Options;
  State Mode = State::Command;
  uint8_t S[256] = {};
  bool Echo = true, Verbose = true, Quiet = false;
  int ResultLevel = 4;
  bool XoffReceived = false;
  CommandLineReader Reader;
  std::string LastLine;
  unsigned LinesIgnored = 0;
  std::string Out; // echo and results waiting for the terminal

  // Dialling.
  DialOutcome Pending;
  int64_t AnswerAt = 0;

  // "+++": guard time before, the three characters, guard time after.
  int64_t LastByteMs = -1;
  int EscapeCount = 0;
  int64_t EscapeAt = -1; // when the third character came

  std::unique_ptr<SimPeer> Peer;
};
