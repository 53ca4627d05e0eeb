// The capture log split into lines; reports found and followed by their
// reading; everything else copied as it stands.
#include <algorithm>

#include "wxdecode/Groups.h"
#include "wxdecode/WxDecode.h"

namespace wx {

namespace {

// Splits on CR, LF or Ctrl-Z, with CR LF counted as one break. An empty line between two breaks is
// kept as an empty entry, and a last line without a break is still kept: "A\n\nB" gives {"A", "",
// "B"}.
std::vector<std::string> Lines(std::string_view log) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (size_t i = 0; i < log.size(); ++i) {
    const char c = log[i];
    if (c == '\r' || c == '\n' || c == '\x1A') {
      if (c == '\r' && i + 1 < log.size() && log[i + 1] == '\n') ++i;
      // A Ctrl-Z at the very end only marks the end of the file.
      if (c == '\x1A' && !open && i + 1 == log.size()) break;
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

// A report starts with an optional METAR, SPECI or TAF, then any AMD or COR, then a station. After
// the keyword, the station is enough. Without it, the station must be followed by a time group, so
// a lone station-like word such as "EGLL" does not start a report, but "EGLL 051220Z" does.
bool StartsReport(const Tokens& t) {
  size_t i = 0;
  if (t.empty()) return false;
  const bool keyword = t[0] == "METAR" || t[0] == "SPECI" || t[0] == "TAF";
  if (keyword) ++i;
  while (i < t.size() && (t[i] == "AMD" || t[i] == "COR"))
    ++i;
  if (i >= t.size() || !IsStation(t[i])) return false;
  if (keyword) return true;
  int d, h, m;
  return i + 1 < t.size() && IsTimeGroup(t[i + 1], d, h, m);
}

// A line that goes on with the open report: it starts with a group of a
// report, or it is indented inside the remarks.
bool Continues(std::string_view line, const Tokens& t, bool inRemarks) {
  // t is not empty, so line holds at least one character and line[0] is in range.
  if (t.empty()) return false;
  if (t[0] == "RMK") return true;
  if (inRemarks && (line[0] == ' ' || line[0] == '\t')) return true;
  size_t i = 0;
  std::string lead;
  Group g{};
  // This is a trial parse with a throwaway lead and group and no figures. Only whether the first
  // token reads as a change group or a report group matters.
  return ChangeGroup(t, i, lead) || ReadGroup(t, i, g, nullptr);
}

// Long lines are broken at their last blank that fits, or cut.
void Copy(std::string_view line, std::string& out) {
  // If the last blank within the first 76 characters is at 70, an 80-character line gives a
  // 70-character line, the blank is dropped, and 9 characters remain. With no usable blank, the
  // line is cut hard at 76 and nothing is dropped.
  while (line.size() > LineWidth) {
    size_t cut = line.rfind(' ', LineWidth);
    size_t skip = 1;
    if (cut == std::string_view::npos || cut == 0) cut = LineWidth, skip = 0;
    out.append(line.substr(0, cut));
    out += "\r\n";
    line.remove_prefix(cut + skip);
  }
  out.append(line);
  out += "\r\n";
}

// Keeps the report's lines as read and joins them into Text for ReadReport. InRemarks is set once
// RMK is seen, so indented lines after it still continue the report.
struct OpenReport {
  std::vector<std::string> Lines;
  std::string Text;
  bool InRemarks = false;

  // Copies the lines as read first, then each paragraph of the reading wrapped with indents 2 and
  // 4. It then resets, so a second Flush writes nothing.
  void Flush(std::string& out) {
    if (Lines.empty()) return;
    for (const std::string& l : Lines)
      Copy(l, out);
    for (const std::string& p : ReadReport(Text))
      for (const std::string& l : Wrap(p, 2, 4))
        out += l + "\r\n";
    Lines.clear();
    Text.clear();
    InRemarks = false;
  }
  void Add(const std::string& line, const Tokens& t) {
    Lines.push_back(line);
    Text += (Text.empty() ? "" : " ") + line;
    for (const std::string& tok : t)
      if (tok == "RMK") InRemarks = true;
  }
};

bool EndsReport(std::string_view line) {
  const size_t last = line.find_last_not_of(" \t");
  return last != std::string_view::npos && line[last] == '=';
}

} // namespace

std::vector<std::string> Wrap(std::string_view text, size_t firstIndent, size_t nextIndent,
                              size_t width) {
  std::vector<std::string> lines;
  // Width is at least 2, so each indent of at most width - 1 leaves room for one character.
  if (width < 2) width = 2;
  firstIndent = std::min(firstIndent, width - 1);
  nextIndent = std::min(nextIndent, width - 1);
  std::string line(firstIndent, ' ');
  bool empty = true;
  std::vector<std::string_view> words;
  // Words are split on single blanks, and runs of blanks give no empty words.
  for (size_t i = 0; i < text.size();) {
    const size_t j = std::min(text.find(' ', i), text.size());
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  for (std::string_view w : words) {
    while (!w.empty()) {
      const size_t need = (empty ? 0 : 1) + w.size();
      if (line.size() + need <= width) {
        if (!empty) line += ' ';
        line += w;
        empty = false;
        break;
      }
      if (!empty) {
        lines.push_back(line);
        line.assign(nextIndent, ' ');
        empty = true;
        continue;
      }
      // A word longer than a whole line is cut.
      const size_t room = width > line.size() ? width - line.size() : 0;
      line += w.substr(0, room);
      w.remove_prefix(std::min(room, w.size()));
      lines.push_back(line);
      line.assign(nextIndent, ' ');
    }
  }
  // A last line is added only when it holds a word, so empty text gives no lines.
  if (!empty) lines.push_back(line);
  return lines;
}

// Each line either starts a new report and flushes the one before, continues the open report, or
// flushes it and is copied as it stands.
std::string DecodeLog(std::string_view log) {
  std::string out;
  OpenReport report;
  for (const std::string& line : Lines(log)) {
    const Tokens t = SplitTokens(line);
    if (StartsReport(t)) {
      report.Flush(out);
      report.Add(line, t);
    } else if (!report.Lines.empty() && Continues(line, t, report.InRemarks)) {
      report.Add(line, t);
    } else {
      report.Flush(out);
      Copy(line, out);
      // A copied line skips the '=' check, since no report is open.
      continue;
    }
    // A line ending in '=' closes the report at once, so the next line is not added to it even if
    // it reads as a group.
    if (EndsReport(line)) report.Flush(out);
  }
  // A report still open at the end of the log, with no closing '=', is written here.
  report.Flush(out);
  return out;
}

} // namespace wx
