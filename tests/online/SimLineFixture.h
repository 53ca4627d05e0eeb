#pragma once
// The online tests' PC with COM1 = sim: the simulated modem and service in a
// process of their own, on a socket pair, carrier on its own descriptor.
#include <chrono>
#include <cstdlib>
#include <string>

#include "OnlineFixture.h"
#include "online/SerialPort.h"
#include "platform/SerialKit.h"

class SimLineTest : public OnlineTest {
protected:
  void SetUp() override {
    OnlineTest::SetUp();
    ResetKit(); // the line comes from the host setting
    HostSettings().Raw["VELTRAN_COM1"] = "sim";
    setenv("VELTRAN_SIM", SimOptions().c_str(), 1);
    // The hang-up's pauses on the virtual clock are short in real time, so
    // the modem's guard time (S12) is a tenth of a second: short enough for
    // them, long enough that a loaded machine still sends the three + within
    // it.
    Config.ModemInit = "ATE1 S12=5 V1 X4 S0=0!";
    InitSerialLayer();
  }
  void TearDown() override {
    ResetKit(); // ends the simulator
    unsetenv("VELTRAN_SIM");
    OnlineTest::TearDown();
  }
  // The simulator's options; by default its modem answers at once.
  virtual std::string SimOptions() const { return "--answer-ms 20"; }
  // Waits until done() holds, for a while of real time (a loaded machine
  // runs the simulator late); what the modem says meanwhile goes to the
  // RX ticker.
  template <class Done> static bool Settles(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      uint8_t ch = 0;
      while (ReceiveChar(1, ch) == KitStatus::Done) {
      }
      if (done()) return true;
      Idle();
    }
    return false;
  }
  // Carrier as the simulator reports it, given a moment to say so.
  static bool CarrierSettlesAt(bool want) {
    return Settles([want] { return CarrierDetect(1) == want; });
  }
};
