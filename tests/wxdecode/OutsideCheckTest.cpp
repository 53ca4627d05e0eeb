// Our readings against another decoder: Debian's Geo::METAR (perl) must
// agree on wind, temperature, dew point and altimeter.
//
// Where that library is known to read a group wrongly, the table of report
// shapes pins the reading the coding rules give instead: it reads 9999 and
// CAVOK as "9999 meters" (10 km or more), SLP132 as 132 mb (1013.2 hPa),
// skips VV (vertical visibility) and runway visual range, and reads DR
// (low drifting) as drizzle. Those groups stand in the reports below so
// that they cannot upset the figures compared.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "wxdecode/WxDecode.h"

namespace {

const char* const Reports[] = {
    "METAR KJFK 051151Z 00000KT 10SM CLR 22/11 A3002",
    "METAR KJFK 051151Z 18015G25KT 1 1/2SM R04R/1200FT +TSRA BR OVC003 M05/M08 A2992 RMK AO2 "
    "SLP132 T00171006",
    "SPECI KDEN 051212Z 36010KT 3SM -SN BKN008 02/M01 A2990",
    "KORD 051151Z 27015G28KT 1/2SM DRSN OVC005 M12/M15 A2981 RMK AO2 SLP982",
    "METAR KBOS 051154Z AUTO 24008KT 200V280 10SM FEW250 31/18 A2996",
    "EGLL 051150Z 27010KT 9999 CAVOK 15/08 Q1013 NOSIG",
    "EHAM 051155Z 22018G30KT 4000 -RA BKN012 OVC020 09/07 Q0998",
    "LFPG 051200Z 05005KT 0300 R27L/0450N FG VV001 M01/M01 Q1030",
    "KSFO 051156Z 29012KT 10SM FEW008 SCT200 17/12 A3001 RMK AO2 SLP162",
    "UUEE 051200Z 18005MPS 0800 FZFG VV002 M05/M08 Q0998",
};

constexpr double KnotsPerMps = 1.943844;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream s(line);
  std::string x;
  while (std::getline(s, x, '|'))
    f.push_back(x);
  f.resize(6);
  return f;
}

TEST(OutsideCheck, AgreesWithGeoMetar) {
  char tmpl[] = "/tmp/wxdecode-geo-XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::ofstream in(tmpl);
    for (const char* r : Reports)
      in << r << "\n";
  }
  const std::string command =
      "perl " VELTRAN_SOURCE_DIR "/tests/wxdecode/geo_metar.pl < " + std::string(tmpl);
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p))
    out.append(buf, n);
  const int status = pclose(p);
  unlink(tmpl);
  ASSERT_EQ(status, 0) << "perl and Geo::METAR (Debian libgeo-metar-perl) must be installed";

  std::stringstream lines(out);
  for (const char* r : Reports) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line)) << r;
    const std::vector<std::string> geo = Fields(line);
    const wx::ReportFigures ours = wx::FiguresOf(r);
    SCOPED_TRACE(std::string(r) + "\nGeo::METAR: " + line);

    ASSERT_TRUE(ours.HasWind);
    if (ours.VariableWind)
      EXPECT_EQ(geo[0], "Variable");
    else
      EXPECT_EQ(std::stoi(geo[0]), ours.WindDir);
    const double speed = ours.WindUnit == "MPS" ? ours.WindSpeed * KnotsPerMps : ours.WindSpeed;
    EXPECT_NEAR(std::stod(geo[1]), speed, 0.01);
    if (ours.WindGust < 0)
      EXPECT_EQ(geo[2], "");
    else
      EXPECT_EQ(std::stoi(geo[2]), ours.WindGust);

    ASSERT_TRUE(ours.HasTemp && ours.HasDew);
    EXPECT_EQ(std::stoi(geo[3]), ours.TempC);
    EXPECT_EQ(std::stoi(geo[4]), ours.DewC);
    ASSERT_TRUE(ours.HasAltimeter);
    EXPECT_NEAR(std::stod(geo[5]), ours.AltimeterInHg, 0.005);
  }
}

} // namespace
