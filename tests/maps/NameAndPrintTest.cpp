/*
 * Covers three things: NameSavedMap, which turns NEWFILE.FIL into a .PIC file with the name the
 * pilot types; decoding of the printer definition record with its six-byte reals; and
 * PrintMapScreen, which runs the program named by VELTRAN_MAP_PRINT with parameters built from
 * that record and the picture. AnswerKeyBoxes answers each Press-any-key box, so the naming runs
 * unattended.
 */
#include "MapFixture.h"
#include "maps/MapGraphics.h"
#include "maps/MapPrint.h"
#include "maps/NameMap.h"
#include "maps/PrinterDef.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "toolkit/Windows.h"

namespace {

class NameTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    InitScreen();
  }
};

TEST_F(NameTest, EnterRenamesAndReplacesAnOldMap) {
  Put("NEWFILE.FIL", Bytes{1, 2, 3});
  Put("SATUSA.PIC", Bytes{9});
  AnswerKeyBoxes();
  // The lower-case name is stored upper-cased, and the existing SATUSA.PIC is replaced by the
  // saved bytes.
  ScriptPcKeys("satusa\r");
  NameSavedMap();
  EXPECT_FALSE(Exists("NEWFILE.FIL"));
  EXPECT_EQ(Get("SATUSA.PIC"), (Bytes{1, 2, 3}));
}

TEST_F(NameTest, EscRules) {
  struct Case {
    std::string Keys;
    std::string Kept; // file that holds the map afterwards, "" for none
  } cases[] = {
      {"AB\x1b", ""}, // a name typed: the map is discarded
      {"\x1b"
       "CD\r",
       "CD.PIC"}, // empty: the pilot stays in the field
      {"\r"
       "EF\r",
       "EF.PIC"},             // Enter on an empty field does nothing either
      {"  \rGH\r", "GH.PIC"}, // blanks alone are empty
  };
  AnswerKeyBoxes();
  for (const Case& c : cases) {
    Put("NEWFILE.FIL", Bytes{7});
    ClearKeyboard();
    ScriptPcKeys(c.Keys);
    NameSavedMap();
    // NEWFILE.FIL is gone after every case, also when the map is discarded.
    EXPECT_FALSE(Exists("NEWFILE.FIL")) << c.Keys;
    if (!c.Kept.empty()) {
      EXPECT_EQ(Get(c.Kept), Bytes{7}) << c.Keys;
    }
  }
}

TEST_F(NameTest, NoSavedFileCannotBeNamed) {
  bool sawError = false;
  SetIdleHook([&] {
    if (ScreenDump().find("Unable to Save File") != std::string::npos && !sawError) {
      sawError = true;
      PushKey(' ');
    }
  });
  // Without a NEWFILE.FIL, the typed name leads to the error box and no X.PIC is made.
  ScriptPcKeys("X\r");
  NameSavedMap();
  SetIdleHook(nullptr);
  EXPECT_TRUE(sawError);
  EXPECT_FALSE(Exists("X.PIC"));
}

TEST(PrinterDefReal, SixByteRealsBothWays) {
  struct Case {
    double Value;
    Bytes Raw;
  } cases[] = {{0, {0, 0, 0, 0, 0, 0}},          {1.0, {0x81, 0, 0, 0, 0, 0}},
               {8.0, {0x84, 0, 0, 0, 0, 0}},     {10.5, {0x84, 0, 0, 0, 0, 0x28}},
               {-8.0, {0x84, 0, 0, 0, 0, 0x80}}, {8.5, {0x84, 0, 0, 0, 0, 0x08}},
               {0.75, {0x80, 0, 0, 0, 0, 0x40}}};
  // Traced from the cases: the first byte is the binary exponent, with 1.0 at 0x81. The top bit of
  // the last byte is the sign, and the bits below it begin the fraction after an implied 1. So
  // 10.5 = 1.0101b x 2^3 gives 0x84 and 0x28, and zero is all zero bytes.
  for (const Case& c : cases) {
    uint8_t raw[6];
    RealToBytes(c.Value, raw);
    EXPECT_EQ(Bytes(raw, raw + 6), c.Raw) << c.Value;
    EXPECT_DOUBLE_EQ(RealFromBytes(c.Raw.data()), c.Value);
  }
  // 0.1 has no exact binary form, so only closeness is checked.
  uint8_t tenth[6];
  RealToBytes(0.1, tenth);
  EXPECT_NEAR(RealFromBytes(tenth), 0.1, 1e-11);
}

// Lays out a record as the decoder reads it: port at 0, model low byte first at 1 and 2, a counted
// start string at 3 with room for 20, a counted end string at 24, two characters at 45 and 46,
// width and height reals at 47 and 53, and the flag at 59.
Bytes PrinterRecord(uint8_t port, uint16_t model, const std::string& s, const std::string& e,
                    char r, char d, double w, double h, bool f) {
  Bytes rec(PrinterDefSize, 0);
  rec[0] = port;
  rec[1] = model & 0xFF;
  rec[2] = model >> 8;
  rec[3] = static_cast<uint8_t>(s.size());
  std::copy(s.begin(), s.end(), rec.begin() + 4);
  rec[24] = static_cast<uint8_t>(e.size());
  std::copy(e.begin(), e.end(), rec.begin() + 25);
  rec[45] = r;
  rec[46] = d;
  RealToBytes(w, &rec[47]);
  RealToBytes(h, &rec[53]);
  rec[59] = f;
  return rec;
}

TEST(PrinterDefRecord, ParameterStrings) {
  struct Case {
    Bytes Record;
    std::string Dir;
    std::string Params;
  } cases[] = {
      {PrinterRecord(1, 5, "", "", 'L', 'H', 8.0, 10.5, true), "\\KRL\\SYSTEM\\",
       "L:1 P:5 R:L D:H W:8.00 H:10.50 F:Y V:\\KRL\\SYSTEM\\"},
      {PrinterRecord(2, 300, " 27 69 ", "12", 'P', 'D', 13.6, 11, false), "",
       "L:2 P:300 R:P D:D W:13.60 H:11.00 S:27 69 E:12 F:N V:.\\"},
      {PrinterRecord(1, 7, "   ", "", 'L', 'L', 0, 1234.5, false), "C:\\P\\",
       "L:1 P:7 R:L D:L W:0.00 H:1234.50 F:N V:C:\\P\\"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(DecodePrinterDef(c.Record.data(), c.Record.size(), PrinterDef));
    PrintProgramDir = c.Dir;
    EXPECT_EQ(PrintParameters(), c.Params);
  }
  PrintProgramDir = "\\KRL\\SYSTEM\\";
  // Counted strings longer than their field are cut to it.
  Bytes bad = PrinterRecord(1, 1, "", "", 'L', 'L', 1, 1, true);
  bad[3] = 200;
  ASSERT_TRUE(DecodePrinterDef(bad.data(), bad.size(), PrinterDef));
  EXPECT_EQ(PrinterDef.Start.size(), 20u);
  // A 59-byte buffer stops short of the flag byte, so decoding fails and Model reads 0 afterwards.
  EXPECT_FALSE(DecodePrinterDef(bad.data(), 59, PrinterDef));
  EXPECT_EQ(PrinterDef.Model, 0);
}

class PrintTest : public MapTest {
protected:
  void SetUp() override {
    MapTest::SetUp();
    std::filesystem::create_directories(Host("KRL/SYSTEM"));
  }
};

// With no PRINTER.DEF under KRL\SYSTEM, printing sounds the speaker and leaves the graphics screen
// open.
TEST_F(PrintTest, NoPrinterDefinitionOnlyBeeps) {
  InitMapState();
  OpenMapGraphics();
  ClearSpeakerLog();
  PrintMapScreen();
  EXPECT_FALSE(SpeakerLog().empty());
  EXPECT_TRUE(GraphicsOpen());
}

TEST_F(PrintTest, TheNamedProgramGetsTheParametersAndThePicture) {
  Put("KRL/SYSTEM/PRINTER.DEF", PrinterRecord(1, 5, "", "", 'L', 'H', 8.0, 10.5, true));
  InitMapState();
  ASSERT_EQ(PrinterDef.Model, 5);
  const std::string script = root_ + "/print.sh";
  // The script records its arguments and copies its ninth one. The record gives eight parameter
  // words, L through V, so the ninth argument is the picture file.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$*\" > " << root_ << "/args\ncp \"$9\" "
                        << root_ << "/got.png\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  HostSettings().Raw["VELTRAN_MAP_PRINT"] = script;
  OpenMapGraphics();
  PrintMapScreen();
  std::ifstream in(root_ + "/args");
  std::string args;
  std::getline(in, args);
  // The first 50 characters cover the parameters and the blank before the picture's path.
  EXPECT_EQ(args.substr(0, 50), "L:1 P:5 R:L D:H W:8.00 H:10.50 F:Y V:\\KRL\\SYSTEM\\ ");
  EXPECT_TRUE(std::filesystem::file_size(root_ + "/got.png") > 100);
  EXPECT_TRUE(GraphicsOpen());
}

TEST_F(PrintTest, AProgramThatCannotStartShowsTheDosError) {
  Put("KRL/SYSTEM/PRINTER.DEF", PrinterRecord(1, 5, "", "", 'L', 'H', 8.0, 10.5, true));
  InitMapState();
  // When the program cannot start, graphics close and the DOS error appears on the text screen;
  // the scripted space answers it.
  HostSettings().Raw["VELTRAN_MAP_PRINT"] = root_ + "/no-such-program";
  OpenMapGraphics();
  ScriptPcKeys(" ");
  PrintMapScreen();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(ScreenText(1, 1, 28), "DOS ERROR RETURNED OF:     2");
}

} // namespace
