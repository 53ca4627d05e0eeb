#pragma once
// Weather decoder: copies a capture log and follows every METAR, SPECI and
// TAF report in it with its plain-language reading. CP437 text, CR LF line
// ends, no line over 76 characters.
#include <string>
#include <string_view>
#include <vector>

namespace wx {

constexpr size_t LineWidth = 76;

// Figures of a report's main part, for checks against other decoders.
struct ReportFigures {
  bool HasWind = false, Calm = false, VariableWind = false;
  int WindDir = -1;     // degrees, -1 when none
  int WindSpeed = -1;   // in the report's unit
  int WindGust = -1;    // -1 when none
  std::string WindUnit; // "KT", "MPS" or "KMH"
  bool HasTemp = false, HasDew = false;
  int TempC = 0, DewC = 0;
  bool HasAltimeter = false;
  double AltimeterInHg = 0; // Q groups converted
  int AltimeterHpa = 0;     // A groups converted, rounded
};

// The report's text with its lines joined by blanks.
ReportFigures FiguresOf(std::string_view report);

// The reading of one report, each entry one paragraph (not yet wrapped).
std::vector<std::string> ReadReport(std::string_view report);

// The whole output for a capture log.
std::string DecodeLog(std::string_view log);

// Breaks a paragraph into lines of at most width characters, the first
// starting with firstIndent blanks and the others with nextIndent.
std::vector<std::string> Wrap(std::string_view text, size_t firstIndent, size_t nextIndent,
                              size_t width = LineWidth);

} // namespace wx
