#pragma once
// Recognisers for the groups of METAR, SPECI and TAF reports. Each reads one
// token (some look at the next one too) and gives its reading as a phrase.
#include <string>
#include <string_view>
#include <vector>

#include "wxdecode/WxDecode.h"

namespace wx {

using Tokens = std::vector<std::string>;

enum class Kind {
  Wind,
  WindVariation,
  Visibility,
  Rvr,
  Weather,
  Sky,
  TempDew,
  Altimeter,
  Trend, // NOSIG, NSW and the like: a phrase of its own
  WindShear,
  MaxMinTemp,
};

struct Group {
  Kind K;
  std::string Phrase;
  int CeilingFeet = -1; // broken, overcast or obscured layer
};

bool Has(std::string_view s, std::string_view prefix);
// Blank-separated tokens, each without the '=' that ends a report.
Tokens SplitTokens(std::string_view text);
bool AllDigits(std::string_view s);
// Value of up to 9 digits; -1 when s is empty, too long or not all digits.
int Number(std::string_view s);

bool IsStation(std::string_view t);
bool IsTimeGroup(std::string_view t, int& day, int& hour, int& minute);
// "0512/0618" or the older "051218"; the text "day 5 12:00 to day 6 18:00".
bool IsPeriod(std::string_view t, std::string& text);

// Reads the group at tokens[i]; on success i moves past what it used.
bool ReadGroup(const Tokens& tokens, size_t& i, Group& g, ReportFigures* figures);

// A change group (FM, TEMPO, BECMG, PROB) at tokens[i] and its period;
// lead gets its reading.
bool ChangeGroup(const Tokens& tokens, size_t& i, std::string& lead);

// Reads the remarks from tokens[i] to the end.
std::string ReadRemarks(const Tokens& tokens, size_t i);

// Celsius in whole degrees with its Fahrenheit: "-5\xF8C (23\xF8F)".
std::string Celsius(int c);
std::string DayTime(int day, int hour, int minute);

} // namespace wx
