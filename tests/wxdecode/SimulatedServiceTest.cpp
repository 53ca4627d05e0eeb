// Every report the simulated briefing service sends, wrapped to the widths a
// pilot may set, is found and read whole.
#include <gtest/gtest.h>

#include <string>

#include "sim/ServiceWeather.h"
#include "wxdecode/WxDecode.h"

namespace {

TEST(SimulatedService, EveryReportReadWhole) {
  for (int width : {80, 64, 40})
    for (int hour : {0, 5, 11, 17, 23}) {
      std::string log;
      int reports = 0;
      for (const std::string& l :
           WrapLines(WeatherLines(WxProduct::FullBriefing, {7, hour, 53}), width)) {
        log += l + "\r\n";
        if (l.rfind("METAR ", 0) == 0 || l.rfind("TAF ", 0) == 0) ++reports;
      }
      const std::string out = wx::DecodeLog(log);
      SCOPED_TRACE("width " + std::to_string(width) + ", hour " + std::to_string(hour));
      ASSERT_GT(reports, 0);
      size_t readings = 0;
      for (size_t at = out.find("\r\n  Station "); at != std::string::npos;
           at = out.find("\r\n  Station ", at + 1))
        ++readings;
      EXPECT_EQ(readings, static_cast<size_t>(reports));
      EXPECT_EQ(out.find("understood"), std::string::npos) << out;
    }
}

} // namespace
