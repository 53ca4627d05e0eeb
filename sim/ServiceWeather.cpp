/*
 * Generates deterministic weather text for a fixed table of invented stations. Each product seeds
 * a Dice from the moment's day (and, for observations, the hour) plus a station or item index, so
 * one moment always yields the same lines while stations differ. Fmt builds each line with printf
 * formatting. WeatherLines picks one product or concatenates all six for the full briefing, and
 * WrapLines folds lines to the caller's width.
 */
#include "sim/ServiceWeather.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

struct Station {
  const char* Id; // four letters
  const char* Name;
  int Elevation; // feet
};

// Made-up fields of a made-up plains state.
constexpr Station Stations[] = {
    {"KCDH", "CEDAR HOLLOW", 1342},   {"KMRF", "MERIDIAN FIELD", 1405},
    {"KBRX", "BRAXTON", 1120},        {"KWLO", "WILLOW CREEK", 1588},
    {"KHRN", "HARRINGTON", 1250},     {"KPSV", "PRAIRIE VIEW", 1790},
    {"KDLM", "DELMAR", 980},          {"KOTV", "OTTER VALLEY", 1066},
    {"KSNB", "STONEBRIDGE", 1933},    {"KGRL", "GRANVILLE", 1455},
    {"KTWP", "TWIN PEAKS", 2410},     {"KFXR", "FOX RIVER", 870},
    {"KLKH", "LAKE HAVEN", 1012},     {"KRDG", "RIDGEWAY", 2105},
    {"KALB", "ALBRIGHT", 1180},       {"KNVW", "NEW WINDSOR", 1299},
    {"KESH", "EASTHAM", 1044},        {"KQTM", "QUARRYTOWN", 1560},
    {"KBVL", "BELLEVILLE", 1391},     {"KSLT", "SALT FLATS", 3120},
    {"KMOR", "MORROW", 1277},         {"KJNP", "JUNIPER", 2650},
    {"KKTS", "KETTLE SPRINGS", 1734}, {"KVRN", "VERNON", 1118},
};
// The loops below run over this count of 24 rather than a literal.
constexpr int StationCount = sizeof Stations / sizeof Stations[0];

// A small fixed generator, so the same moment gives the same weather.
class Dice {
public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  // Rolls an inclusive range lo..hi, which needs hi >= lo. The 32-bit state advances with unsigned
  // wraparound, its low 8 bits are dropped and the rest is reduced modulo the range width; e.g.
  // Roll(0, 35) yields 0 to 35.
  int Roll(int lo, int hi) {
    state_ = state_ * 1103515245u + 12345u;
    return lo + static_cast<int>((state_ >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }
  // N comes from the array type, so the roll always indexes within the array.
  template <typename T, int N> const T& Pick(const T (&items)[N]) { return items[Roll(0, N - 1)]; }

private:
  uint32_t state_;
};

// The attribute lets the compiler check arguments against the format; vsnprintf cuts any result
// longer than 255 characters.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// Drops the first letter, e.g. KCDH gives CDH.
std::string Short(const Station& s) {
  return std::string(s.Id + 1, 3);
}

// Direction is in tens of degrees, with 0 written as 360; speeds under 3 are calm. Above 14 knots
// a gust of 6 to 12 knots more is added, e.g. 270 at 18 with an extra 8 gives 27018G26KT.
std::string Wind(Dice& d) {
  int dir = d.Roll(0, 35) * 10, speed = d.Roll(0, 22);
  if (speed < 3) return "00000KT";
  std::string w = Fmt("%03d%02d", dir == 0 ? 360 : dir, speed);
  if (speed > 14) w += Fmt("G%02d", speed + d.Roll(6, 12));
  return w + "KT";
}

// Up to three layers. The first base is 4 to 30 hundred feet and each next one is 15 to 80 hundred
// higher. Cover starts at FEW or SCT, each next layer stays the same or is one step thicker, and
// the list stops after an overcast; e.g. SCT012 BKN050.
std::string Sky(Dice& d) {
  static const char* const covers[] = {"FEW", "SCT", "BKN", "OVC"};
  int layers = d.Roll(0, 3);
  if (layers == 0) return "SKC";
  std::string sky;
  int base = d.Roll(4, 30), cover = 0;
  for (int i = 0; i < layers; ++i) {
    if (!sky.empty()) sky += ' ';
    cover = std::min(3, d.Roll(cover, cover + 1)); // thicker going up, as reported
    sky += Fmt("%s%03d", covers[cover], base);
    if (cover == 3) break;
    base += d.Roll(15, 80);
  }
  return sky;
}

// The dew point is 1 to 15 below the temperature, so the two never match. Negatives take an M,
// e.g. -3 gives M03.
std::string Temps(Dice& d, int& temp) {
  temp = d.Roll(-5, 31);
  int dew = temp - d.Roll(1, 15);
  auto one = [](int t) { return t < 0 ? Fmt("M%02d", -t) : Fmt("%02d", t); };
  return one(temp) + "/" + one(dew);
}

// The seed uses day, hour and station, so the observations change every hour. Three of the nine
// weather entries are empty, and those give 10SM with no weather group; otherwise visibility is 1
// to 6 SM.
void Metars(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("SURFACE OBSERVATIONS");
  static const char* const weather[] = {"", "", "", "-RA", "BR", "HZ", "-TSRA", "-SHRA", "FG"};
  for (int i = 0; i < StationCount; ++i) {
    const Station& s = Stations[i];
    Dice d(static_cast<uint32_t>(when.Day * 97 + when.Hour * 13 + i));
    int temp = 0;
    std::string wx = d.Pick(weather);
    std::string vis = wx.empty() ? "10SM" : Fmt("%dSM", d.Roll(1, 6));
    std::string line = Fmt("METAR %s %02d%02d%02dZ %s %s", s.Id, when.Day, when.Hour, when.Minute,
                           Wind(d).c_str(), vis.c_str());
    if (!wx.empty()) line += " " + wx;
    line += " " + Sky(d) + " " + Temps(d, temp) + Fmt(" A%04d", d.Roll(2960, 3040));
    line += Fmt(" RMK AO2 SLP%03d", d.Roll(100, 250));
    out.push_back(line);
  }
}

void Tafs(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("TERMINAL FORECASTS");
  // from is the start of the six-hour block holding the hour, e.g. 17 gives 12. The forecast is
  // issued at minute 30 of that hour and runs to the same hour next day.
  int from = (when.Hour / 6) * 6;
  // Only every other station gets a forecast, 12 in all.
  for (int i = 0; i < StationCount; i += 2) {
    const Station& s = Stations[i];
    Dice d(static_cast<uint32_t>(when.Day * 31 + i));
    int next = when.Day + 1;
    out.push_back(Fmt("TAF %s %02d%02d%02dZ %02d%02d/%02d%02d %s P6SM %s", s.Id, when.Day, from, 30,
                      when.Day, from, next, from, Wind(d).c_str(), Sky(d).c_str()));
    // The first change comes 3 to 6 hours after from and rolls into the next day past midnight,
    // e.g. 18 plus 6 gives day next at 00.
    int hour = from + d.Roll(3, 6);
    out.push_back(Fmt("     FM%02d%02d00 %s P6SM %s", hour >= 24 ? next : when.Day, hour % 24,
                      Wind(d).c_str(), Sky(d).c_str()));
    if (d.Roll(0, 2) == 0)
      out.push_back(Fmt("     TEMPO %02d%02d/%02d%02d 3SM -TSRA BKN030CB", next, 0, next, 4));
    else
      out.push_back(Fmt("     PROB30 %02d%02d/%02d%02d 5SM -SHRA BKN045", next, 2, next, 6));
    hour = (from + 12) % 24;
    out.push_back(Fmt("     FM%02d%02d00 %s P6SM %s", next, hour, Wind(d).c_str(), Sky(d).c_str()));
  }
}

void Pireps(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("PILOT REPORTS");
  static const char* const types[] = {"C172", "PA28", "BE36", "C182", "SR22", "B737", "CRJ2"};
  static const char* const turb[] = {"NEG", "LGT", "LGT-MOD", "MOD", "LGT CHOP"};
  // Eighteen reports; stepping the index by 5 modulo 24 visits stations 0, 5, 10, 15, 20, 1 and so
  // on.
  for (int i = 0; i < 18; ++i) {
    const Station& s = Stations[(i * 5) % StationCount];
    Dice d(static_cast<uint32_t>(when.Day * 7 + i));
    // The level runs from 30 to 390 in hundreds of feet, and above 250 the report is marked
    // urgent. The temperature falls 1 degree per 20 of level, e.g. FL350 gives 15 - 17 = -2.
    int level = d.Roll(3, 39) * 10;
    out.push_back(Fmt("%s %s /OV %s%03d%03d/TM %02d%02d/FL%03d/TP %s/SK %s/TA %02d/TB %s",
                      Short(s).c_str(), level > 250 ? "UUA" : "UA", Short(s).c_str(),
                      d.Roll(0, 35) * 10, d.Roll(5, 40), when.Hour, d.Roll(0, 59), level,
                      d.Pick(types), Sky(d).c_str(), 15 - level / 20, d.Pick(turb)));
  }
}

void WindsAloft(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("WINDS AND TEMPERATURES ALOFT");
  out.push_back(Fmt("DATA BASED ON %02d1200Z", when.Day));
  out.push_back(Fmt("VALID %02d1800Z   FOR USE 1400-2100Z. TEMPS NEG ABV 24000", when.Day));
  out.push_back("FT  3000    6000    9000   12000   18000   24000  30000  34000  39000");
  static const int levels[] = {3, 6, 9, 12, 18, 24, 30, 34, 39};
  for (int i = 0; i < StationCount; ++i) {
    const Station& s = Stations[i];
    Dice d(static_cast<uint32_t>(when.Day * 3 + i));
    std::string line = Short(s);
    // Direction starts at 180 to 300 and veers up to 20 degrees per level, capped at 360. Speed
    // gains 2 to 9 knots per level, so it always rises with height.
    int dir = d.Roll(18, 30), speed = d.Roll(5, 20);
    for (int level : levels) {
      dir = std::min(36, dir + d.Roll(0, 2));
      speed += d.Roll(2, 9);
      // For example 9000 feet gives -3 and 30000 gives -45.
      int temp = 15 - level * 2;
      // Levels not above the station's elevation plus 1500 feet are left blank. The rolls come
      // before this test, so a blank level still advances direction and speed; e.g. SALT FLATS at
      // 3120 leaves 3000 blank.
      if (level * 1000 <= s.Elevation + 1500) {
        line += "        ";
        continue;
      }
      // 3000 feet has no temperature. Up to 24000 the temperature carries a sign; above that the
      // sign is dropped, as the header says all such temperatures are negative.
      if (level == 3)
        line += Fmt(" %02d%02d   ", dir, speed);
      else if (level <= 24)
        line += Fmt(" %02d%02d%+03d", dir, speed, temp);
      else
        line += Fmt(" %02d%02d%02d", dir, speed, -temp);
    }
    out.push_back(line);
  }
}

void Notams(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("NOTICES TO AIRMEN");
  static const char* const items[] = {
      "RWY %02d/%02d CLSD",
      "TWY B CLSD BTN TWY A AND RWY %02d/%02d",
      "RWY %02d/%02d REIL OTS",
      "VOR OTS",
      "OBST TOWER LGT (ASR 1%02d%02d7) OUT OF SERVICE",
      "RWY %02d/%02d PAPI OTS",
      "AD AP BEACON OTS",
      "RWY %02d/%02d FICON 5/5/5 WET OBS AT %02d20",
  };
  // 28 notices, with the station index stepping by 7 modulo 24.
  for (int i = 0; i < 28; ++i) {
    const Station& s = Stations[(i * 7) % StationCount];
    Dice d(static_cast<uint32_t>(when.Day * 11 + i));
    int rwy = d.Roll(1, 18);
    // Every template gets the runway, its reciprocal and the hour; templates with fewer
    // conversions ignore the extra arguments, e.g. runway 9 gives RWY 09/27 CLSD.
    std::string text = Fmt(d.Pick(items), rwy, rwy + 18, when.Hour);
    out.push_back(Fmt("!%s %02d/%03d %s %s %02d%02d%02d00-%02d%02d%02d00", Short(s).c_str(), 3,
                      d.Roll(1, 240), Short(s).c_str(), text.c_str(), 91, 3, when.Day, 91, 3,
                      when.Day + d.Roll(1, 9)));
  }
}

// Mostly fixed text. Only the dates vary, along with each area's sky, weather, cloud tops and
// outlook, which are seeded by day and area.
void AreaForecast(std::vector<std::string>& out, const WxMoment& when) {
  out.push_back("AREA FORECAST");
  out.push_back(Fmt("MKCC FA %02d1845", when.Day));
  out.push_back(Fmt("SYNOPSIS AND VFR CLDS/WX"));
  out.push_back(Fmt("SYNOPSIS VALID UNTIL %02d1300", when.Day + 1));
  out.push_back(Fmt("CLDS/WX VALID UNTIL %02d0700...OTLK VALID %02d0700-%02d1300", when.Day + 1,
                    when.Day + 1, when.Day + 1));
  out.push_back("PLAINS...SERN HIGH PLAINS...LWR MO VLY");
  out.push_back(".");
  out.push_back("SEE AIRMET SIERRA FOR IFR CONDS AND MTN OBSCN.");
  out.push_back("TS IMPLY SEV OR GTR TURB SEV ICE LLWS AND IFR CONDS.");
  out.push_back("NON MSL HGTS DENOTED BY AGL OR CIG.");
  out.push_back(".");
  out.push_back("SYNOPSIS...LOW PRES CNTRD OVR WRN PLAINS MOVG EWD 15 KT. WARM FNT");
  out.push_back("EXTDS FM LOW ACRS CNTRL PLAINS INTO LWR MO VLY. CDFNT TRAILS SWWD");
  out.push_back("FM LOW INTO HIGH PLAINS. BY 13Z LOW OVR CNTRL PLAINS.");
  out.push_back(".");
  static const char* const areas[] = {"NRN PLAINS",  "CNTRL PLAINS", "SRN PLAINS",
                                      "HIGH PLAINS", "LWR MO VLY",   "UPR MS VLY"};
  static const char* const sky[] = {"SCT050 BKN100", "BKN030-040 OVC080",   "SCT-BKN120",
                                    "FEW050 SCT250", "OVC015-025 TOPS 080", "SCT030 BKN060"};
  static const char* const wx[] = {"VIS 3-5SM BR",      "ISOL -TSRA",          "WDLY SCT -SHRA",
                                   "SFC WND SLY G25KT", "OCNL VIS 3SM -RA BR", ""};
  for (int a = 0; a < 6; ++a) {
    Dice d(static_cast<uint32_t>(when.Day * 5 + a));
    out.push_back(std::string(areas[a]));
    for (int part = 0; part < 3; ++part) {
      out.push_back(Fmt("  %s. %s. %s.",
                        part == 0   ? "NRN PTNS"
                        : part == 1 ? "CNTRL PTNS"
                                    : "SRN PTNS",
                        d.Pick(sky), d.Pick(wx)));
      // The times are 6, 10 and 14 hours after the hour, wrapped to the day, e.g. hour 17 in the
      // last part gives 13Z.
      out.push_back(Fmt("    CB TOPS FL%03d. %02dZ %s.", d.Roll(28, 45) * 10,
                        (when.Hour + 6 + part * 4) % 24, d.Pick(sky)));
    }
    out.push_back(
        Fmt("  OTLK...%s %s.", d.Roll(0, 1) ? "VFR" : "MVFR CIG", d.Roll(0, 1) ? "TSRA" : "SHRA"));
    out.push_back(".");
  }
}

// Adding 22 rounds to the nearest 45-degree sector, e.g. 200 gives 222 / 45 = 4, south; 340 gives
// 8, which % 8 wraps to north.
const char* Direction(int degrees) {
  static const char* const names[] = {"north", "northeast", "east", "southeast",
                                      "south", "southwest", "west", "northwest"};
  return names[((degrees + 22) / 45) % 8];
}

} // namespace

std::vector<std::string> WeatherLines(WxProduct product, const WxMoment& when) {
  std::vector<std::string> out;
  switch (product) {
  case WxProduct::Metar:
    Metars(out, when);
    break;
  case WxProduct::Taf:
    Tafs(out, when);
    break;
  case WxProduct::Pirep:
    Pireps(out, when);
    break;
  case WxProduct::WindsAloft:
    WindsAloft(out, when);
    break;
  case WxProduct::Notam:
    Notams(out, when);
    break;
  case WxProduct::AreaForecast:
    AreaForecast(out, when);
    break;
  // Recurses for each product in this order, adding an empty line after each one as a separator.
  case WxProduct::FullBriefing:
    for (WxProduct p : {WxProduct::AreaForecast, WxProduct::Metar, WxProduct::Pirep, WxProduct::Taf,
                        WxProduct::WindsAloft, WxProduct::Notam}) {
      std::vector<std::string> part = WeatherLines(p, when);
      out.insert(out.end(), part.begin(), part.end());
      out.push_back("");
    }
    break;
  }
  return out;
}

// Covers only the first eight stations. The ceiling is 25 to 120 hundred feet, printed by
// appending 00, e.g. 47 gives 4700.
std::vector<std::string> DecodedLines(const std::string& tailNumber, const WxMoment& when) {
  std::vector<std::string> out;
  out.push_back("PLAIN LANGUAGE WEATHER FOR " + tailNumber);
  out.push_back("");
  for (int i = 0; i < 8; ++i) {
    const Station& s = Stations[i];
    Dice d(static_cast<uint32_t>(when.Day * 97 + when.Hour * 13 + i));
    int dir = d.Roll(0, 35) * 10, speed = d.Roll(0, 22);
    out.push_back(Fmt("%s (%s) at %02d%02d UTC:", s.Name, s.Id, when.Hour, when.Minute));
    out.push_back(speed < 3 ? std::string("  Wind calm.")
                            : Fmt("  Wind from the %s at %d knots.", Direction(dir), speed));
    out.push_back(Fmt("  Visibility %d miles, ceiling %d00 feet, temperature %d Celsius.",
                      d.Roll(3, 10), d.Roll(25, 120), d.Roll(-5, 31)));
  }
  return out;
}

// Widths under 20 are raised to 20. A line that fits is kept whole. Otherwise it is cut at the
// last blank at or before index width, or hard at width when there is no blank or it falls at
// index 5 or less. The rest loses its leading blanks, gets a five-blank indent and is measured
// again, so continuations fit too. For example, at width 20 "METAR KCDH 071753Z 27018KT" splits at
// index 18 into "METAR KCDH 071753Z" and "     27018KT".
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  if (width < 20) width = 20;
  for (std::string rest : lines) {
    bool first = true;
    for (;;) {
      std::string line = first ? rest : "     " + rest;
      if (static_cast<int>(line.size()) <= width) {
        out.push_back(line);
        break;
      }
      size_t cut = line.rfind(' ', static_cast<size_t>(width));
      if (cut == std::string::npos || cut <= 5) cut = static_cast<size_t>(width);
      out.push_back(line.substr(0, cut));
      rest = line.substr(cut);
      while (!rest.empty() && rest[0] == ' ')
        rest.erase(0, 1);
      first = false;
      // Blanks after a cut give no empty continuation line.
      if (rest.empty()) break;
    }
  }
  return out;
}
