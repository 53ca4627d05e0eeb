#pragma once
// The base of every test that runs the programs' routines: a fresh PC (see
// ResetPc) and fresh host settings, with drive C: on a throw-away folder,
// current at its root. Fixtures of the layers above reset their own state
// on top (ResetToolkit, ResetStartupState).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/HostSettings.h"
#include "platform/Idle.h"
#include "tests/support/Pc.h"
#include "tests/support/ScreenRead.h"
#include "tests/support/TempDrive.h"

class DriveTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetPc();
    ResetHostSettings();
    Drive.MapDrive('C');
  }
  void TearDown() override {
    SetIdleHook(nullptr);
    SetStuckHandler(nullptr);
    ResetHostSettings();
  }

  TempDrive Drive;
};
