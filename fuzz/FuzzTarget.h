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

// True when every byte of the block fits in its low bits (4 for the 16
// colours): a check over a whole framebuffer, made eight bytes at a time and
// kept out of libFuzzer's coverage (coverage-ignore.txt).
bool AllFitBits(const void* data, size_t size, unsigned bits);

// Stops the run loudly: the input broke a rule the program promises.
[[noreturn]] void FuzzFail(const char* what);
