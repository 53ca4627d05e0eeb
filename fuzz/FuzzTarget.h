#pragma once
// What every fuzz target provides, and the throw-away drive C: they share.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A fresh emulated PC whose drive C: is this process's empty temporary
// folder (made on first use, removed at exit), current at its root.
void FreshPcWithDrive();
std::filesystem::path FuzzDrive();

// Writes bytes as file name (no folders) on drive C:.
void PutDriveFile(const char* name, std::string_view bytes);
std::uintmax_t DriveFileSize(const char* name);

// Stops the run loudly: the input broke a rule the program promises.
[[noreturn]] void FuzzFail(const char* what);
