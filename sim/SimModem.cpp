/*
 * Simulates a command-mode modem with a peer behind it. Receive first runs Advance to fire
 * whatever timed event has come due, then handles each byte by mode: command lines are parsed and
 * run, any byte aborts dialling, and online bytes go to the peer while the escape sequence is
 * watched for. Dialling works out how long the dial string takes and picks an outcome from the
 * digits; once that time passes, EndDial connects, making a peer for the call. Results collect in
 * Out, and Take drains Out before any peer bytes, releasing nothing while XOFF is held.
 * NextEventMs gives the time at which Advance must run without new input.
 */
#include "sim/SimModem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Flow-control bytes are taken by the modem in every mode and never reach the line reader or the
// peer.
constexpr uint8_t Xon = 0x11, Xoff = 0x13;

// The far end until a service is linked in: it says nothing and never hangs up.
class SilentPeer : public SimPeer {
public:
  void Connected(unsigned) override {}
  void Received(const uint8_t*, size_t) override {}
  size_t Take(uint8_t*, size_t) override { return 0; }
  bool HungUp() const override { return false; }
};

bool IsDialDigit(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

// Used only to time pulse dialling, e.g. '7' takes 7 * 100 + 300 = 1000 ms.
unsigned Pulses(char c) {
  return c == '0' ? 10 : (c >= '1' && c <= '9' ? static_cast<unsigned>(c - '0') : 1);
}

// The numeric code sent for a connect when results are not verbose; every other speed reports 1.
int SpeedCode(unsigned speed) {
  switch (speed) {
  case 1200:
    return 5;
  case 2400:
    return 10;
  case 4800:
    return 11;
  case 9600:
    return 12;
  default:
    return 1;
  }
}

} // namespace

DialOutcome OutcomeOf(const std::string& digits, unsigned serviceSpeed) {
  DialOutcome o;
  size_t at = digits.rfind("55501");
  if (at == std::string::npos || at + 7 > digits.size()) return o;
  const int line = (digits[at + 5] - '0') * 10 + (digits[at + 6] - '0');
  auto connect = [&o](unsigned speed, const char* text = "") {
    o.What = DialOutcome::Connect;
    o.Speed = speed;
    o.SpeedText = text;
  };
  switch (line) {
  case 0:
    connect(serviceSpeed);
    break;
  case 1:
    o.What = DialOutcome::Busy;
    break;
  case 2:
    o.What = DialOutcome::NoAnswer;
    break;
  case 12:
  case 24:
  case 48:
  case 96:
    connect(static_cast<unsigned>(line) * 100);
    break;
  case 99:
    connect(0);
    break;
  case 14:
    connect(14400, "14400");
    break;
  case 20:
    connect(12000, "12000");
    break;
  case 33:
    connect(33600, "33600/ARQ");
    break;
  case 57:
    connect(57600, "57600");
    break;
  default:
    break; // 03 and every other line: no carrier
  }
  return o;
}

SimModem::SimModem(SimModemOptions options) : Options(std::move(options)) {
  Defaults();
}

SimModem::~SimModem() = default;

// In the code below, S2 is the escape character, S3 and S4 end lines, S5 goes to the line reader
// as its editing key, S7 is the seconds allowed for carrier, S8 the seconds per comma, S11 half a
// tone digit's milliseconds, and S12 the escape guard in 20 ms units.
void SimModem::Defaults() {
  std::fill(std::begin(S), std::end(S), 0);
  S[2] = '+';
  S[3] = 13;
  S[4] = 10;
  S[5] = 8;
  S[6] = 2;
  S[7] = 50;
  S[8] = 2;
  S[9] = 6;
  S[10] = 14;
  S[11] = 95;
  S[12] = 50;
  Echo = Verbose = true;
  Quiet = false;
  ResultLevel = 4;
}

void SimModem::Send(const std::string& bytes) {
  // A terminal that never reads must not make the modem grow without end.
  if (Out.size() < 65536) Out += bytes;
}

// For example, CONNECT 2400 without verbose results sends "10" and S3.
void SimModem::Result(int code, const std::string& words) {
  if (Quiet) return;
  const std::string cr(1, static_cast<char>(S[3])), lf(1, static_cast<char>(S[4]));
  if (Verbose)
    Send(cr + lf + words + cr + lf);
  else
    Send(std::to_string(code) + cr);
}

void SimModem::ConnectResult(const DialOutcome& o) {
  if (ResultLevel == 0 || (o.Speed == 0 && o.SpeedText.empty())) {
    Result(1, "CONNECT");
    return;
  }
  std::string text = o.SpeedText.empty() ? std::to_string(o.Speed) : o.SpeedText;
  Result(SpeedCode(o.Speed), "CONNECT " + text);
}

// Advance runs once, before the bytes, so a dial or escape that has come due fires before this
// input is handled. All the bytes share one time.
void SimModem::Receive(const uint8_t* data, size_t size, int64_t nowMs) {
  Advance(nowMs);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i];
    // The continue skips the LastByteMs update, so flow control doesn't break the silence that
    // escape detection measures.
    if (b == Xoff || b == Xon) {
      XoffReceived = b == Xoff;
      continue;
    }
    switch (Mode) {
    case State::Command:
    case State::OnlineCommand:
      CommandByte(b, nowMs);
      break;
    case State::Dialling:
      // Any character while dialling ends the attempt.
      Mode = State::Command;
      Reader.Reset();
      Result(3, "NO CARRIER");
      break;
    case State::Online:
      OnlineByte(b, nowMs);
      break;
    }
    LastByteMs = nowMs;
  }
}

void SimModem::CommandByte(uint8_t b, int64_t nowMs) {
  // The first DeafLines lines are swallowed without echo; each S3 byte counts as one line.
  if (LinesIgnored < Options.DeafLines) {
    if (b == S[3]) ++LinesIgnored;
    return;
  }
  if (Echo) Send(std::string(1, static_cast<char>(b)));
  switch (Reader.Feed(b, S[3], S[5])) {
  case LineEvent::Command:
    LastLine = Reader.Line();
    RunLine(LastLine, nowMs);
    break;
  case LineEvent::Repeat:
    RunLine(LastLine, nowMs);
    break;
  case LineEvent::Overflow:
    ResultError();
    break;
  case LineEvent::None:
    break;
  }
}

// Commands run in order. The first failure sends ERROR, and a command that sent its own result
// ends the line with no OK and skips the commands after it.
void SimModem::RunLine(const std::string& line, int64_t nowMs) {
  std::vector<AtCommand> commands;
  if (!ParseCommandLine(line, commands)) {
    ResultError();
    return;
  }
  for (const AtCommand& c : commands) {
    bool resultSent = false;
    if (!RunCommand(c, nowMs, resultSent)) {
      ResultError();
      return;
    }
    if (resultSent) return;
  }
  ResultOk();
}

bool SimModem::RunCommand(const AtCommand& c, int64_t nowMs, bool& resultSent) {
  // A negative value counts as 0.
  const int v = std::max(c.Value, 0);
  const char name = c.Name[0];
  // Of the two-character commands only &F acts; the rest just succeed.
  if (c.Name.size() > 1) { // the "&" commands
    if (c.Name == "&F") Defaults();
    return true;
  }
  switch (name) {
  case 'E':
    Echo = v == 1;
    return true;
  case 'V':
    Verbose = v == 1;
    return true;
  case 'Q':
    Quiet = v == 1;
    return true;
  case 'X':
    ResultLevel = v;
    return true;
  case 'H':
    if (v == 0 && Carrier()) HangUp();
    return true;
  case 'Z':
    Defaults();
    return true;
  case 'S':
    if (c.Query) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%03u", S[c.Register]);
      const std::string cr(1, static_cast<char>(S[3])), lf(1, static_cast<char>(S[4]));
      Send(Verbose ? cr + lf + digits + cr + lf : std::string(digits) + cr);
    } else {
      // The value is cut to 8 bits, e.g. 300 becomes 44.
      S[c.Register] = static_cast<uint8_t>(c.Value);
    }
    return true;
  case 'I':
    Send("\r\nVELTRAN-SIM\r\n");
    return true;
  case 'L':
  case 'M':
    return true;
  case 'A': // nobody is calling
    Result(3, "NO CARRIER");
    resultSent = true;
    return true;
  case 'O':
    if (Mode == State::OnlineCommand) {
      Mode = State::Online;
      ConnectResult(Pending);
    } else {
      Result(3, "NO CARRIER");
    }
    resultSent = true;
    return true;
  case 'D':
    // Returning false makes RunLine report ERROR.
    if (Carrier()) return false; // a call is up already
    StartDial(c.Dial, nowMs);
    resultSent = true;
    return true;
  default:
    return false;
  }
}

// Totals the time the dial string takes: S8 seconds per comma, 500 ms per '!', 2 * S11 ms per tone
// digit, and 100 ms per pulse plus 300 for each pulse digit, then the answer time. T and P affect
// only the digits after them. With defaults "T5550124" takes 7 * 190 = 1330 ms plus AnswerMs. A
// semicolon gives OK and does not dial.
void SimModem::StartDial(const std::string& dial, int64_t nowMs) {
  bool pulse = false, stayInCommandMode = false;
  std::string digits;
  int64_t ms = 0;
  for (char raw : dial) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    if (c == 'T' || c == 'P') {
      pulse = c == 'P';
    } else if (c == ',') {
      ms += S[8] * 1000;
    } else if (c == '!') {
      ms += 500; // hook flash
    } else if (c == ';') {
      stayInCommandMode = true;
    } else if (IsDialDigit(c)) {
      digits.push_back(c);
      ms += pulse ? Pulses(c) * 100 + 300 : 2 * S[11];
    }
  }
  if (stayInCommandMode) {
    ResultOk();
    return;
  }
  Pending = OutcomeOf(DialDigits(digits), Options.ConnectSpeed);
  ms += Options.AnswerMs;
  const int64_t waitLimit = static_cast<int64_t>(S[7]) * 1000;
  // Past S7 seconds the attempt ends with the default outcome at exactly S7.
  if (ms > waitLimit) {
    Pending = DialOutcome(); // no carrier within S7 seconds
    ms = waitLimit;
  }
  Mode = State::Dialling;
  AnswerAt = nowMs + ms;
}

void SimModem::EndDial() {
  Mode = State::Command;
  switch (Pending.What) {
  case DialOutcome::Connect:
    Mode = State::Online;
    // A fresh peer for each call. Connected comes after the CONNECT result is queued, and Take
    // drains Out before asking the peer, so that result goes out first.
    Peer = Options.MakePeer ? Options.MakePeer() : nullptr;
    if (!Peer) Peer = std::make_unique<SilentPeer>();
    ConnectResult(Pending);
    Peer->Connected(Pending.Speed);
    EscapeCount = 0;
    break;
  case DialOutcome::Busy:
    // BUSY and NO ANSWER need result level 3 or more; below that they report NO CARRIER.
    if (ResultLevel >= 3)
      Result(7, "BUSY");
    else
      Result(3, "NO CARRIER");
    break;
  case DialOutcome::NoAnswer:
    if (ResultLevel >= 3)
      Result(8, "NO ANSWER");
    else
      Result(3, "NO CARRIER");
    break;
  case DialOutcome::NoCarrier:
    Result(3, "NO CARRIER");
    break;
  }
}

// Sends no result of its own; the callers add OK or NO CARRIER.
void SimModem::HangUp() {
  Peer.reset();
  Mode = State::Command;
  EscapeCount = 0;
  Reader.Reset();
}

void SimModem::OnlineByte(uint8_t b, int64_t nowMs) {
  const int64_t guard = static_cast<int64_t>(S[12]) * 20;
  const int64_t quiet = LastByteMs < 0 ? guard : nowMs - LastByteMs;
  // The first escape character needs at least the guard time of silence before it, and the next
  // two must each come within the guard time; any other byte, or a fourth quick one, resets the
  // count. With S2 above 127 no escape is seen. Escape characters still reach the peer.
  if (b == S[2] && S[2] <= 127) {
    if (EscapeCount == 0 && quiet >= guard)
      EscapeCount = 1;
    else if (EscapeCount > 0 && EscapeCount < 3 && quiet < guard)
      ++EscapeCount;
    else
      EscapeCount = 0;
    if (EscapeCount == 3) EscapeAt = nowMs;
  } else {
    EscapeCount = 0;
  }
  if (Peer) Peer->Received(&b, 1);
}

void SimModem::Advance(int64_t nowMs) {
  if (Mode == State::Dialling && nowMs >= AnswerAt) EndDial();
  // The guard time of silence must also follow the third character; with defaults that means a 1 s
  // pause, "+++", and another 1 s pause.
  if (Mode == State::Online && EscapeCount == 3 &&
      nowMs - EscapeAt >= static_cast<int64_t>(S[12]) * 20) {
    EscapeCount = 0;
    Mode = State::OnlineCommand;
    Reader.Reset();
    ResultOk();
  }
  // A peer's hang-up is seen only when Advance runs.
  if (Carrier() && Peer && Peer->HungUp()) {
    HangUp();
    Result(3, "NO CARRIER");
  }
}

int64_t SimModem::NextEventMs() const {
  if (Mode == State::Dialling) return AnswerAt;
  if (Mode == State::Online && EscapeCount == 3) return EscapeAt + S[12] * 20;
  return -1;
}

// Counts only Out, not what the peer still holds.
bool SimModem::HasOutput() const {
  return !XoffReceived && !Out.empty();
}

size_t SimModem::Take(uint8_t* out, size_t max) {
  if (XoffReceived || max == 0) return 0;
  size_t n = std::min(max, Out.size());
  std::copy_n(Out.begin(), n, out);
  Out.erase(0, n);
  // The peer fills only the room left after Out, and only while online.
  if (n < max && Mode == State::Online && Peer) n += Peer->Take(out + n, max - n);
  return n;
}
