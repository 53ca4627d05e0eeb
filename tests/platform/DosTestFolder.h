#pragma once
// Drives C: and D: on sub-folders of a throw-away folder, with the printers
// writing into it, for the DOS service tests. Paths given to Host, Put, Get
// and Exists are relative to the folder ("c/VELTRANO.DEF").
#include <string>

#include "tests/support/DriveTest.h"

class DosTestFolder : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    Drive.MapDrive('C', "c");
    Drive.MapDrive('D', "d");
    HostSettingsRecord& host = HostSettings();
    host.Lpt[1] = {PrinterTarget::File, Host("lpt1.prn")};
    host.Lpt[2] = {PrinterTarget::File, Host("lpt2.prn")};
  }

  std::string Host(const std::string& rel) const { return Drive.Host(rel); }
  void Put(const std::string& rel, const std::string& bytes) const { Drive.Put(rel, bytes); }
  std::string Get(const std::string& rel) const { return Drive.Get(rel); }
  bool Exists(const std::string& rel) const { return Drive.Exists(rel); }
};
