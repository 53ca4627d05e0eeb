#pragma once
// The simulated weather-briefing service behind the simulated modem: the
// connect handshake, the logon prompts, the main menu with its briefings,
// the decoded-weather option, log off. Fed the caller's bytes; answers with
// bytes to send. Lines end with CR LF.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/ServiceWeather.h"
#include "sim/SimPeer.h"

struct ServiceOptions {
  // What the logon accepts (the demo settings' credentials by default).
  std::string AccessCode = "DEMO1991";
  std::string Password = "WEATHER";
  // Sends no faster than the connect speed (ten bits a character) when set;
  // else as fast as the line takes.
  bool RealTime = false;
  // Milliseconds on a steady clock, for the real-time pace.
  std::function<int64_t()> NowMs;
  // The moment the weather is for.
  WxMoment When;
  // How long the service takes to start the logon after the handshake.
  int LogonDelayMs = 1000;
};

class BriefingService : public SimPeer {
public:
  enum class State {
    WaitEnq,    // nothing yet: ENQ starts the handshake, a CR skips it
    ReadId,     // the identification after ENQ
    Access,     // "Access Code.."
    Password,   // "Password.."
    Width,      // "Characters per Line.."
    Lines,      // "Lines per Page.."
    MainMenu,   // "MAIN MENU" shown, a choice awaited
    Tail,       // "Aircraft Tail Number.."
    BackToMenu, // "Enter M for Main Menu.." (one key)
    Briefing,   // the briefing menu, a choice awaited
    MorePrompt, // a page shown, the continue prompt awaited (one key)
    MapMenu,    // the map menu shown, a choice awaited
    MapPause,   // a map stopped at its "CONTINUE:", a CR awaited
    LoggedOff,  // the call is over
  };

  explicit BriefingService(ServiceOptions options = {});

  void Connected(unsigned speed) override;
  void Received(const std::uint8_t* data, std::size_t size) override;
  std::size_t Take(std::uint8_t* out, std::size_t max) override;
  bool HungUp() const override;

  State Now() const { return state_; }
  // The handshake's identification, and whether maps were asked for ("D").
  const std::string& CallerId() const { return callerId_; }
  bool MapsWanted() const { return mapsWanted_; }
  int LineWidth() const { return width_; }
  int PageLines() const { return pageLines_; }
  bool DecodedOffered() const { return !tail_.empty(); }
  // Bytes queued and not yet taken.
  std::size_t Pending() const { return out_.size() + later_.size(); }

private:
  void Feed(uint8_t c);
  void Line(const std::string& line);
  void Key(uint8_t c);
  void Send(const std::string& text);
  void SendLine(const std::string& text = {});
  void Prompt(State state);
  void ShowMainMenu();
  void ShowBriefingMenu();
  void StartPages(std::vector<std::string> lines, State after);
  void NextPage();
  void AskForMaps();
  void SendMap(char key);
  void NextMapPart();

  ServiceOptions options_;
  State state_ = State::WaitEnq;
  State afterPages_ = State::MainMenu;
  std::string out_;
  std::string later_; // held back until laterAt_
  int64_t laterAt_ = 0;
  bool holding_ = false;
  std::string line_;
  std::string callerId_;
  std::string access_;
  std::string tail_;
  bool mapsWanted_ = false;
  int width_ = 80, pageLines_ = 22;
  std::deque<std::string> pages_;
  std::deque<std::string> mapParts_; // the rest of a map, after its pause
  unsigned speed_ = 0;
  int64_t paceStart_ = 0;
  uint64_t paceSent_ = 0;
  bool connected_ = false;
};

// A fresh service for each call.
std::unique_ptr<SimPeer> MakeBriefingService(const ServiceOptions& options);
