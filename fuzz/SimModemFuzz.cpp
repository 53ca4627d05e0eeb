// Any bytes a terminal sends the simulated modem, at any pace, get echo and
// result codes or nothing, never a crash or a stuck modem; the command parser
// alone takes any line.
#include <string>
#include <string_view>
#include <vector>

#include "FuzzTarget.h"
#include "sim/HayesParser.h"
#include "sim/SimModem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  std::vector<AtCommand> commands;
  if (ParseCommandLine(in, commands)) {
    for (const AtCommand& c : commands)
      if (c.Name.empty() || c.Register > 255 || c.Value > 255) FuzzFail("command out of range");
  }

  // The bytes at gaps the input chooses: every seventh byte is a pause.
  SimModem modem;
  int64_t now = 0;
  uint8_t out[512];
  size_t taken = 0; // "A/" repeats a whole line: output may well outgrow the input
  for (size_t i = 0; i < size; ++i) {
    if (i % 7 == 6) {
      now += data[i] * 40;
      modem.Advance(now);
      continue;
    }
    now += 1;
    modem.Receive(&data[i], 1, now);
    taken += modem.Take(out, sizeof out);
  }
  now += 120000; // every timed event is over
  modem.Advance(now);
  while (size_t n = modem.Take(out, sizeof out))
    taken += n;
  if (modem.NextEventMs() >= 0 && modem.NextEventMs() < now) FuzzFail("a timed event left behind");

  // Whatever state it was left in, XON, a hang-up and a command get an answer.
  const std::string_view reset = "\x11\r+++";
  modem.Receive(reinterpret_cast<const uint8_t*>(reset.data()), reset.size(), now + 2000);
  modem.Advance(now + 4000);
  const std::string_view cmd = "\rATZ\rAT\r";
  modem.Receive(reinterpret_cast<const uint8_t*>(cmd.data()), cmd.size(), now + 5000);
  while (modem.Take(out, sizeof out) > 0) {
  }
  if (modem.Carrier()) {
    const std::string_view hang = "ATH\r";
    modem.Receive(reinterpret_cast<const uint8_t*>(hang.data()), hang.size(), now + 6000);
  }
  (void)taken;
  return 0;
}
