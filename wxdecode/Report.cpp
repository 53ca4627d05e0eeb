// One report read whole: its header, the main part, the change groups and
// the remarks, each turned into plain-language paragraphs.
#include <algorithm>

#include "wxdecode/Groups.h"
#include "wxdecode/WxDecode.h"

namespace wx {

namespace {

// The main part is always the first section, followed by one section per change group. Groups keep
// the order they were read in.
struct Section {
  std::string Lead; // empty for the main part
  std::vector<Group> Groups;
  std::vector<std::string> Unknown;
};

struct Report {
  std::string Kind, Station, Period, Remarks;
  int Day = -1, Hour = 0, Minute = 0;
  bool Amended = false, Corrected = false, Automated = false, Nil = false;
  std::vector<Section> Sections;
};

// Each branch returns the assigned true, so any flag token is consumed. CC and CCA both count as
// corrected.
bool Flag(const std::string& t, Report& r) {
  if (t == "AMD") return r.Amended = true;
  if (t == "COR" || t == "CC" || t == "CCA") return r.Corrected = true;
  if (t == "AUTO") return r.Automated = true;
  if (t == "NIL") return r.Nil = true;
  return false;
}

// The header is read in fixed order: kind, station, time and period, with flags allowed between
// each part. With no kind, a period makes the report a TAF, else a METAR: "EGLL 051200Z 0512/0618"
// is read as a TAF.
Report Parse(std::string_view text, ReportFigures* figures) {
  const Tokens tokens = SplitTokens(text);
  Report r;
  size_t i = 0;
  const size_t n = tokens.size();
  if (n > 0 && (tokens[0] == "METAR" || tokens[0] == "SPECI" || tokens[0] == "TAF")) {
    r.Kind = tokens[0];
    ++i;
  }
  while (i < n && Flag(tokens[i], r))
    ++i;
  if (i < n && IsStation(tokens[i])) r.Station = tokens[i++];
  while (i < n && Flag(tokens[i], r))
    ++i;
  if (i < n && IsTimeGroup(tokens[i], r.Day, r.Hour, r.Minute)) ++i;
  while (i < n && Flag(tokens[i], r))
    ++i;
  std::string period;
  if (i < n && IsPeriod(tokens[i], period)) {
    if (r.Kind.empty()) r.Kind = "TAF";
    r.Period = period;
    ++i;
  }
  if (r.Kind.empty()) r.Kind = "METAR";
  // The main section is created before the loop, so Sections.back() always exists.
  r.Sections.emplace_back();
  while (i < n) {
    const std::string& t = tokens[i];
    std::string lead;
    Group g{};
    // Everything after RMK goes to ReadRemarks, and the loop ends.
    if (t == "RMK") {
      r.Remarks = ReadRemarks(tokens, i + 1);
      break;
    }
    if (Flag(t, r)) {
      ++i;
    } else if (ChangeGroup(tokens, i, lead)) {
      r.Sections.push_back({lead, {}, {}});
    } else if (ReadGroup(tokens, i, g, r.Sections.size() == 1 ? figures : nullptr)) {
      r.Sections.back().Groups.push_back(g);
    } else {
      // An unreadable token is skipped one at a time, so the loop always advances.
      r.Sections.back().Unknown.push_back(t);
      ++i;
    }
  }
  return r;
}

std::string Capital(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string s;
  for (const std::string& p : parts)
    s += (s.empty() ? "" : std::string(sep)) + p;
  return s;
}

// Orders a section as wind, visibility, RVRs, weather, sky, the other groups in their read order,
// then tokens not understood. A Wind group's phrase goes before text already gathered, and a
// variation is appended after it. A variation with no wind gets the prefix "wind ".
std::vector<std::string> Phrases(const Section& s) {
  std::vector<std::string> out, weather, sky, rest;
  std::string wind, visibility;
  int ceiling = -1;
  for (const Group& g : s.Groups) {
    switch (g.K) {
    case Kind::Wind:
      wind = g.Phrase + (wind.empty() ? "" : ", " + wind);
      break;
    case Kind::WindVariation:
      wind += (wind.empty() ? "wind " : ", ") + g.Phrase;
      break;
    case Kind::Visibility:
      // Only the last visibility group is kept.
      visibility = g.Phrase;
      break;
    case Kind::Weather:
      weather.push_back(g.Phrase);
      break;
    case Kind::Sky:
      sky.push_back(g.Phrase);
      // The lowest layer with a ceiling wins: layers at 2000 and 800 feet give "; ceiling 800
      // feet".
      if (g.CeilingFeet >= 0 && (ceiling < 0 || g.CeilingFeet < ceiling)) ceiling = g.CeilingFeet;
      break;
    default:
      rest.push_back(g.Phrase);
    }
  }
  if (!wind.empty()) out.push_back(wind);
  if (!visibility.empty()) out.push_back(visibility);
  for (const Group& g : s.Groups)
    if (g.K == Kind::Rvr) out.push_back(g.Phrase);
  if (!weather.empty()) out.push_back("weather: " + Join(weather, ", "));
  if (!sky.empty())
    out.push_back("sky: " + Join(sky, ", ") +
                  (ceiling >= 0 ? "; ceiling " + std::to_string(ceiling) + " feet" : ""));
  for (const Group& g : s.Groups)
    if (g.K != Kind::Rvr && g.K != Kind::Wind && g.K != Kind::WindVariation &&
        g.K != Kind::Visibility && g.K != Kind::Weather && g.K != Kind::Sky)
      out.push_back(g.Phrase);
  if (!s.Unknown.empty()) out.push_back("not understood: " + Join(s.Unknown, " "));
  return out;
}

} // namespace

// The text is parsed only for its figures, and the reading is dropped.
ReportFigures FiguresOf(std::string_view report) {
  ReportFigures f;
  Parse(report, &f);
  return f;
}

// The first paragraph is the header. Each main-part phrase becomes its own paragraph, while each
// change group becomes one paragraph with its phrases joined by "; ".
std::vector<std::string> ReadReport(std::string_view report) {
  const Report r = Parse(report, nullptr);
  std::vector<std::string> out;
  std::string head = r.Station.empty() ? "Station unknown" : "Station " + r.Station;
  if (r.Kind == "TAF")
    head += ", forecast (TAF)";
  else if (r.Kind == "SPECI")
    head += ", special report (SPECI)";
  else
    head += ", routine report (METAR)";
  if (r.Amended) head += ", amended";
  if (r.Corrected) head += ", corrected";
  if (r.Automated) head += ", automated";
  // Day stays -1 when the report has no time group, so no time is shown.
  if (r.Day > 0)
    head += (r.Kind == "TAF" ? ", issued " : ", ") + DayTime(r.Day, r.Hour, r.Minute) + " UTC";
  if (!r.Period.empty()) head += ", valid from " + r.Period + " UTC";
  if (r.Nil) head += ": no report (NIL)";
  out.push_back(head);
  for (const Section& s : r.Sections) {
    const std::vector<std::string> phrases = Phrases(s);
    if (s.Lead.empty()) {
      for (const std::string& p : phrases)
        out.push_back(Capital(p));
    } else {
      out.push_back(Capital(s.Lead) + ": " +
                    (phrases.empty() ? "no change given" : Join(phrases, "; ")));
    }
  }
  if (!r.Remarks.empty()) out.push_back("Remarks: " + r.Remarks);
  return out;
}

} // namespace wx
