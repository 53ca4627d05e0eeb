#pragma once
// Review of the last sessions' capture log, after running the pilot's weather
// decoder when the log has grown since the last decoding.
#include <cstdint>
#include <string>
#include <string_view>

// Main-menu choice 2.
void ReviewLastSession();

// The decoder's output, beside the log in the current directory.
constexpr std::string_view DecodedFileName = "VELTRANO.DEC";
// The line that opens every session in the log.
constexpr std::string_view SessionMark = "- Access on:";

// True when the log holds a session the decoded file does not: the decoded
// file is missing, or the log's stamp is more than 1 above it.
bool DecodingNeeded(std::string_view logName);

// Runs the decoder command in its folder and comes back to the current
// directory. Returns the DOS error code of the run (3 also when the folder
// cannot be entered).
int RunDecoder(std::string_view folder, std::string_view command);

// Splits the decoder command at its first blank; without a blank the program
// runs with no parameters.
void SplitDecoderCommand(std::string_view command, std::string& program, std::string& params);

// The message for a DOS error code of the decoder run.
std::string DecoderErrorText(int code);
