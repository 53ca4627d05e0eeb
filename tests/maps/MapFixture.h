#pragma once
// A fresh PC, map state and throw-away drive C: for the map tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "maps/MapLink.h"
#include "maps/MapState.h"
#include "platform/Graphics.h"
#include "platform/HostSettings.h"
#include "platform/Keyboard.h"
#include "tests/support/DriveTest.h"

using Bytes = std::vector<uint8_t>;

// Records what the decoders send and whether the map ended.
class RecordingLink : public MapLink {
public:
  void SendByte(uint8_t byte) override { Sent.push_back(byte); }
  void Pause(unsigned ms) override { PausedMs += ms; }
  void RasterMapEnded(RasterMapState&) override { ++Ended; }
  Bytes Sent;
  unsigned PausedMs = 0;
  int Ended = 0;
};

class MapTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    Drive.MapDrive('C', "c");
    root_ = Drive.Root().string();
    ResetGraphics();
    ResetMapState();
  }
  void UseAdapter(AdapterKind a) { HostSettings().Adapter = a; }
  std::string Host(const std::string& name) const { return Drive.Host("c/" + name); }
  void Put(const std::string& name, const Bytes& bytes) const {
    Drive.Put("c/" + name,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  Bytes Get(const std::string& name) const {
    const std::string bytes = Drive.Get("c/" + name);
    return Bytes(bytes.begin(), bytes.end());
  }
  bool Exists(const std::string& name) const { return Drive.Exists("c/" + name); }

  std::string root_;
};

// Keys typed one at a time, a hundredth apart, so that none is dropped as
// typed ahead; a 0 byte and the next one stand for an extended key.
inline void ScriptPcKeys(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0 && i + 1 < keys.size())
      ScriptKeyAfter(1, 0, static_cast<uint8_t>(keys[++i]));
    else
      ScriptKeyAfter(1, static_cast<uint8_t>(keys[i]));
  }
}

// Answers every box that waits for any key, the moment it shows.
inline void AnswerKeyBoxes() {
  SetIdleHook([] {
    if (ScreenDump().find("Press any key to Continue") != std::string::npos && !KeyPressed())
      PushKey(' ');
  });
}

inline int CountColour(uint8_t colour) {
  int n = 0;
  for (auto& row : Graphics().Pixels)
    for (uint8_t p : row)
      n += p == colour;
  return n;
}

// Pixels x0..x1 of line y, as hex digits.
inline std::string LineText(int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x)
    s += "0123456789ABCDEF"[GetPixel(x, y)];
  return s;
}
