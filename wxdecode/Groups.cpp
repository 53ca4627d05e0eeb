/*
 * Turns the groups of a coded aviation weather report, in the METAR and TAF style, into English
 * phrases. SplitTokens breaks the text into tokens. ReadGroup then tries a chain of readers on the
 * token at index i and advances i past whatever it used. ChangeGroup builds a lead phrase for
 * change markers, and ReadRemarks folds everything from a given index onward into one sentence.
 * Readers given a ReportFigures record numbers only from the first wind, temperature and altimeter
 * groups they accept. AllDigits and Number do all the digit checks and conversions.
 */
#include "wxdecode/Groups.h"

#include <cmath>
#include <cstdio>

namespace wx {

namespace {

constexpr const char* Degree = "\xF8";

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Signed whole number with an M for minus: "M05" is -5.
bool SignedNumber(std::string_view s, int& v) {
  bool minus = false;
  if (!s.empty() && (s[0] == 'M' || s[0] == '-')) {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 3 || !AllDigits(s)) return false;
  v = Number(s);
  if (minus) v = -v;
  return true;
}

// Directions in three digits, as pilots read them: "080\xF8".
std::string Degrees(int d) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", d);
  return buf + std::string(Degree);
}

// Any unit other than MPS or KMH reads as knots, and a value of exactly 1 takes the singular.
std::string Speed(int v, std::string_view unit) {
  if (unit == "MPS") return std::to_string(v) + " metres per second";
  if (unit == "KMH") return std::to_string(v) + " km/h";
  return std::to_string(v) + (v == 1 ? " knot" : " knots");
}

// For "24015G25KT", unit is KT, dir is "240", speed is "15" and gust is "25", giving wind from 240
// at 15 knots gusting to 25 knots. "VRB03KT" gives direction -1 and "wind variable".
bool ReadWind(std::string_view t, Group& g, ReportFigures* f) {
  std::string_view unit;
  for (std::string_view u : {"KT", "MPS", "KMH"})
    if (t.size() > u.size() && t.substr(t.size() - u.size()) == u) unit = u;
  if (unit.empty()) return false;
  std::string_view body = t.substr(0, t.size() - unit.size());
  // Three direction characters plus at least two speed digits.
  if (body.size() < 5) return false;
  std::string_view dir = body.substr(0, 3);
  body.remove_prefix(3);
  const size_t gAt = body.find('G');
  // With no G, substr(0, npos) keeps the whole remainder as the speed.
  std::string_view speed = body.substr(0, gAt);
  std::string_view gust = gAt == std::string_view::npos ? "" : body.substr(gAt + 1);
  if (speed.size() < 2 || speed.size() > 3 || !AllDigits(speed)) return false;
  if (gAt != std::string_view::npos && (gust.size() < 2 || gust.size() > 3 || !AllDigits(gust)))
    return false;
  const bool variable = dir == "VRB";
  if (!variable && !AllDigits(dir)) return false;
  const int d = variable ? -1 : Number(dir);
  if (d > 360) return false;
  const int s = Number(speed), gs = gust.empty() ? -1 : Number(gust);
  g.K = Kind::Wind;
  // The calm phrase needs 00000 with no gust; "00000G10KT" is described as a wind from 000.
  if (d == 0 && s == 0 && gs < 0) {
    g.Phrase = "wind calm";
  } else {
    g.Phrase = variable ? "wind variable" : "wind from " + Degrees(d);
    g.Phrase += " at " + Speed(s, unit);
    if (gs >= 0) g.Phrase += " gusting to " + Speed(gs, unit);
  }
  // Only the first accepted wind fills the figures. ReadWindShear passes null, so shear winds
  // never do.
  if (f && !f->HasWind) {
    f->HasWind = true;
    f->Calm = d == 0 && s == 0;
    f->VariableWind = variable;
    f->WindDir = d;
    f->WindSpeed = s;
    f->WindGust = gs;
    f->WindUnit = unit;
  }
  return true;
}

// Exactly "dddVddd", for example "180V240", with each bearing 360 or less.
bool ReadWindVariation(std::string_view t, Group& g) {
  if (t.size() != 7 || t[3] != 'V' || !AllDigits(t.substr(0, 3)) || !AllDigits(t.substr(4)))
    return false;
  const int from = Number(t.substr(0, 3)), to = Number(t.substr(4));
  if (from > 360 || to > 360) return false;
  g.K = Kind::WindVariation;
  g.Phrase = "direction varying between " + Degrees(from) + " and " + Degrees(to);
  return true;
}

// "1/2", "10", "1 1/2" as statute miles.
bool Miles(std::string_view s, std::string& text, bool& plural) {
  const size_t slash = s.find('/');
  if (slash == std::string_view::npos) {
    if (s.empty() || s.size() > 3 || !AllDigits(s)) return false;
    text = std::to_string(Number(s));
    plural = Number(s) != 1;
    return true;
  }
  std::string_view num = s.substr(0, slash), den = s.substr(slash + 1);
  if (num.empty() || num.size() > 2 || den.empty() || den.size() > 2 || !AllDigits(num) ||
      !AllDigits(den) || Number(den) == 0)
    return false;
  text = std::to_string(Number(num)) + "/" + std::to_string(Number(den));
  plural = Number(num) > Number(den);
  return true;
}

const char* Compass(std::string_view d) {
  static const struct {
    const char* Code;
    const char* Name;
  } points[] = {{"N", "north"},       {"NE", "north-east"}, {"E", "east"},
                {"SE", "south-east"}, {"S", "south"},       {"SW", "south-west"},
                {"W", "west"},        {"NW", "north-west"}, {"NDV", "no directional variation"}};
  for (const auto& p : points)
    if (d == p.Code) return p.Name;
  return nullptr;
}

// Takes the whole token list because the "1 1/2SM" form uses two tokens. The function advances i
// itself, by one or two, only on success.
bool ReadVisibility(const Tokens& tokens, size_t& i, Group& g) {
  const std::string& t = tokens[i];
  g.K = Kind::Visibility;
  if (t == "CAVOK") {
    g.Phrase = "ceiling and visibility OK (visibility 10 km or more, no cloud below 5000 "
               "feet, no significant weather)";
    ++i;
    return true;
  }
  // A leading M or P on the miles becomes "less than" or "more than", as in "P6SM".
  if (t.size() > 2 && t.substr(t.size() - 2) == "SM") {
    std::string_view body(t.data(), t.size() - 2);
    std::string lead;
    if (!body.empty() && (body[0] == 'M' || body[0] == 'P')) {
      lead = body[0] == 'M' ? "less than " : "more than ";
      body.remove_prefix(1);
    }
    std::string text;
    bool plural = false;
    if (!Miles(body, text, plural)) return false;
    g.Phrase = "visibility " + lead + text + (plural ? " statute miles" : " statute mile");
    ++i;
    return true;
  }
  // A whole number on its own followed by a fraction in miles: "1 1/2SM".
  if (t.size() == 1 && AllDigits(t) && i + 1 < tokens.size()) {
    const std::string& n = tokens[i + 1];
    std::string text;
    bool plural = false;
    if (n.size() > 2 && n.substr(n.size() - 2) == "SM" && n.find('/') != std::string::npos &&
        Miles(std::string_view(n).substr(0, n.size() - 2), text, plural)) {
      // Always phrased in the plural, since a whole number plus a fraction is more than one mile.
      g.Phrase = "visibility " + t + " " + text + " statute miles";
      i += 2;
      return true;
    }
    return false;
  }
  // Metres: "0800", "9999", "4000NE", "2000NDV".
  if (t.size() >= 4 && AllDigits(std::string_view(t).substr(0, 4))) {
    const char* dir = nullptr;
    if (t.size() > 4 && !(dir = Compass(std::string_view(t).substr(4)))) return false;
    const int m = Number(std::string_view(t).substr(0, 4));
    if (m == 9999)
      g.Phrase = "visibility 10 km or more";
    else if (m == 0)
      g.Phrase = "visibility less than 50 metres";
    else
      g.Phrase = "visibility " + std::to_string(m) + " metres";
    if (dir)
      g.Phrase +=
          std::string(t.size() - 4 == 3 ? " (" : " to the ") + dir + (t.size() - 4 == 3 ? ")" : "");
    ++i;
    return true;
  }
  return false;
}

// One RVR value: "M0600", "P6000", "1200".
bool RvrValue(std::string_view s, std::string& text) {
  std::string lead;
  if (!s.empty() && (s[0] == 'M' || s[0] == 'P')) {
    lead = s[0] == 'M' ? "less than " : "more than ";
    s.remove_prefix(1);
  }
  if (s.size() != 4 || !AllDigits(s)) return false;
  text = lead + std::to_string(Number(s));
  return true;
}

// For "R24L/P1500U": the slash is at 4, so runway is "24L". The trailing U gives "rising", and
// "P1500" gives "more than 1500". The result is "runway 24L visual range more than 1500 metres,
// rising".
bool ReadRvr(std::string_view t, Group& g) {
  if (t.size() < 8 || t[0] != 'R' || !AllDigits(t.substr(1, 2))) return false;
  const size_t slash = t.find('/');
  // A slash at 3 or 4 allows two-digit runways or two digits plus a side letter.
  if (slash == std::string_view::npos || slash < 3 || slash > 4) return false;
  std::string_view runway = t.substr(1, slash - 1);
  if (runway.size() == 3 && runway[2] != 'L' && runway[2] != 'R' && runway[2] != 'C') return false;
  std::string_view rest = t.substr(slash + 1);
  std::string trend;
  if (!rest.empty()) {
    const char last = rest.back();
    const char* word = last == 'U'   ? "rising"
                       : last == 'D' ? "falling"
                       : last == 'N' ? "no change"
                                     : nullptr;
    if (word) {
      trend = word;
      rest.remove_suffix(1);
      // Also accepts the trend after its own slash: "0600/U" becomes "0600".
      if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    }
  }
  std::string unit = " metres";
  if (rest.size() > 2 && rest.substr(rest.size() - 2) == "FT") {
    unit = " feet";
    rest.remove_suffix(2);
  }
  // A V splits the value into a range, as in "R28/1200V2000FT", which gives varying from 1200 to
  // 2000 feet.
  const size_t v = rest.find('V');
  std::string low, high;
  if (v == std::string_view::npos) {
    if (!RvrValue(rest, low)) return false;
  } else if (!RvrValue(rest.substr(0, v), low) || !RvrValue(rest.substr(v + 1), high)) {
    return false;
  }
  g.K = Kind::Rvr;
  g.Phrase = "runway " + std::string(runway) + " visual range " +
             (high.empty() ? low : "varying from " + low + " to " + high) + unit;
  if (!trend.empty()) g.Phrase += ", " + trend;
  return true;
}

struct Code {
  const char* Abbr;
  const char* Name;
};
constexpr Code Descriptors[] = {{"MI", "shallow"},      {"PR", "partial"}, {"BC", "patches of"},
                                {"DR", "low drifting"}, {"BL", "blowing"}, {"SH", "showers"},
                                {"TS", "thunderstorm"}, {"FZ", "freezing"}};
constexpr Code Phenomena[] = {
    {"DZ", "drizzle"},      {"RA", "rain"},         {"SN", "snow"},
    {"SG", "snow grains"},  {"IC", "ice crystals"}, {"PL", "ice pellets"},
    {"GR", "hail"},         {"GS", "small hail"},   {"UP", "unknown precipitation"},
    {"BR", "mist"},         {"FG", "fog"},          {"FU", "smoke"},
    {"VA", "volcanic ash"}, {"DU", "dust"},         {"SA", "sand"},
    {"HZ", "haze"},         {"PY", "spray"},        {"PO", "dust whirls"},
    {"SQ", "squalls"},      {"FC", "funnel cloud"}, {"SS", "sandstorm"},
    {"DS", "duststorm"}};

// Linear search; returns null when the abbreviation is not in the table.
const char* Lookup(const Code* table, size_t n, std::string_view abbr) {
  for (size_t k = 0; k < n; ++k)
    if (abbr == table[k].Abbr) return table[k].Name;
  return nullptr;
}

// Two parts give "rain and snow"; three give "a, b and c"; none give an empty string.
std::string JoinAnd(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) s += k + 1 == parts.size() ? " and " : ", ";
    s += parts[k];
  }
  return s;
}

// Prefixes are taken in a fixed order: RE, then one of +, - or VC, then an optional descriptor,
// then two-letter phenomena. "-SHRA" gives "light rain showers"; "RERA" gives "recent rain";
// "VCTS" gives "thunderstorm in the vicinity".
bool ReadWeather(std::string_view t, Group& g) {
  std::string intensity;
  bool vicinity = false, recent = false;
  if (Has(t, "RE")) {
    recent = true;
    t.remove_prefix(2);
  }
  if (Has(t, "+") || Has(t, "-")) {
    intensity = t[0] == '+' ? "heavy " : "light ";
    t.remove_prefix(1);
  } else if (Has(t, "VC")) {
    vicinity = true;
    t.remove_prefix(2);
  }
  // After the prefixes, the rest must be whole letter pairs, at most four.
  if (t.empty() || t.size() % 2 != 0 || t.size() > 8) return false;
  const char* descriptor = nullptr;
  std::string_view descAbbr;
  if (const char* d = Lookup(Descriptors, std::size(Descriptors), t.substr(0, 2))) {
    descriptor = d;
    descAbbr = t.substr(0, 2);
    t.remove_prefix(2);
  }
  std::vector<std::string> things;
  for (size_t k = 0; k < t.size(); k += 2) {
    const char* p = Lookup(Phenomena, std::size(Phenomena), t.substr(k, 2));
    if (!p) return false;
    things.push_back(p);
  }
  // A descriptor alone, such as "TS", is accepted.
  if (!descriptor && things.empty()) return false;
  std::string text;
  const std::string what = JoinAnd(things);
  if (!descriptor)
    text = what;
  else if (descAbbr == "SH")
    text = things.empty() ? "showers" : what + " showers";
  else if (descAbbr == "TS")
    text = things.empty() ? "thunderstorm" : "thunderstorm with " + what;
  else
    text = std::string(descriptor) + (things.empty() ? "" : " " + what);
  text = intensity + text;
  if (vicinity) text += " in the vicinity";
  if (recent) text = "recent " + text;
  g.K = Kind::Weather;
  g.Phrase = text;
  return true;
}

std::string Feet(int hundreds) {
  return std::to_string(hundreds * 100) + " feet";
}

// "BKN025CB" gives "broken clouds at 2500 feet (cumulonimbus)" with a ceiling of 2500. "VV003"
// gives vertical visibility 300 feet and sets a ceiling of 300.
bool ReadSky(std::string_view t, Group& g) {
  static const Code clear[] = {{"SKC", "clear"},
                               {"CLR", "clear below 12000 feet"},
                               {"NSC", "no significant cloud"},
                               {"NCD", "no cloud detected"}};
  if (const char* c = Lookup(clear, std::size(clear), t)) {
    g.K = Kind::Sky;
    g.Phrase = c;
    return true;
  }
  if (Has(t, "VV") && t.size() == 5) {
    g.K = Kind::Sky;
    if (t.substr(2) == "///") {
      g.Phrase = "obscured";
    } else if (AllDigits(t.substr(2))) {
      g.CeilingFeet = Number(t.substr(2)) * 100;
      g.Phrase = "obscured, vertical visibility " + Feet(Number(t.substr(2)));
    } else {
      return false;
    }
    return true;
  }
  static const Code cover[] = {{"FEW", "few clouds"},
                               {"SCT", "scattered clouds"},
                               {"BKN", "broken clouds"},
                               {"OVC", "overcast"}};
  // Cover code plus three height characters; anything after them is the cloud type.
  if (t.size() < 6) return false;
  const char* c = Lookup(cover, std::size(cover), t.substr(0, 3));
  if (!c) return false;
  std::string_view height = t.substr(3, 3), type = t.substr(6);
  // An unknown cloud type gives null, which rejects the token.
  const char* typeName = type.empty()    ? ""
                         : type == "CB"  ? " (cumulonimbus)"
                         : type == "TCU" ? " (towering cumulus)"
                         : type == "///" ? ""
                                         : nullptr;
  if (!typeName) return false;
  g.K = Kind::Sky;
  if (height == "///") {
    g.Phrase = std::string(c) + ", height unknown" + typeName;
  } else if (AllDigits(height)) {
    const int h = Number(height);
    g.Phrase = std::string(c) + " at " + Feet(h) + typeName;
    // Only broken or overcast layers set a ceiling; FEW and SCT leave CeilingFeet alone.
    if (Has(t, "BKN") || Has(t, "OVC")) g.CeilingFeet = h * 100;
  } else {
    return false;
  }
  return true;
}

// Exactly one slash. "M02/M05" gives -2 and -5; "15/" has a temperature only. The temperature
// needs at least two characters, so "5/03" fails.
bool ReadTempDew(std::string_view t, Group& g, ReportFigures* f) {
  const size_t slash = t.find('/');
  if (slash == std::string_view::npos || t.find('/', slash + 1) != std::string_view::npos)
    return false;
  int temp = 0, dew = 0;
  std::string_view ts = t.substr(0, slash), ds = t.substr(slash + 1);
  if (ts.size() < 2 || !SignedNumber(ts, temp)) return false;
  const bool hasDew = !ds.empty() && ds != "//";
  if (hasDew && (ds.size() < 2 || !SignedNumber(ds, dew))) return false;
  g.K = Kind::TempDew;
  g.Phrase = "temperature " + Celsius(temp);
  if (hasDew) g.Phrase += ", dew point " + Celsius(dew);
  if (f && !f->HasTemp) {
    f->HasTemp = true;
    f->TempC = temp;
    f->HasDew = hasDew;
    f->DewC = dew;
  }
  return true;
}

constexpr double HpaPerInch = 33.8639;

// "A2992" gives 29.92 inches, and 29.92 × 33.8639 rounds to 1013 hPa. "Q1013" gives 1013 /
// 33.8639, which prints as 29.91 inches.
bool ReadAltimeter(std::string_view t, Group& g, ReportFigures* f) {
  if (t.size() != 5 || (t[0] != 'A' && t[0] != 'Q') || !AllDigits(t.substr(1))) return false;
  const int v = Number(t.substr(1));
  double inches;
  int hpa;
  g.K = Kind::Altimeter;
  if (t[0] == 'A') {
    inches = v / 100.0;
    hpa = static_cast<int>(std::lround(inches * HpaPerInch));
    g.Phrase =
        "altimeter " + Fixed(inches, 2) + " inches of mercury (" + std::to_string(hpa) + " hPa)";
  } else {
    hpa = v;
    inches = v / HpaPerInch;
    g.Phrase = "altimeter " + std::to_string(hpa) + " hPa (" + Fixed(inches, 2) + " inches)";
  }
  if (f && !f->HasAltimeter) {
    f->HasAltimeter = true;
    f->AltimeterInHg = inches;
    f->AltimeterHpa = hpa;
  }
  return true;
}

// "TX25/0518Z", "TNM02/0606Z".
bool ReadMaxMin(std::string_view t, Group& g) {
  if (!(Has(t, "TX") || Has(t, "TN"))) return false;
  const size_t slash = t.find('/');
  if (slash == std::string_view::npos || t.back() != 'Z') return false;
  int c = 0;
  // Takes the text between the slash and the final Z: "TX25/0518Z" gives 25 on day 5 at 18:00.
  std::string_view when = t.substr(slash + 1, t.size() - slash - 2);
  if (!SignedNumber(t.substr(2, slash - 2), c) || when.size() != 4 || !AllDigits(when))
    return false;
  g.K = Kind::MaxMinTemp;
  g.Phrase = std::string(t[1] == 'X' ? "maximum" : "minimum") + " temperature " + Celsius(c) +
             " on " + DayTime(Number(when.substr(0, 2)), Number(when.substr(2)), 0);
  return true;
}

// "WS020/05065KT": the three digits give 2000 feet, and the text after the slash is read as an
// ordinary wind.
bool ReadWindShear(std::string_view t, Group& g) {
  if (!Has(t, "WS") || t.size() < 12 || t[5] != '/' || !AllDigits(t.substr(2, 3))) return false;
  Group wind{};
  if (!ReadWind(t.substr(6), wind, nullptr)) return false;
  g.K = Kind::WindShear;
  g.Phrase = "wind shear at " + Feet(Number(t.substr(2, 3))) + ": " + wind.Phrase;
  return true;
}

std::string HourMinute(std::string_view hhmm) {
  return std::string(hhmm.substr(0, 2)) + ":" + std::string(hhmm.substr(2, 2));
}

// FMddhhmm or FMhhmm, and TL/AT with hhmm in trends.
bool TimeMark(std::string_view t, std::string& text) {
  if (t.size() < 6) return false;
  std::string_view p = t.substr(0, 2), v = t.substr(2);
  const char* word = p == "FM" ? "from " : p == "TL" ? "until " : p == "AT" ? "at " : nullptr;
  if (!word || !AllDigits(v)) return false;
  if (v.size() == 6)
    text = word + DayTime(Number(v.substr(0, 2)), Number(v.substr(2, 2)), Number(v.substr(4)));
  else if (v.size() == 4)
    text = word + HourMinute(v);
  else
    return false;
  text += " UTC";
  return true;
}

} // namespace

// substr clamps to the string, so a string shorter than the prefix never matches.
bool Has(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Splits on spaces and tabs. Trailing '=' signs are cut from each token, and a token made only of
// '=' is dropped.
Tokens SplitTokens(std::string_view text) {
  Tokens tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t')
      ++j;
    std::string t(text.substr(i, j - i));
    while (!t.empty() && t.back() == '=')
      t.pop_back();
    if (!t.empty()) tokens.push_back(t);
    i = j;
  }
  return tokens;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Returns -1 for empty, non-digit or over-nine-digit input; nine digits always fit an int.
int Number(std::string_view s) {
  if (s.empty() || s.size() > 9 || !AllDigits(s)) return -1;
  int v = 0;
  for (char c : s)
    v = v * 10 + (c - '0');
  return v;
}

// Four letters or digits, starting with a letter. Tokens that parse as weather, such as "TSRA" or
// "RASN", are not stations.
bool IsStation(std::string_view t) {
  if (t.size() != 4 || t[0] < 'A' || t[0] > 'Z') return false;
  for (char c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  Group g{};
  if (t == "AUTO" || t == "TEMPO" || ReadWeather(t, g)) return false;
  return true;
}

// "151250Z" gives day 15, 12:50. Hour 24 is accepted.
bool IsTimeGroup(std::string_view t, int& day, int& hour, int& minute) {
  if (t.size() != 7 || t[6] != 'Z' || !AllDigits(t.substr(0, 6))) return false;
  day = Number(t.substr(0, 2));
  hour = Number(t.substr(2, 2));
  minute = Number(t.substr(4, 2));
  return day >= 1 && day <= 31 && hour <= 24 && minute <= 59;
}

std::string DayTime(int day, int hour, int minute) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "day %d at %02d:%02d", day, hour, minute);
  return buf;
}

// "1512/1618" gives day 15 at 12:00 to day 16 at 18:00. The six-digit "151218" uses one day for
// both ends.
bool IsPeriod(std::string_view t, std::string& text) {
  int d1, h1, d2, h2;
  if (t.size() == 9 && t[4] == '/' && AllDigits(t.substr(0, 4)) && AllDigits(t.substr(5))) {
    d1 = Number(t.substr(0, 2)), h1 = Number(t.substr(2, 2));
    d2 = Number(t.substr(5, 2)), h2 = Number(t.substr(7, 2));
  } else if (t.size() == 6 && AllDigits(t)) {
    d1 = d2 = Number(t.substr(0, 2)), h1 = Number(t.substr(2, 2)), h2 = Number(t.substr(4, 2));
  } else {
    return false;
  }
  if (d1 < 1 || d1 > 31 || d2 < 1 || d2 > 31 || h1 > 24 || h2 > 24) return false;
  text = DayTime(d1, h1, 0) + " to " + DayTime(d2, h2, 0);
  return true;
}

// -5 gives -5 × 9 / 5 + 32 = 23 for the Fahrenheit figure.
std::string Celsius(int c) {
  const long f = std::lround(c * 9.0 / 5.0 + 32.0);
  return std::to_string(c) + Degree + "C (" + std::to_string(f) + Degree + "F)";
}

// The first reader to accept wins, so the order decides ambiguous tokens. Visibility is tried last
// because it moves i itself; every other success advances i by one here. A failure leaves i where
// it was.
bool ReadGroup(const Tokens& tokens, size_t& i, Group& g, ReportFigures* figures) {
  const std::string& t = tokens[i];
  if (t == "NOSIG") {
    g = {Kind::Trend, "no significant change expected"};
  } else if (t == "NSW") {
    g = {Kind::Trend, "no significant weather"};
  } else if (!(ReadWind(t, g, figures) || ReadWindVariation(t, g) || ReadRvr(t, g) ||
               ReadWeather(t, g) || ReadSky(t, g) || ReadTempDew(t, g, figures) ||
               ReadAltimeter(t, g, figures) || ReadMaxMin(t, g) || ReadWindShear(t, g))) {
    return ReadVisibility(tokens, i, g);
  }
  ++i;
  return true;
}

// TEMPO, BECMG, PROBnn [TEMPO] with their period; FM groups.
bool ChangeGroup(const Tokens& tokens, size_t& i, std::string& lead) {
  const std::string& t = tokens[i];
  std::string mark;
  if (Has(t, "FM") && TimeMark(t, mark)) {
    lead = mark;
    ++i;
    return true;
  }
  size_t k = i;
  if (t.size() == 6 && t.substr(0, 4) == "PROB" && AllDigits(t.substr(4))) {
    lead = std::to_string(Number(t.substr(4))) + "% probability";
    ++k;
    if (k < tokens.size() && tokens[k] == "TEMPO") {
      lead += ", temporarily";
      ++k;
    }
  } else if (t == "TEMPO") {
    lead = "temporarily";
    ++k;
  } else if (t == "BECMG") {
    lead = "becoming";
    ++k;
  } else {
    return false;
  }
  std::string period;
  if (k < tokens.size() && IsPeriod(tokens[k], period)) {
    lead += " from " + period + " UTC";
    ++k;
  } else if (k < tokens.size() && tokens[k].size() == 4 && AllDigits(tokens[k])) {
    lead += " from " + tokens[k].substr(0, 2) + ":00 to " + tokens[k].substr(2) + ":00 UTC";
    ++k;
  }
  while (k < tokens.size() && TimeMark(tokens[k], mark)) {
    lead += " " + mark;
    ++k;
  }
  i = k;
  return true;
}

// Reads from index i to the end. Recognised remarks become phrases; every unrecognised token is
// kept in order and appended last as "other remarks", all joined with "; ".
std::string ReadRemarks(const Tokens& tokens, size_t i) {
  std::vector<std::string> parts;
  std::string other;
  for (; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    std::string_view v(t);
    if (t == "AO1" || t == "A01") {
      parts.push_back("automated station without precipitation sensor");
    } else if (t == "AO2" || t == "A02") {
      parts.push_back("automated station with precipitation sensor");
    } else if (t == "SLPNO") {
      parts.push_back("sea-level pressure not available");
    } else if (v.size() == 6 && Has(v, "SLP") && AllDigits(v.substr(3))) {
      const int n = Number(v.substr(3));
      // Values below 500 add 1000 and others add 900: "SLP132" gives 1013.2, and "SLP982" gives
      // 998.2.
      const double hpa = n / 10.0 + (n < 500 ? 1000 : 900);
      parts.push_back("sea-level pressure " + Fixed(hpa, 1) + " hPa");
    } else if (v.size() == 9 && v[0] == 'T' && (v[1] == '0' || v[1] == '1') &&
               (v[5] == '0' || v[5] == '1') && AllDigits(v.substr(1))) {
      // A sign digit of 1 makes the value negative: "T01231045" gives 12.3 and -4.5.
      const double temp = Number(v.substr(2, 3)) / 10.0 * (v[1] == '1' ? -1 : 1);
      const double dew = Number(v.substr(6, 3)) / 10.0 * (v[5] == '1' ? -1 : 1);
      parts.push_back("temperature " + Fixed(temp, 1) + "\xF8" + "C, dew point " + Fixed(dew, 1) +
                      "\xF8" + "C");
    } else if (t == "PK" && i + 2 < tokens.size() && tokens[i + 1] == "WND") {
      const std::string& w = tokens[i + 2];
      const size_t slash = w.find('/');
      std::string_view wind = std::string_view(w).substr(0, slash);
      std::string_view when =
          slash == std::string::npos ? "" : std::string_view(w).substr(slash + 1);
      // "PK WND 28045/15" gives a peak wind from 280 at 45 knots at 15 minutes past the hour. A
      // four-digit time prints as hh:mm.
      if (slash != std::string::npos && (wind.size() == 5 || wind.size() == 6) && AllDigits(wind) &&
          (when.size() == 2 || when.size() == 4) && AllDigits(when)) {
        std::string text = "peak wind from " + std::string(wind.substr(0, 3)) + "\xF8 at " +
                           std::to_string(Number(wind.substr(3))) + " knots at ";
        text += when.size() == 4
                    ? std::string(when.substr(0, 2)) + ":" + std::string(when.substr(2))
                    : std::string(when) + " minutes past the hour";
        parts.push_back(text);
        // Together with the loop's own step, this consumes PK, WND and the value.
        i += 2;
      } else {
        // On a malformed value, only PK is kept here; WND and the value then fall to other remarks
        // on later passes.
        other += (other.empty() ? "" : " ") + t;
      }
    } else if (t == "$") {
      parts.push_back("station needs maintenance");
    } else {
      other += (other.empty() ? "" : " ") + t;
    }
  }
  if (!other.empty()) parts.push_back("other remarks: " + other);
  std::string s;
  for (const std::string& p : parts)
    s += (s.empty() ? "" : "; ") + p;
  return s;
}

} // namespace wx
