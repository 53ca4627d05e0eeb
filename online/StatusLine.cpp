// The two status rows under the terminal window.
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/Console.h"
#include "startup/Config.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

namespace {

// Sets only the foreground; the background is whatever the caller set.
void At(int col, int row, uint8_t fore, std::string_view text) {
  GotoXY(col, row);
  TextColor(Palette[fore]);
  Write(text);
}

} // namespace

// Positions are within the two-row window, so row 1 is screen row 24.
void DrawStatusLine(bool keyHints, bool clear) {
  Window(1, 24, 80, 25);
  TextColor(Palette[Black]);
  TextBackground(Palette[White]);
  if (clear) ClrScr();
  if (keyHints) At(2, 1, Black, "F1 - Help");
  At(11, 1, Black, " \xB3 Esc - Quit \xB3 ");
  At(27, 1, Red, "RX:");
  At(12, 2, Black, "\xB3");
  if (keyHints) At(2, 2, Black, "F7 - Toggle Print      ");
  At(25, 2, Black, "\xB3 ");
  At(27, 2, Green, "TX:");
  At(56, 1, Black, "\xB3 Com" + std::to_string(Config.ComPort));
  // "Online " and "OffLine" are both seven characters wide, so a redraw fully covers the old word.
  At(67, 1, Black, std::string("\xB3 ") + (CarrierDetect(Config.ComPort) ? "Online " : "OffLine"));
  // The speed is padded to four places, so 2400 and 9600 line up and a shorter speed keeps the
  // settings that follow in place.
  At(56, 2, Black,
     "\xB3 " + PadLeft(std::to_string(Config.Baud), 4, ' ') + " " +
         std::to_string(Config.DataBits) + Config.Parity + std::to_string(Config.StopBits));
  At(67, 2, Black, std::string("\xB3 Printer ") + (Config.PrintAll != 0 ? "ON " : "OFF"));
  Window(1, 2, 80, 23);
  TextColor(Palette[White]);
  TextBackground(Palette[Blue]);
  ClrScr();
}
