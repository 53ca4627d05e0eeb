// Report shapes seen in real logs, each with the reading it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wxdecode/WxDecode.h"

namespace {

// One expectation: ReadReport must return Reading as one of its paragraphs, compared whole. A
// report may appear in several cases, each pinning a different paragraph of the same reading.
struct Case {
  const char* Report;
  const char* Reading; // one whole paragraph of the reading
};

const Case Cases[] = {
    {"METAR KJFK 051151Z 00000KT 10SM CLR 22/11 A3002", "Wind calm"},
    {"METAR KJFK 051151Z 00000KT 10SM CLR 22/11 A3002",
     "Station KJFK, routine report (METAR), day 5 at 11:51 UTC"},
    {"SPECI KJFK 051212Z COR 18005KT 10SM CLR 22/11 A3002",
     "Station KJFK, special report (SPECI), corrected, day 5 at 12:12 UTC"},
    {"METAR KBOS 051154Z AUTO VRB03KT 10SM CLR 22/11 A3002", "Wind variable at 3 knots"},
    {"METAR KBOS 051154Z 18005KT 150V210 10SM CLR 22/11 A3002",
     "Wind from 180\xF8 at 5 knots, direction varying between 150\xF8 and 210\xF8"},
    {"METAR KCDH 070553Z 08019G25KT 10SM SKC 27/24 A2983",
     "Wind from 080\xF8 at 19 knots gusting to 25 knots"},
    {"METAR KCDH 070553Z 08019G25KT 10SM SKC 27/24 A2983", "Sky: clear"},
    {"METAR KORD 051151Z 27015G28KT 10SM CLR 22/11 A3002",
     "Wind from 270\xF8 at 15 knots gusting to 28 knots"},
    {"METAR UUEE 051200Z 18005MPS 9999 NSC 22/11 Q1002",
     "Wind from 180\xF8 at 5 metres per second"},
    {"METAR KORD 051151Z 27015KT 1 1/2SM BR OVC005 22/11 A3002", "Visibility 1 1/2 statute miles"},
    {"METAR KORD 051151Z 27015KT 1SM BR OVC005 22/11 A3002", "Visibility 1 statute mile"},
    {"METAR KORD 051151Z 27015KT M1/4SM FG VV001 22/11 A3002",
     "Visibility less than 1/4 statute mile"},
    {"METAR KORD 051151Z 27015KT 3/4SM BR OVC005 22/11 A3002", "Visibility 3/4 statute mile"},
    {"METAR KORD 051151Z 27015KT P6SM SKC 22/11 A3002", "Visibility more than 6 statute miles"},
    {"METAR EGLL 051150Z 27010KT 9999 FEW030 15/08 Q1013", "Visibility 10 km or more"},
    {"METAR EGLL 051150Z 27010KT 0800 FG VV002 15/08 Q1013", "Visibility 800 metres"},
    {"METAR EGLL 051150Z 27010KT 4000NE BR BKN004 15/08 Q1013",
     "Visibility 4000 metres to the north-east"},
    {"METAR EGLL 051150Z 27010KT CAVOK 15/08 Q1013 NOSIG",
     "Ceiling and visibility OK (visibility 10 km or more, no cloud below 5000 feet, no "
     "significant weather)"},
    {"METAR EGLL 051150Z 27010KT CAVOK 15/08 Q1013 NOSIG", "No significant change expected"},
    {"METAR KJFK 051151Z 18005KT 1/2SM R04R/1200FT FG OVC002 10/10 A2992",
     "Runway 04R visual range 1200 feet"},
    {"METAR KJFK 051151Z 18005KT 1/2SM R22L/0600V1000FT FG OVC002 10/10 A2992",
     "Runway 22L visual range varying from 600 to 1000 feet"},
    {"METAR EDDF 051150Z 18005KT 0400 R25C/M0050N FG VV001 10/10 Q1013",
     "Runway 25C visual range less than 50 metres, no change"},
    {"METAR KJFK 051151Z 18015G25KT 3SM +TSRA BKN020CB 22/20 A2992",
     "Weather: heavy thunderstorm with rain"},
    {"METAR KJFK 051151Z 18015G25KT 3SM +TSRA BKN020CB 22/20 A2992",
     "Sky: broken clouds at 2000 feet (cumulonimbus); ceiling 2000 feet"},
    {"METAR KJFK 051151Z 18005KT 10SM VCSH SCT030 22/20 A2992", "Weather: showers in the vicinity"},
    {"METAR KJFK 051151Z 18005KT 10SM -SHRA BR SCT030 22/20 A2992",
     "Weather: light rain showers, mist"},
    {"METAR KJFK 051151Z 18005KT 1/4SM FZFG VV001 M02/M02 A2992", "Weather: freezing fog"},
    {"METAR KORD 051151Z 27015G28KT 1/2SM DRSN OVC005 M12/M15 A2981", "Weather: low drifting snow"},
    {"METAR KJFK 051151Z 18005KT 1SM BR OVC003 10/10 A2992",
     "Sky: overcast at 300 feet; ceiling 300 feet"},
    {"METAR KJFK 051151Z 18005KT 1/4SM FG VV002 10/10 A2992",
     "Sky: obscured, vertical visibility 200 feet; ceiling 200 feet"},
    {"METAR KJFK 051151Z 18005KT 10SM FEW008 SCT025 BKN040 OVC100 10/10 A2992",
     "Sky: few clouds at 800 feet, scattered clouds at 2500 feet, broken clouds at 4000 "
     "feet, overcast at 10000 feet; ceiling 4000 feet"},
    {"METAR KJFK 051151Z 18005KT 10SM CLR M05/M08 A2992", "Temperature -5\xF8"
                                                          "C (23\xF8"
                                                          "F), dew point -8\xF8"
                                                          "C (18\xF8"
                                                          "F)"},
    {"METAR KJFK 051151Z 18005KT 10SM CLR 22/ A2992", "Temperature 22\xF8"
                                                      "C (72\xF8"
                                                      "F)"},
    {"METAR KJFK 051151Z 18005KT 10SM CLR 22/11 A2992",
     "Altimeter 29.92 inches of mercury (1013 hPa)"},
    {"METAR EGLL 051150Z 27010KT 9999 FEW030 15/08 Q1013", "Altimeter 1013 hPa (29.91 inches)"},
    {"METAR KJFK 051151Z 18005KT 10SM CLR 22/11 A2992 RMK AO2 SLP132 T00171006",
     "Remarks: automated station with precipitation sensor; sea-level pressure 1013.2 hPa; "
     "temperature 1.7\xF8"
     "C, dew point -0.6\xF8"
     "C"},
    {"METAR KORD 051151Z 27015KT 10SM CLR 22/11 A2981 RMK AO1 SLP982",
     "Remarks: automated station without precipitation sensor; sea-level pressure 998.2 hPa"},
    // The hundreds left out of sea-level pressure: 950.0 to 1049.9 hPa.
    {"METAR KORD 051151Z 27015KT 10SM CLR 22/11 A3100 RMK SLP499",
     "Remarks: sea-level pressure 1049.9 hPa"},
    {"METAR KORD 051151Z 27015KT 10SM CLR 22/11 A2806 RMK SLP500",
     "Remarks: sea-level pressure 950.0 hPa"},
    {"METAR KORD 051151Z 27035G45KT 10SM CLR 22/11 A2981 RMK AO2 PK WND 28045/1155 FROPA $",
     "Remarks: automated station with precipitation sensor; peak wind from 280\xF8 at 45 "
     "knots at 11:55; station needs maintenance; other remarks: FROPA"},
    {"TAF AMD KJFK 051130Z 0512/0618 20010KT P6SM SCT040",
     "Station KJFK, forecast (TAF), amended, issued day 5 at 11:30 UTC, valid from day 5 at "
     "12:00 to day 6 at 18:00 UTC"},
    {"TAF COR KJFK 051130Z 051212 20010KT P6SM SCT040",
     "Station KJFK, forecast (TAF), corrected, issued day 5 at 11:30 UTC, valid from day 5 at "
     "12:00 to day 5 at 12:00 UTC"},
    {"TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040 FM051800 22015G25KT 5SM -SHRA BKN025",
     "From day 5 at 18:00 UTC: wind from 220\xF8 at 15 knots gusting to 25 knots; visibility "
     "5 statute miles; weather: light rain showers; sky: broken clouds at 2500 feet; ceiling "
     "2500 feet"},
    {"TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040 TEMPO 0520/0524 2SM TSRA OVC010CB",
     "Temporarily from day 5 at 20:00 to day 5 at 24:00 UTC: visibility 2 statute miles; "
     "weather: thunderstorm with rain; sky: overcast at 1000 feet (cumulonimbus); ceiling 1000 "
     "feet"},
    {"TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040 BECMG 0600/0602 VRB03KT NSW",
     "Becoming from day 6 at 00:00 to day 6 at 02:00 UTC: wind variable at 3 knots; no "
     "significant weather"},
    {"TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040 PROB30 0606/0610 1/2SM FZFG VV002",
     "30% probability from day 6 at 06:00 to day 6 at 10:00 UTC: visibility 1/2 statute "
     "mile; weather: freezing fog; sky: obscured, vertical visibility 200 feet; ceiling 200 "
     "feet"},
    {"TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040 PROB40 TEMPO 0606/0610 -RA",
     "40% probability, temporarily from day 6 at 06:00 to day 6 at 10:00 UTC: weather: light "
     "rain"},
    {"TAF EGLL 051100Z 0512/0618 27010KT CAVOK TX18/0514Z TNM02/0606Z", "Maximum temperature 18\xF8"
                                                                        "C (64\xF8"
                                                                        "F) on day 5 at 14:00"},
    // Corrupt: the reading still comes, with what it did not understand.
    {"METAR KJFK 05115 18005KT ZZZ 10SM", "Station KJFK, routine report (METAR)"},
    {"METAR KJFK 05115 18005KT ZZZ 10SM", "Not understood: 05115 ZZZ"},
    {"METAR KJFK 051151Z 999KT 10SM 22/11/ A29", "Not understood: 999KT 22/11/ A29"},
    {"METAR KJFK 051151Z NIL", "Station KJFK, routine report (METAR), day 5 at 11:51 UTC: no "
                               "report (NIL)"},
};

// Each case passes when its paragraph equals one of the returned paragraphs exactly, so a
// paragraph holding extra text, or cut short, fails. A failure names the report, the wanted
// paragraph and every paragraph got.
TEST(Reading, ReportShapes) {
  for (const Case& c : Cases) {
    // The corrupt cases show that a reading still comes, opening with station and type, even when
    // some groups are not understood.
    const std::vector<std::string> reading = wx::ReadReport(c.Report);
    std::string all;
    // Each paragraph is bracketed on its own line in the failure message so that leading or
    // trailing blanks stay visible.
    for (const std::string& p : reading)
      all += "  [" + p + "]\n";
    // EXPECT rather than ASSERT, so a failing case does not stop the ones after it.
    EXPECT_NE(std::find(reading.begin(), reading.end(), c.Reading), reading.end())
        << c.Report << "\nwants: " << c.Reading << "\ngot:\n"
        << all;
  }
}

// FiguresOf gives the numbers behind a reading rather than its text. Here the figures must still
// be found with the visibility split over two groups, 1 and 1/2SM, and with no cloud group or
// remarks.
TEST(Reading, Figures) {
  const wx::ReportFigures f = wx::FiguresOf("METAR KJFK 051151Z 18015G25KT 1 1/2SM M05/M08 A2992");
  EXPECT_TRUE(f.HasWind);
  EXPECT_EQ(f.WindDir, 180);
  EXPECT_EQ(f.WindSpeed, 15);
  // G25 gives the gust; the outside check treats a negative gust as a report without one.
  EXPECT_EQ(f.WindGust, 25);
  // M marks below zero: M05/M08 gives -5 and -8.
  EXPECT_EQ(f.TempC, -5);
  EXPECT_EQ(f.DewC, -8);
  // A2992 is in hundredths of an inch, so 29.92, compared to within a few units in the last place.
  EXPECT_DOUBLE_EQ(f.AltimeterInHg, 29.92);
  // 29.92 inches times about 33.864 hPa per inch is 1013.2, given as the whole number 1013.
  EXPECT_EQ(f.AltimeterHpa, 1013);
}

// Wrap(text, 2, 4, 20) indents the first line by 2 and later lines by 4, and keeps each line to 20
// characters. The first line takes Aaaa bbbb cccc (2 + 14 = 16). The expected lines show the
// 100-character word cut into pieces of 20 - 4 = 16: six full pieces and a last one of 4.
TEST(Wrap, NeverOverTheWidth) {
  const auto lines = wx::Wrap("Aaaa bbbb cccc " + std::string(100, 'x') + " dd", 2, 4, 20);
  const std::vector<std::string> want = {"  Aaaa bbbb cccc", "    xxxxxxxxxxxxxxxx",
                                         "    xxxxxxxxxxxxxxxx"};
  // At least three lines must exist before the first three are sliced off for comparison.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), want);
  // The width counts the indent: 4 blanks plus 16 characters is exactly 20.
  for (const std::string& l : lines)
    EXPECT_LE(l.size(), 20u) << l;
  // The word's leftover 4 characters and the short word dd share the last line: 4 + 4 + 1 + 2 =
  // 11.
  EXPECT_EQ(lines.back(), "    xxxx dd");
}

} // namespace
