#pragma once
// A throw-away folder tree mapped as drives C: and D:, with the printers
// writing into it, for the DOS service tests.
#include "platform/HostSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

class DosTestFolder : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/veltran-dos-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/c");
    std::filesystem::create_directories(root_ + "/d");
    ResetHostSettings();
    auto& hs = HostSettings();
    hs.Drives['C'] = root_ + "/c";
    hs.Drives['D'] = root_ + "/d";
    hs.Lpt[1] = {PrinterTarget::File, root_ + "/lpt1.prn"};
    hs.Lpt[2] = {PrinterTarget::File, root_ + "/lpt2.prn"};
  }
  void TearDown() override {
    ResetHostSettings();
    std::filesystem::remove_all(root_);
  }

  std::string Host(const std::string& rel) const { return root_ + "/" + rel; }
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << bytes;
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }

  std::string root_;
};
