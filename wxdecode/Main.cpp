// wxdecode INPUT OUTPUT: writes OUTPUT, a copy of the capture log INPUT in
// which every weather report is followed by its plain-language reading.
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "wxdecode/WxDecode.h"

namespace {

constexpr const char* Usage = "usage: wxdecode INPUT OUTPUT\n"
                              "Copies the capture log INPUT to OUTPUT and follows every METAR,\n"
                              "SPECI and TAF report in it with its reading in plain language.\n"
                              "Names are found without regard to case. Exit code 0 when OUTPUT\n"
                              "was written, 1 for wrong parameters, 2 when INPUT cannot be read,\n"
                              "3 when OUTPUT cannot be written.\n";

// The existing file whose name matches path's last part without regard to
// case, or path itself.
std::string FindIgnoringCase(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) return path;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string found = path;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        found = (slash == std::string::npos ? "" : dir) + e->d_name;
        break;
      }
    closedir(d);
  }
  return found;
}

// Written beside the old file and renamed over it, so a failed run leaves
// the old output whole.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".wxdecode-new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << Usage;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "wxdecode " << WXDECODE_VERSION << "\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << Usage;
    return 1;
  }
  const std::string input = FindIgnoringCase(argv[1]);
  std::ifstream in(input, std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) {
    // An empty file leaves the stream without characters, which is no error.
    if (!in.is_open()) {
      std::cerr << "wxdecode: cannot read " << argv[1] << ": " << std::strerror(errno) << "\n";
      return 2;
    }
  }
  const std::string output = FindIgnoringCase(argv[2]);
  if (!WriteWhole(output, wx::DecodeLog(text.str()))) {
    std::cerr << "wxdecode: cannot write " << argv[2] << ": " << std::strerror(errno) << "\n";
    return 3;
  }
  return 0;
}
