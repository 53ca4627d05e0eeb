/*
 * Gives each online test a fake line on COM1 with the port open at 2400 8N1, an ID file and
 * scrambled auto-logon answers. ConnectService puts a briefing service on the line's far end:
 * whatever the program sends goes to the service, and its reply is fed back at once and on every
 * idle turn. It uses Line, so it must be called after SetUp.
 */
#pragma once
// The online tests' PC with a fake line on COM1 and the port open at 2400.
#include "OnlineFixture.h"
#include "online/AutoLogon.h"
#include "online/Online.h"
#include "online/SerialPort.h"
#include "platform/FakeLine.h"
#include "platform/Keyboard.h"
#include "platform/SerialKit.h"
#include "sim/Service.h"

class TerminalTest : public OnlineTest {
protected:
  void SetUp() override {
    OnlineTest::SetUp();
    InitSerialLayer();
    Line = &AttachFakeLine(1);
    Config.ComPort = 1;
    Config.Baud = 2400;
    ASSERT_EQ(OpenPort(1, 2400, 'N', 8, 1), 0);
    WriteBytes("VELTRANO.ID", "VLT04711\r\n");
    Config.AutoLogon = 1;
    Config.AccessCode = ScrambleText("DEMO1991");
    Config.Password = ScrambleText("WEATHER");
    Config.TailNumber = ScrambleText("N12345");
  }
  void TearDown() override {
    // Tests set ReceiveWatcher themselves; clearing it keeps one test's watcher from reaching the
    // next.
    ReceiveWatcher = nullptr;
    OnlineTest::TearDown();
  }

  // The briefing service on the far end of the line, its clock the PC's.
  void ConnectService() {
    ServiceOptions o;
    o.NowMs = [] { return MonotonicMs(); };
    Service = std::make_unique<BriefingService>(o);
    Service->Connected(2400);
    // The service's answer is fed back within the same send.
    Line->OnSent = [this](FakeLine&, std::string_view bytes) {
      Service->Received(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      Pump();
    };
    SetIdleHook([this] {
      Pump();
      if (OnIdle) OnIdle();
    });
  }
  // Moves one buffer of at most 4096 bytes per call; anything more waits for the next send or idle
  // turn.
  void Pump() {
    uint8_t buf[4096];
    size_t n = Service->Take(buf, sizeof buf);
    Line->Feed(std::string_view(reinterpret_cast<char*>(buf), n));
  }

  FakeLine* Line = nullptr;
  std::unique_ptr<BriefingService> Service;
  // Runs on each idle turn, after the pump, when a test sets it.
  std::function<void()> OnIdle;
};
