// The PC's jumpers: program defaults, then the host configuration file, then
// the environment.
#include "platform/HostSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SerialLine.h"

// Walked by LoadHostSettings to find every VELTRAN_ variable.
extern char** environ;

namespace {

// Declared ahead because Record's initializer calls them before their definitions.
void PowerOn(HostSettingsRecord& r, const std::string& startDir);
std::string HostCwd();
std::string Canonical(const std::string& path);

// Until the settings are loaded the PC is as it comes out of the box.
HostSettingsRecord& Record() {
  // Built on first use from the host's current folder, so HostSettings() works even before
  // LoadHostSettings has run.
  static HostSettingsRecord record = [] {
    HostSettingsRecord r;
    PowerOn(r, Canonical(HostCwd()));
    return r;
  }();
  return record;
}

std::string HostCwd() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return ".";
}

// A leading ~ becomes HOME only when HOME is set and not empty. Any other relative path is joined
// to base, and an empty path stays empty. Example: "maps" with base /home/u gives /home/u/maps.
std::string Absolute(const std::string& path, const std::string& base) {
  std::string p = path;
  if (p == "~" || p.rfind("~/", 0) == 0) {
    const char* home = getenv("HOME");
    if (home && *home) p = std::string(home) + p.substr(1);
  }
  if (!p.empty() && p[0] != '/') p = base + "/" + p;
  return p;
}

// The real path when it exists, so the current-folder check compares like
// with like.
std::string Canonical(const std::string& path) {
  // realpath fails for a path that does not exist, and the path then comes back unchanged.
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return path;
  std::string s = r;
  free(r);
  return s;
}

// Only ASCII letters are lowered; other bytes pass through as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Blanks include tabs and line ends, so CRLF files read like LF files; an all-blank string gives
// an empty one.
std::string TrimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

void PowerOn(HostSettingsRecord& r, const std::string& startDir) {
  // Starts from a default record: LPT1 and LPT2 print to the files LPT1.PRN and LPT2.PRN in the
  // start folder, and C: is that folder, current at its root.
  r = HostSettingsRecord{};
  r.StartDir = startDir;
  for (int n = 1; n <= 2; ++n) {
    r.Lpt[n].Type = PrinterTarget::File;
    r.Lpt[n].Where = startDir + "/LPT" + std::to_string(n) + ".PRN";
  }
  r.Drives['C'] = startDir;
  r.CurrentDrive = 'C';
  r.CurrentDir = "\\";
}

bool ValidQueueName(const std::string& name) {
  // A queue name must be non-empty, must not start with '-', and may hold only printable ASCII
  // other than space, '/', '#' and '\'.
  if (name.empty() || name[0] == '-') return false;
  for (unsigned char c : name)
    if (c <= ' ' || c >= 0x7F || c == '/' || c == '#' || c == '\\') return false;
  return true;
}

bool ParsePrinter(const std::string& value, const std::string& base, PrinterTarget& out) {
  std::string v = value;
  std::string low = Lower(v);
  // Keywords match in any case, but the text after a prefix is taken from the original value, so
  // names and paths keep their case. A bare "queue" means the default queue, with Where left
  // empty.
  if (low == "queue") {
    out = {PrinterTarget::Queue, ""};
    return true;
  }
  auto rest = [&](const char* prefix) { return v.substr(std::string(prefix).size()); };
  if (low.rfind("queue:", 0) == 0) {
    out = {PrinterTarget::Queue, rest("queue:")};
    return ValidQueueName(out.Where);
  }
  if (low.rfind("device:", 0) == 0 || low.rfind("file:", 0) == 0) {
    // Both prefixes are already known to match, so the first letter tells device from file.
    bool dev = low[0] == 'd';
    std::string path = rest(dev ? "device:" : "file:");
    if (path.empty()) return false;
    // A relative path is resolved against base; an empty path is refused.
    out = {dev ? PrinterTarget::Device : PrinterTarget::File, Absolute(path, base)};
    return true;
  }
  return false;
}

// One setting into the record; false with a message when its value is bad.
bool Apply(HostSettingsRecord& r, const std::string& key, const std::string& value,
           const std::string& from, std::string& error) {
  auto bad = [&](const std::string& why) {
    error = key + "=" + value + " (" + from + "): " + why;
    return false;
  };
  if (key.rfind("VELTRAN_DRIVE_", 0) == 0) {
    // The key must be exactly VELTRAN_DRIVE_ plus one upper-case letter, 15 characters in all; any
    // other length gives '?', which is refused.
    char d = key.size() == 15 ? key[14] : '?';
    if (d < 'A' || d > 'Z') return bad("the drive must be one letter A to Z");
    // An empty value removes the drive, even one the program's defaults supplied.
    if (value.empty()) {
      r.Drives.erase(d);
      return true;
    }
    std::string folder = Absolute(value, r.StartDir);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return bad("no such folder: " + folder);
    // The folder must exist now. It is stored in canonical form so that the current-drive match in
    // LoadHostSettings compares real paths.
    r.Drives[d] = Canonical(folder);
    return true;
  }
  if (key == "VELTRAN_LPT1" || key == "VELTRAN_LPT2") {
    // The key's last digit, 1 or 2, picks the Lpt entry.
    if (!ParsePrinter(value, r.StartDir, r.Lpt[key.back() - '0']))
      return bad("expected queue, queue:NAME, device:PATH or file:PATH");
    return true;
  }
  if (key == "VELTRAN_ADAPTER") {
    std::string v = Lower(value);
    if (v == "vga")
      r.Adapter = AdapterKind::Vga;
    else if (v == "ega")
      r.Adapter = AdapterKind::Ega;
    else if (v == "3270")
      r.Adapter = AdapterKind::Ibm3270;
    else if (v == "none")
      r.Adapter = AdapterKind::None;
    else
      return bad("expected vga, ega, 3270 or none");
    return true;
  }
  if (key == "VELTRAN_ESC_WAIT") {
    char* end = nullptr;
    const long ms = std::strtol(value.c_str(), &end, 10);
    // strtol must consume the whole value: "250" passes, while "250ms" and an empty value fail, as
    // does any number outside the limits.
    if (value.empty() || *end != '\0' || ms < MinEscWaitMs || ms > MaxEscWaitMs)
      return bad("expected milliseconds from " + std::to_string(MinEscWaitMs) + " to " +
                 std::to_string(MaxEscWaitMs));
    r.EscWaitMs = static_cast<int>(ms);
    return true;
  }
  if (key == "VELTRAN_FRONTEND") {
    std::string v = Lower(value);
    if (v != "terminal" && v != "headless") return bad("expected terminal or headless");
    r.FrontendName = v;
    return true;
  }
  if (key.rfind("VELTRAN_COM", 0) == 0) {
    // The key must be VELTRAN_COM followed by one digit 1 to 4, 12 characters in all.
    if (key.size() != 12 || key[11] < '1' || key[11] > '4')
      return bad("the port must be COM1 to COM4");
    std::string why;
    // The line setting is only checked here; its text reaches later layers through Raw.
    if (!ValidComPortSetting(value, why)) return bad(why);
    return true;
  }
  if (key == "VELTRAN_MACHINE") {
    std::string v = Lower(value);
    // Only checked here; the value itself is left to Raw.
    if (v != "pc" && v != "ps2") return bad("expected pc or ps2");
    return true;
  }
  return true; // kept in Raw for the layers that read it
}

// Keys are upper-case ASCII letters, digits and underscores, like the environment names they
// mirror.
bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// A value with where it came from (file and line, or environment), for Apply's error messages.
struct Setting {
  std::string Value, From;
};

// A line of the file as a message may show it: control characters as ^X
// (or \xNN), and no more than a screen line of it.
std::string Shown(std::string_view line) {
  constexpr size_t Max = 60;
  std::string s;
  for (size_t i = 0; i < line.size(); ++i) {
    if (s.size() >= Max) return s + "...";
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20)
      s += {'^', static_cast<char>(c + '@')};
    else if (c == 0x7F || c >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else
      s += static_cast<char>(c);
  }
  return s;
}

// A line longer than this is no setting: it is reported, not kept.
constexpr size_t MaxLine = 4096;

bool ReadFile(const std::string& path, bool mustExist, std::map<std::string, Setting>& out,
              std::string& error) {
  // The prefix marks messages about a file the user named explicitly.
  const std::string what = mustExist ? "VELTRAN_HOSTCONF: " : "";
  // Only a regular file: a pipe would hold the start for ever, and a folder
  // in its place is a mistake worth saying.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // A missing default file is no error: the settings simply stay empty.
    if (!mustExist && errno == ENOENT) return true;
    error = what + "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = what + path + " is " + (S_ISDIR(st.st_mode) ? "a folder" : "not a regular file") +
            ", not a settings file";
    return false;
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO put in place since the stat, and fstat on the
  // open descriptor checks again that it is a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat opened;
  if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    error = what + "cannot read " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
    if (fd >= 0) close(fd);
    return false;
  }
  std::string text;
  char buf[65536];
  // Reads to end of file, retrying reads cut short by a signal; the 1 MiB check after each chunk
  // keeps memory bounded.
  for (ssize_t r; (r = read(fd, buf, sizeof buf)) != 0;) {
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error = what + "cannot read " + path + ": " + std::strerror(errno);
      close(fd);
      return false;
    }
    text.append(buf, static_cast<size_t>(r));
    // Settings are a few short lines; a file this size is something else.
    if (text.size() > 1024 * 1024) {
      error = what + path + " is too large for a settings file";
      close(fd);
      return false;
    }
  }
  close(fd);
  int n = 0;
  // Line numbers count from 1 and include blank and # comment lines, so messages point at the
  // file's own lines.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    ++n;
    // Only the first MaxLine + 1 characters are copied and trimmed, but the length test below uses
    // the whole line, so a long line is reported by its start.
    std::string t = TrimBlanks(std::string(line.substr(0, MaxLine + 1)));
    if (t.empty() || t[0] == '#') continue;
    std::string where = path + " line " + std::to_string(n);
    size_t eq = t.find('=');
    std::string key = eq == std::string::npos ? t : TrimBlanks(t.substr(0, eq));
    // A line without '=', with a bad key, or longer than MaxLine stops the whole load.
    if (eq == std::string::npos || !ValidKey(key) || line.size() > MaxLine) {
      error = where + ": expected KEY=VALUE, found \"" + Shown(t) + "\"";
      return false;
    }
    // A later line for the same key replaces an earlier one; where gives file and line for Apply's
    // messages.
    out[key] = {TrimBlanks(t.substr(eq + 1)), where};
  }
  return true;
}

} // namespace

HostSettingsRecord& HostSettings() {
  return Record();
}

void ResetHostSettings() {
  // Back to the out-of-box state at the host's current folder, dropping anything loaded.
  PowerOn(Record(), Canonical(HostCwd()));
}

bool LoadHostSettings(const HostDefaults& defaults, std::string& error) {
  // Built in a local record and stored only at the end, so a failed load leaves the previous
  // settings in place.
  HostSettingsRecord r;
  PowerOn(r, Canonical(HostCwd()));
  // PowerOn's C: is dropped so that only the program's defaults and the settings decide which
  // drives exist.
  r.Drives.clear(); // the program's defaults say which drives there are
  for (const auto& [d, folder] : defaults.Drives)
    r.Drives[d] = Canonical(Absolute(folder, r.StartDir));

  std::map<std::string, Setting> settings;
  const char* named = getenv("VELTRAN_HOSTCONF");
  // An explicitly named file must exist, while the XDG or HOME default may be absent; with neither
  // XDG_CONFIG_HOME nor HOME set, no file is read.
  if (named && *named) {
    if (!ReadFile(Absolute(named, r.StartDir), true, settings, error)) return false;
  } else {
    const char* xdg = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    std::string path;
    if (xdg && *xdg)
      path = std::string(xdg) + "/veltran/host.conf";
    else if (home && *home)
      path = std::string(home) + "/.config/veltran/host.conf";
    if (!path.empty() && !ReadFile(path, false, settings, error)) return false;
  }
  // Environment entries go into the same map after the file, so they override file lines for the
  // same key.
  for (char** e = environ; e && *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq == std::string::npos || kv.rfind("VELTRAN_", 0) != 0) continue;
    std::string key = kv.substr(0, eq);
    if (key == "VELTRAN_HOSTCONF") continue;
    settings[key] = {kv.substr(eq + 1), "environment"};
  }
  // The map is ordered by key, so settings apply in alphabetical order and the first bad one ends
  // the load with its message; each value that applies is also kept in Raw.
  for (const auto& [key, s] : settings) {
    if (!Apply(r, key, s.Value, s.From, error)) return false;
    r.Raw[key] = s.Value;
  }

  // The current drive is the one whose folder holds the host's current
  // folder (the deepest such); otherwise C: at its root.
  std::string cwd = r.StartDir;
  size_t best = 0;
  for (const auto& [d, folder] : r.Drives) {
    // A root folder becomes "" so that the prefix test below matches "/" followed by anything.
    std::string f = folder == "/" ? "" : folder;
    // best holds the matched folder's length plus one, so even the root (1) beats no match (0) and
    // a deeper folder wins. Example: with C: at /home/u, D: at /home/u/work and start folder
    // /home/u/work/maps, C gives 8 and D gives 13, so D: is current with directory \maps.
    if ((cwd == folder || cwd.rfind(f + "/", 0) == 0) && (best == 0 || f.size() + 1 > best)) {
      best = f.size() + 1;
      r.CurrentDrive = d;
      std::string rest = cwd.size() > f.size() ? cwd.substr(f.size()) : "";
      for (char& c : rest)
        if (c == '/') c = '\\';
      r.CurrentDir = rest.empty() ? "\\" : rest;
    }
  }
  // With no drive holding the start folder, the current drive stays C: at its root from PowerOn;
  // C: is mapped to the start folder only when nothing else gave it a folder.
  if (best == 0 && !r.Drives.count('C')) r.Drives['C'] = cwd;
  Record() = std::move(r);
  return true;
}

// Fixed text, not built from the defaults or from Apply's checks, so a changed key, range or
// default must be changed here too.
std::string HostSettingsHelp() {
  return "  Set in the environment, or as KEY=VALUE lines in the file named by\n"
         "  VELTRAN_HOSTCONF (else ~/.config/veltran/host.conf); the environment wins.\n"
         "  VELTRAN_DRIVE_A .. VELTRAN_DRIVE_Z  host folder of a drive letter (default:\n"
         "                                      veltran: C: is the folder it starts in;\n"
         "                                      vsetup: A: and B: its install set, C: home)\n"
         "  VELTRAN_LPT1, VELTRAN_LPT2          printer: queue, queue:NAME (lp),\n"
         "                                      device:/dev/usb/lp0 or file:PATH\n"
         "                                      (default: file:LPT1.PRN, file:LPT2.PRN)\n"
         "  VELTRAN_ADAPTER                     vga, ega, 3270 or none (default: vga)\n"
         "  VELTRAN_FRONTEND                    terminal or headless (default: terminal)\n"
         "  VELTRAN_ESC_WAIT                    milliseconds Esc waits for a letter (Esc then\n"
         "                                      a letter is Alt-letter) before it counts\n"
         "                                      alone, 10 to 2000 (default: 250)\n"
         "  VELTRAN_COM1 .. VELTRAN_COM4        the line behind a COM port: a device\n"
         "                                      (/dev/ttyUSB0), tcp:HOST:PORT (a network\n"
         "                                      modem or an RFC 2217 serial server),\n"
         "                                      exec:PROGRAM ARGS (no shell), or sim (the\n"
         "                                      simulated modem); default /dev/ttyS0..3\n"
         "  VELTRAN_MACHINE                     pc or ps2: where COM3 and COM4 are looked\n"
         "                                      for (default: pc)\n"
         "  VELTRAN_MAP_PRINT                   program that prints a map: gets the print\n"
         "                                      settings and a PNG of the screen (default:\n"
         "                                      the lp queue, else MAPnnn.PNG kept)\n"
         "  VELTRAN_PICTURES                    maps in the terminal: symbols, sixels or\n"
         "                                      kitty (default: guessed from the terminal)\n"
         "  Relative paths are taken from the folder the program was started in.\n";
}
