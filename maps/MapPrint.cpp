// The outside print program does not exist here. The map is printed as a PNG
// of the screen as shown, handed with the documented parameter string to the
// program the host settings name (VELTRAN_MAP_PRINT), else to a
// \KRL\SYSTEM\FPPRTSC.EXE of the pilot's own, else to the machine's print
// queue; without a queue the PNG is kept in the current folder.
#include "maps/MapPrint.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include "maps/MapGraphics.h"
#include "maps/MapState.h"
#include "maps/PrinterDef.h"
#include "platform/Console.h"
#include "platform/Dos.h"
#include "platform/Graphics.h"
#include "platform/HostPrint.h"
#include "platform/HostSettings.h"
#include "platform/Keyboard.h"
#include "platform/TextScreen.h"
#include "toolkit/TextUtil.h"
#include "toolkit/Windows.h"

namespace {

std::string Decimals2(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%4.2f", v);
  return Trim(text);
}

std::vector<std::string> SplitBlanks(const std::string& s) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ')
      ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ')
      ++j;
    if (j > i) parts.push_back(s.substr(i, j - i));
    i = j;
  }
  return parts;
}

// A line in the upper half of the banner, over the map's title.
void BannerNote(const std::string& text) {
  const uint8_t colour = Graphics().Colour;
  SetFillColour(11);
  FillBarRect(0, GraphMaxY() - 25, GraphMaxX(), GraphMaxY() - 13);
  SetGraphColour(0);
  CentreText(GraphMaxY() - 22, text);
  SetGraphColour(colour);
}

// A fresh file of our own: a name other programs (or another copy of this
// one) cannot guess or take first.
std::string TempPngPath() {
  std::error_code ec;
  const auto dir = std::filesystem::temp_directory_path(ec);
  std::string path =
      (ec ? std::filesystem::path("/tmp") : dir).string() + "/veltran-map-XXXXXX.png";
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return {};
  close(fd);
  return path;
}

// A free MAPnnn.PNG in the current directory, for the pilot to print later.
bool KeepPng(const std::string& png, std::string& dosName) {
  for (int n = 1; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "MAP%03d.PNG", n);
    if (FileExists(name)) continue;
    DosFile out;
    if (out.Open(name, DosFile::Write) != 0) return false;
    std::FILE* in = std::fopen(png.c_str(), "rb");
    if (!in) return false;
    char buf[8192];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0)
      ok = ok && out.WriteBlock(buf, got) == 0;
    std::fclose(in);
    ok = out.Close() == 0 && ok;
    std::string dir = GetCurrentDir();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    dosName = dir + name;
    return ok;
  }
  return false;
}

void ShowDosError(int code) {
  CloseGraphics();
  SetTextMode(3);
  GotoXY(1, 1);
  Write("DOS ERROR RETURNED OF: " + PadLeft(std::to_string(code), 5, ' '));
  ReadKey();
}

} // namespace

std::string PrintParameters() {
  const PrinterDefRecord& d = PrinterDef;
  std::string p = "L:" + std::to_string(d.Port);
  p += " P:" + std::to_string(d.Model);
  p += std::string(" R:") + d.RChar + " D:" + d.DChar;
  p += " W:" + Decimals2(d.Width) + " H:" + Decimals2(d.Height);
  if (!Trim(d.Start).empty()) p += " S:" + Trim(d.Start);
  if (!Trim(d.End).empty()) p += " E:" + Trim(d.End);
  p += d.FormFeed ? " F:Y" : " F:N";
  p += " V:" + (PrintProgramDir.empty() ? std::string(".\\") : PrintProgramDir);
  return p;
}

void PrintMapScreen() {
  if (PrinterDef.Model == 0) {
    Beep();
    return;
  }
  const std::string params = PrintParameters();
  const std::string png = TempPngPath();
  std::string error = png.empty() ? std::strerror(errno) : "";
  if (png.empty() || !WriteGraphicsPng(png, error)) {
    BannerNote("Unable to print: " + error);
    return;
  }
  const auto& raw = HostSettings().Raw;
  const auto named = raw.find("VELTRAN_MAP_PRINT");
  const std::string dosProgram = PrintProgramDir + "FPPRTSC.EXE";
  int rc = 0, exitCode = 0;
  if (named != raw.end() && !named->second.empty()) {
    std::vector<std::string> args = SplitBlanks(params);
    args.push_back(png);
    rc = RunHostProgram(named->second, args, &exitCode);
  } else if (FileExists(dosProgram)) {
    rc = ExecProgram(dosProgram, params + " " + png, &exitCode);
  } else if (HostPrintQueueAvailable()) {
    const bool sent = PrintImageFile(png, PrinterDef.Width, PrinterDef.Height) == 0;
    BannerNote(sent ? "Map sent to the printer" : "The printer queue refused the map");
  } else {
    std::string kept;
    BannerNote(KeepPng(png, kept) ? "No printer queue: map kept as " + kept
                                  : "No printer queue: unable to keep the map");
  }
  std::error_code ec;
  std::filesystem::remove(png, ec);
  if (rc != 0) ShowDosError(rc);
}
