#pragma once
// VSETUP: copies the product from its diskette in drive A or B into a
// directory on the hard disk.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/Form.h"
#include "toolkit/Windows.h"

// This program's release, as its title shows it.
constexpr std::string_view SetupVersion = "2.2a";

constexpr int RequiredFileCount = 18;
constexpr int InstallFileCount = 21;

// [1..21]: 1..18 always copied, 19..21 only when on the diskette.
extern const char* const InstallFileList[InstallFileCount + 1];

// State of one run.
extern std::string SourceDrive;    // "A" or "B"
extern std::string DestinationDir; // "C:\VELTRANO", no backslash at its end
extern uint16_t CopyCount;         // 1 + files copied in this attempt
extern bool InstallDone;

extern WindowStack SetupStack;
extern WindowSpec SetupMainWindow, CopyingWindow, CompleteWindow;
extern std::unique_ptr<FormSpec> InstallForm; // fields 1 source, 2 destination
extern ChoiceSpec ContinueChoice, RetryChoice;

constexpr int SourceField = 1, DestinationField = 2;

// The program's main routine; returns when the program would end (code 0).
void RunInstaller();
// Fills the windows, the form and the two question boxes.
void BuildInstallerScreens();
// True to install (F10, or Y to the continue question), false to leave.
bool RunInstallForm();
// Frees the form after its window was closed.
void ReleaseInstallForm();
bool CheckSourceDrive(FieldSpec& field);
bool CheckDestination(FieldSpec& field);
// True when DestinationDir exists or was created.
bool MakeDestinationDir();
// Copies entry n of InstallFileList; false when the pilot chose Quit.
bool CopyOneFile(int n);
// The copying of the required and the optional files for one attempt.
void CopyAllFiles();
// At least 18 files copied in the attempt.
bool CopyingComplete();
// Writes the closing text into the complete window.
void WriteClosingText();
