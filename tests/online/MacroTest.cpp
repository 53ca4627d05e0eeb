/*
 * Checks the macro table and its editor. MacroTable holds ten 52-byte records, each a scan-code
 * key byte, a length byte and 50 text bytes. LoadMacros fills the table from a 520-byte file named
 * after the settings file, and EditMacros shows a form and writes that file when F10 is pressed.
 * LetterToScan and ScanToLetter map the Alt-key letters to keyboard scan codes and back.
 */
#include <cstddef>

#include <vector>

#include "OnlineFixture.h"
#include "platform/Keyboard.h"

namespace {

class MacroTest : public OnlineTest {};

TEST_F(MacroTest, RecordIsPinnedAtEveryOffset) {
  EXPECT_EQ(sizeof(MacroKey), 52u);
  EXPECT_EQ(offsetof(MacroKey, Text), 1u);
  EXPECT_EQ(sizeof MacroTable, 520u);
  MacroTable[2].Key = 0x14;
  MacroTable[2].Text = "N12345";
  // Record 2 starts at 2 × 52 = 104: the key byte, then the length 6, then the text.
  const auto* bytes = reinterpret_cast<const unsigned char*>(MacroTable);
  EXPECT_EQ(bytes[104], 0x14);
  EXPECT_EQ(bytes[105], 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 106), 6), "N12345");
}

TEST_F(MacroTest, LettersAndScanCodesFollowTheKeyboardRows) {
  const struct {
    char Letter;
    uint8_t Scan;
  } cases[] = {{'Q', 0x10}, {'P', 0x19}, {'A', 0x1E}, {'L', 0x26}, {'Z', 0x2C},
               {'M', 0x32}, {'T', 0x14}, {'H', 0x23}, {'V', 0x2F}};
  for (const auto& c : cases) {
    // Scan codes follow the keyboard rows: Q..P are 0x10..0x19, A..L are 0x1E..0x26 and Z..M are
    // 0x2C..0x32. Lowercase letters and other characters give 0, and codes between or beyond the
    // rows give a blank.
    EXPECT_EQ(LetterToScan(c.Letter), c.Scan) << c.Letter;
    EXPECT_EQ(ScanToLetter(c.Scan), c.Letter) << int(c.Scan);
    EXPECT_EQ(AltLetterScan(c.Letter), c.Scan) << "the keyboard agrees for " << c.Letter;
  }
  for (char other : {'a', '1', ' ', '\0', '['})
    EXPECT_EQ(LetterToScan(other), 0) << int(other);
  for (uint8_t other : {0, 0x0F, 0x1A, 0x27, 0x2B, 0x33, 59})
    EXPECT_EQ(ScanToLetter(other), ' ') << int(other);
}

TEST_F(MacroTest, FileIsNamedAfterTheSettingsFile) {
  const struct {
    const char* Settings;
    const char* Macros;
  } cases[] = {{"VELTRANO.DEF", "VELTRANO.MAC"},
               {"FLIGHT.DEF", "FLIGHT.MAC"},
               {"NODOT", "NODOT.MAC"},
               {"A.B.C", "A.MAC"},
               {"C:\\LONGFOLDERNAME\\X", "C:\\LONGFOLDERNAME\\X."}};
  for (const auto& c : cases) {
    SettingsFileName = c.Settings;
    // Everything from the first dot on is replaced by .MAC, and a name without a dot gets .MAC
    // appended.
    EXPECT_EQ(MacroFileName(), c.Macros) << c.Settings;
  }
}

TEST_F(MacroTest, LoadReadsTheWholeRecordOrNothing) {
  std::string record(520, '\0');
  record[52] = 0x14;
  record[53] = 3;
  record.replace(54, 3, "ABC");
  SettingsFileName = "FLIGHT.DEF";
  WriteBytes("FLIGHT.MAC", record);
  MacroTable[0].Key = 0x10; // whatever was there goes
  LoadMacros();
  // A good load replaces the whole table, so an entry the file leaves empty has its key cleared.
  EXPECT_EQ(MacroTable[0].Key, 0);
  EXPECT_EQ(MacroTable[1].Key, 0x14);
  EXPECT_EQ(MacroTable[1].Text.Str(), "ABC");

  // A file shorter than 520 bytes is not read in part; the table is left empty.
  WriteBytes("FLIGHT.MAC", record.substr(0, 300)); // short: no macros
  LoadMacros();
  EXPECT_EQ(MacroTable[1].Key, 0);

  std::filesystem::remove(File("FLIGHT.MAC")); // missing: no macros, no message
  LoadMacros();
  EXPECT_EQ(MacroTable[1].Key, 0);
}

TEST_F(MacroTest, BadLengthByteIsCutToTheField) {
  std::string record(520, 'x');
  record[0] = 0x14;
  record[1] = static_cast<char>(200);
  WriteBytes("VELTRANO.MAC", record);
  LoadMacros();
  // The length byte of 200 is capped at the 50-byte text field.
  EXPECT_EQ(MacroTable[0].Text.Str(), std::string(50, 'x'));
}

class MacroEditorTest : public OnlineTest {
protected:
  // Runs the editor with the keys; returns the screen seen once the form
  // was up.
  void Edit(const std::string& keys, bool save) {
    // The hook copies the 25 screen rows the first time the heading appears and answers the saved
    // message with Enter, so EditMacros can return.
    SetIdleHook([&] {
      if (Shown.empty() && OnScreen("KEYSTROKE COMMAND"))
        for (int row = 1; row <= 25; ++row)
          Shown.push_back(ScreenText(row));
      if (OnScreen("Macro File Saved - Press any key")) PushKey('\r');
    });
    ScriptKeys(keys);
    if (save)
      ScriptExtended(Scan::F10);
    else
      ScriptKeys("\x1B");
    EditMacros();
    SetIdleHook(nullptr);
  }
  std::vector<std::string> Shown; // rows 1..25 as [0..24]
};

TEST_F(MacroEditorTest, FormShowsTheTableAndSavesTrimmedUpperCaseTexts) {
  MacroTable[0].Key = LetterToScan('W');
  MacroTable[0].Text = "WX";
  // Two Enters move to macro 2. 't' sets its key to T, and the text, typed in lowercase with
  // blanks on both sides, is stored trimmed and in upper case.
  Edit("\r\r" /* to macro 2 */ "t  n12345  \r", true);
  ASSERT_EQ(Shown.size(), 25u);
  EXPECT_EQ(Shown[1].substr(29, 21), "Macro Key Definitions");
  EXPECT_EQ(Shown[16].substr(12, 53), "F10 = SAVE & EXIT  <Esc> = EXIT w/o Saving  F1 = HELP");
  // window row 2 (screen row 4): the heading at its column 6
  EXPECT_EQ(Shown[3].substr(10, 17), "KEYSTROKE COMMAND");
  // macro n on window row n + 2: the letter at column 13, the text at 17
  EXPECT_EQ(Shown[4].substr(12, 11), "Alt [W] [WX");
  EXPECT_EQ(Shown[13].substr(12, 60), "Alt [ ] [" + std::string(50, ' ') + "]");

  EXPECT_EQ(MacroTable[1].Key, LetterToScan('T'));
  EXPECT_EQ(MacroTable[1].Text.Str(), "N12345");
  EXPECT_EQ(MacroTable[0].Text.Str(), "WX");
  std::string file = ReadBytes("VELTRANO.MAC");
  ASSERT_EQ(file.size(), 520u);
  EXPECT_EQ(file[52], 0x14);
  // The saved record holds the length 6 and then the six text bytes.
  EXPECT_EQ(file.substr(53, 7), "\x06N12345");
  LoadMacros();
  EXPECT_EQ(MacroTable[1].Text.Str(), "N12345");
}

TEST_F(MacroEditorTest, EscKeepsTheOldMacroAndWritesNothing) {
  MacroTable[0].Key = LetterToScan('T');
  MacroTable[0].Text = "OLD";
  Edit("\rNEW\r", false);
  EXPECT_EQ(MacroTable[0].Text.Str(), "OLD");
  EXPECT_FALSE(std::filesystem::exists(File("VELTRANO.MAC")));
}

TEST_F(MacroEditorTest, NoMemoryForTheFormSaysSoAndReturns) {
  // A form that cannot be made gives the memory message, and EditMacros returns without ever
  // showing the form.
  NewMacroForm = [] { return static_cast<FormSpec*>(nullptr); };
  bool said = false;
  SetIdleHook([&] { said = said || OnScreen("Not Enough Memory"); });
  EditMacros();
  EXPECT_TRUE(said);
  EXPECT_FALSE(OnScreen("Macro Key Definitions"));
}

} // namespace
