// Find first / find next with DOS wildcards over a host folder.
#include "platform/Dos.h"
#include "platform/DosInternal.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

using namespace dosimpl;

namespace {

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// One half (name or extension): "*" takes the rest, "?" one character or
// none at the end.
bool MatchPart(std::string_view pat, std::string_view s) {
  size_t j = 0;
  for (char p : pat) {
    if (p == '*') return true;
    if (p == '?') {
      if (j < s.size()) ++j;
      continue;
    }
    if (j >= s.size() || Upper(p) != Upper(s[j])) return false;
    ++j;
  }
  // Without a star, all of s must be consumed. For example, "AB" against "ABC" ends with j at 2 of
  // 3 and fails.
  return j == s.size();
}

void SplitExt(std::string_view s, std::string_view& base, std::string_view& ext) {
  // Splits at the last dot, so "A.B.TXT" gives base "A.B" and extension "TXT". A name with no dot
  // gets an empty extension.
  size_t dot = s.rfind('.');
  base = dot == std::string_view::npos ? s : s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

bool Matches(std::string_view pattern, std::string_view name) {
  std::string_view pb, pe, nb, ne;
  SplitExt(pattern, pb, pe);
  SplitExt(name, nb, ne);
  // Base and extension are matched separately. So "*.*" accepts any name, while "*" alone leaves
  // an empty extension pattern and matches only names without a dot.
  return MatchPart(pb, nb) && MatchPart(pe, ne);
}

} // namespace

int FindFirst(std::string_view pattern, uint8_t attr, DosSearchRec& rec) {
  rec = DosSearchRec{};
  rec.WantAttr = attr;
  // The folder part ends at the last slash or backslash, or after a bare drive colon. So "C:*.TXT"
  // splits into "C:" and "*.TXT", and "SUB\A?.DAT" splits into "SUB\" and "A?.DAT".
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  std::string_view dir = cut == std::string_view::npos ? "" : pattern.substr(0, cut + 1);
  std::string_view name = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  ResolvedPath r;
  if (Resolve(dir, r) != 0 || !r.Exists || !r.IsDir) return DosError::PathNotFound;
  // A pattern ending in a separator names no files, after the folder has been checked.
  if (name.empty()) return DosError::NoMoreFiles;
  rec.Dir = r.Host();
  DIR* d = opendir(rec.Dir.c_str());
  if (!d) return DosError::PathNotFound;
  while (dirent* e = readdir(d)) {
    std::string_view n = e->d_name;
    if (n.empty() || n[0] == '.') continue; // ".", ".." and hidden host files
    if (Matches(name, n)) rec.Pending.emplace_back(n);
  }
  closedir(d);
  // Last first, so FindNext takes from the back.
  std::sort(rec.Pending.begin(), rec.Pending.end(), std::greater<>());
  // The whole listing is taken here. FindNext stats each name only as it hands it out, so an entry
  // removed in between is skipped.
  return FindNext(rec);
}

int FindNext(DosSearchRec& rec) {
  while (!rec.Pending.empty()) {
    std::string n = std::move(rec.Pending.back());
    rec.Pending.pop_back();
    struct stat st;
    if (stat((rec.Dir + "/" + n).c_str(), &st) != 0) continue;
    bool dir = S_ISDIR(st.st_mode);
    // Folders are returned only when the caller asked for attribute 0x10. Entries that are neither
    // folders nor regular files are never returned. stat follows links.
    if (dir ? !(rec.WantAttr & 0x10) : !S_ISREG(st.st_mode)) continue;
    rec.Name = n;
    rec.Attr = dir ? 0x10 : 0;
    // Sizes beyond 32 bits are clamped to 0xFFFFFFFF.
    rec.Size = dir ? 0 : uint32_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu));
    rec.Time = PackHostTime(long(st.st_mtim.tv_sec));
    return 0;
  }
  return DosError::NoMoreFiles;
}
