/*
 * Plays a text briefing service to a caller, one byte at a time. Received passes each byte to
 * Feed, which dispatches on state_, edits and echoes the typed line, and hands complete lines to
 * Line; Key takes single keystrokes at the paging and back-to-menu prompts. All output goes
 * through Send into out_, or into later_ while holding_ is set after the ENQ handshake. Take hands
 * output to the caller, releasing later_ once its delay has passed and pacing bytes to the connect
 * speed that Connected records. HungUp turns true only after log-off, once both buffers are empty.
 */
#include "sim/Service.h"

#include "platform/Ascii.h"
#include "sim/MapStreams.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using Ascii::Enq, Ascii::Ack, Ascii::Bs, Ascii::Lf, Ascii::Cr, Ascii::Del;
constexpr std::size_t IdLength = 8;
constexpr std::size_t MaxInput = 80;

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// At most three digits are allowed, so stoi cannot overflow; an empty or signed string fails.
bool IsNumber(const std::string& s, int lo, int hi, int& value) {
  if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
  value = std::stoi(s);
  return value >= lo && value <= hi;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Trims spaces only; a line of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

BriefingService::BriefingService(ServiceOptions options) : options_(std::move(options)) {
  // The steady clock is used when no clock is supplied.
  if (!options_.NowMs) options_.NowMs = SteadyMs;
}

void BriefingService::Connected(unsigned speed) {
  speed_ = speed;
  connected_ = true;
  paceStart_ = options_.NowMs();
  paceSent_ = 0;
}

void BriefingService::Received(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    Feed(data[i]);
}

std::size_t BriefingService::Take(std::uint8_t* out, std::size_t max) {
  // The held logon text is released only when Take is called at or after laterAt_.
  if (holding_ && options_.NowMs() >= laterAt_) {
    holding_ = false;
    out_ += later_;
    later_.clear();
  }
  std::size_t n = std::min(max, out_.size());
  if (options_.RealTime && speed_ > 0) {
    // ten bits a character at the connect speed
    int64_t elapsed = options_.NowMs() - paceStart_;
    // Ten bits per character: at 1200 with 500 ms elapsed, allowed = 500 * 1200 / 10000 = 60
    // characters, minus those already sent since paceStart_.
    uint64_t allowed = static_cast<uint64_t>(elapsed) * speed_ / 10000;
    n = std::min<std::size_t>(n, allowed > paceSent_ ? allowed - paceSent_ : 0);
    // Restarting the count on an empty buffer keeps idle time from building up credit that would
    // let a later burst go out faster than the speed.
    if (out_.empty()) { // an idle line starts its count again
      paceStart_ = options_.NowMs();
      paceSent_ = 0;
    }
  }
  std::memcpy(out, out_.data(), n);
  out_.erase(0, n);
  paceSent_ += n;
  return n;
}

bool BriefingService::HungUp() const {
  return state_ == State::LoggedOff && out_.empty() && later_.empty();
}

// While holding_ is set, everything goes to later_, so it stays behind the delay and keeps its
// order.
void BriefingService::Send(const std::string& text) {
  (holding_ ? later_ : out_) += text;
}

void BriefingService::SendLine(const std::string& text) {
  Send(text + "\r\n");
}

void BriefingService::Prompt(State state) {
  state_ = state;
  line_.clear();
  switch (state) {
  case State::Access:
    Send("\r\nAccess Code..");
    break;
  case State::Password:
    Send("\r\nPassword..");
    break;
  case State::Width:
    Send("\r\nCharacters per Line..");
    break;
  case State::Lines:
    Send("\r\nLines per Page..");
    break;
  case State::Tail:
    Send("\r\nAircraft Tail Number..");
    break;
  case State::BackToMenu:
    Send("\r\nEnter M for Main Menu..");
    break;
  case State::MorePrompt:
    Send("-- Press RETURN to continue, M for Main Menu..");
    break;
  default:
    break;
  }
}

void BriefingService::ShowMainMenu() {
  SendLine();
  SendLine("                 DTC DUAT  MAIN MENU");
  SendLine();
  SendLine("   1  Aircraft Tail Number");
  SendLine("   2  Weather Briefing");
  SendLine(std::string("   3  Graphic Weather Maps") + (mapsWanted_ ? "" : " (not requested)"));
  if (!tail_.empty()) SendLine("   D  Decoded Weather for " + tail_);
  SendLine("   L  Log Off");
  Send("\r\nSelection..");
  state_ = State::MainMenu;
  line_.clear();
}

void BriefingService::ShowBriefingMenu() {
  SendLine();
  SendLine("              WEATHER BRIEFING MENU");
  SendLine();
  SendLine("   1  Surface Observations (METAR)");
  SendLine("   2  Terminal Forecasts (TAF)");
  SendLine("   3  Pilot Reports (PIREP)");
  SendLine("   4  Winds and Temperatures Aloft");
  SendLine("   5  Notices to Airmen (NOTAM)");
  SendLine("   6  Area Forecast");
  SendLine("   7  Standard Briefing (all of the above)");
  SendLine("   M  Main Menu");
  Send("\r\nSelection..");
  state_ = State::Briefing;
  line_.clear();
}

void BriefingService::StartPages(std::vector<std::string> lines, State after) {
  std::vector<std::string> wrapped = WrapLines(lines, width_);
  pages_.assign(wrapped.begin(), wrapped.end());
  afterPages_ = after;
  SendLine();
  NextPage();
}

void BriefingService::NextPage() {
  int shown = 0;
  // pageLines_ 0 shows everything at once; otherwise one line is left for the prompt, so a 24-line
  // page shows 23 report lines.
  while (!pages_.empty() && (pageLines_ == 0 || shown < pageLines_ - 1)) {
    SendLine(pages_.front());
    pages_.pop_front();
    ++shown;
  }
  if (!pages_.empty()) {
    Prompt(State::MorePrompt);
    return;
  }
  SendLine("END OF REPORT");
  if (afterPages_ == State::Briefing)
    ShowBriefingMenu();
  else
    ShowMainMenu();
}

void BriefingService::AskForMaps() {
  SendLine();
  if (!mapsWanted_) {
    SendLine("Graphics were not requested when you connected.");
    ShowMainMenu();
    return;
  }
  SendLine("              GRAPHIC WEATHER MAPS");
  SendLine();
  for (const SimMapChoice& map : SimMapChoices())
    SendLine(std::string("   ") + map.Key + "  " + map.Title);
  SendLine("   M  Main Menu");
  SendLine();
  Send("Enter Selection..");
  state_ = State::MapMenu;
}

// The map's first part now; a part that ends at "CONTINUE:" waits for the
// caller's CR before the next goes out.
void BriefingService::SendMap(char key) {
  const SimMapChoice* map = FindSimMap(key);
  if (!map) {
    SendLine("Invalid selection.");
    AskForMaps();
    return;
  }
  const std::vector<std::string> parts = map->Make();
  mapParts_.assign(parts.begin(), parts.end());
  NextMapPart();
}

void BriefingService::NextMapPart() {
  // Each shown maker returns at least one part, so front() always has something to send.
  Send(mapParts_.front());
  mapParts_.pop_front();
  if (!mapParts_.empty()) {
    state_ = State::MapPause;
    return;
  }
  SendLine();
  ShowMainMenu();
}

void BriefingService::Feed(uint8_t c) {
  switch (state_) {
  case State::LoggedOff:
    return;
  case State::WaitEnq:
    if (c == Enq) {
      callerId_.clear();
      state_ = State::ReadId;
    } else if (c == Cr) { // a plain terminal: no handshake
      SendLine();
      SendLine("DTC DUAT - Direct User Access Terminal Service");
      Prompt(State::Access);
    }
    return;
  case State::ReadId:
    // Any ENQ while the identifier is being read starts it again from its first byte.
    if (c == Enq) { // the caller tries again
      callerId_.clear();
      return;
    }
    callerId_ += static_cast<char>(c);
    if (callerId_.size() < IdLength) return;
    // The third byte of the eight-byte identifier decides whether maps are offered.
    mapsWanted_ = callerId_[2] == 'D';
    // The acknowledgement and banner go out at once; holding_ is set only after them, so the logon
    // text that follows waits for LogonDelayMs.
    Send(std::string(1, static_cast<char>(Ack)));
    Send("\r\nDTC DUAT " + std::string(mapsWanted_ ? "GRAPHICS" : "TEXT") + " SESSION");
    Send(std::string(1, static_cast<char>(Ack)));
    holding_ = true;
    laterAt_ = options_.NowMs() + options_.LogonDelayMs;
    SendLine();
    SendLine("DTC DUAT - Direct User Access Terminal Service");
    Prompt(State::Access);
    return;
  case State::BackToMenu:
  case State::MorePrompt:
    Key(c);
    return;
  case State::MapPause:
    if (c == Cr) NextMapPart();
    return;
  default:
    break;
  }
  if (c == Enq && state_ == State::Access) { // a handshake repeated: answer it again
    callerId_.clear();
    state_ = State::ReadId;
    return;
  }
  if (c == Cr) {
    Send("\r\n");
    std::string line = line_;
    line_.clear();
    Line(line);
  } else if (c == Bs || c == Del) {
    if (!line_.empty()) {
      line_.pop_back();
      if (state_ != State::Password) Send("\b \b");
    }
  } else if (c >= 32 && c < 127 && line_.size() < MaxInput) {
    line_ += static_cast<char>(c);
    Send(std::string(1, state_ == State::Password ? '*' : static_cast<char>(c)));
  }
}

void BriefingService::Key(uint8_t c) {
  // A LF after a CR is ignored so that it cannot answer a prompt a second time.
  if (c == Lf) return;
  if (state_ == State::BackToMenu) {
    if (c == 'M' || c == 'm') {
      Send("M\r\n");
      ShowMainMenu();
    } else if (c == Cr) {
      Prompt(State::BackToMenu);
    }
    return;
  }
  // MorePrompt
  Send("\r\n");
  // M drops the rest of the report; any other key, CR included, shows the next page.
  if (c == 'M' || c == 'm') {
    pages_.clear();
    ShowMainMenu();
  } else {
    NextPage();
  }
}

void BriefingService::Line(const std::string& raw) {
  // Every comparison below sees the line trimmed and upper-cased, so " m " matches "M"; for the
  // same reason the access code and password are checked without regard to case.
  const std::string line = Upper(Trimmed(raw));
  int value = 0;
  switch (state_) {
  case State::Access:
    access_ = line;
    Prompt(State::Password);
    return;
  case State::Password:
    if (access_ == Upper(options_.AccessCode) && line == Upper(options_.Password)) {
      SendLine("Access granted.");
      Prompt(State::Width);
    } else {
      SendLine("Invalid Access Code or Password.");
      Prompt(State::Access);
    }
    return;
  case State::Width:
    if (IsNumber(line, 40, 132, value)) {
      width_ = value;
      Prompt(State::Lines);
    } else {
      SendLine("Enter a number from 40 to 132.");
      Prompt(State::Width);
    }
    return;
  case State::Lines:
    // 0 turns paging off and 1 to 4 are refused: 3 fails, while 5 passes.
    if (IsNumber(line, 0, 99, value) && (value == 0 || value >= 5)) {
      pageLines_ = value;
      ShowMainMenu();
    } else {
      SendLine("Enter 0 (no paging) or a number from 5 to 99.");
      Prompt(State::Lines);
    }
    return;
  case State::MainMenu:
    if (line.empty()) {
      ShowMainMenu();
    } else if (line == "1") {
      Prompt(State::Tail);
    } else if (line == "2") {
      ShowBriefingMenu();
    } else if (line == "3") {
      AskForMaps();
    } else if (line == "D" && !tail_.empty()) {
      StartPages(DecodedLines(tail_, options_.When), State::MainMenu);
    } else if (line == "L") {
      SendLine();
      SendLine("DTC DUAT session ended.  Thank you for using DUAT.");
      // Feed ignores all input from now on, and HungUp turns true once the goodbye has drained.
      state_ = State::LoggedOff;
    } else {
      SendLine("Invalid selection.");
      ShowMainMenu();
    }
    return;
  case State::MapMenu:
    // Only the first character picks the map, so "12" selects map 1.
    if (line.empty() || line == "M" || line == "m")
      ShowMainMenu();
    else
      SendMap(line[0]);
    return;
  case State::Tail:
    // A tail number must be 1 to 7 characters after trimming.
    if (line.empty() || line.size() > 7) {
      SendLine("Enter the aircraft's tail number, up to 7 characters.");
      Prompt(State::Tail);
      return;
    }
    tail_ = line;
    SendLine("Decoded weather for " + tail_ + " is now on the Main Menu.");
    Prompt(State::BackToMenu);
    return;
  case State::Briefing: {
    static const WxProduct products[] = {
        WxProduct::Metar, WxProduct::Taf,          WxProduct::Pirep,       WxProduct::WindsAloft,
        WxProduct::Notam, WxProduct::AreaForecast, WxProduct::FullBriefing};
    if (line == "M") {
      ShowMainMenu();
    } else if (line.size() == 1 && line[0] >= '1' && line[0] <= '7') {
      // The key indexes the product table directly: "1" is index 0, Metar, and "7" is the full
      // briefing.
      StartPages(WeatherLines(products[line[0] - '1'], options_.When), State::Briefing);
    } else {
      // An empty line just redraws the menu, with no complaint.
      if (!line.empty()) SendLine("Invalid selection.");
      ShowBriefingMenu();
    }
    return;
  }
  default:
    return;
  }
}

std::unique_ptr<SimPeer> MakeBriefingService(const ServiceOptions& options) {
  return std::make_unique<BriefingService>(options);
}
