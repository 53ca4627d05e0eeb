#pragma once
// The briefing service's weather texts: coded products in the formats pilots
// read (METAR, TAF, PIREP, winds aloft, NOTAM, area forecast) for made-up
// stations, and the plain-language briefing of the decoded-weather option.
// The same moment always gives the same text.
#include <string>
#include <vector>

struct WxMoment {
  int Day = 7, Hour = 17, Minute = 53; // UTC
};

enum class WxProduct { Metar, Taf, Pirep, WindsAloft, Notam, AreaForecast, FullBriefing };

// Lines without line ends; the service wraps them to the caller's width.
std::vector<std::string> WeatherLines(WxProduct product, const WxMoment& when);
std::vector<std::string> DecodedLines(const std::string& tailNumber, const WxMoment& when);

// Breaks lines longer than width at a blank, continuing indented by five.
std::vector<std::string> WrapLines(const std::vector<std::string>& lines, int width);
