#pragma once
// A throw-away host folder for the PC's drives: made empty, removed with the
// object. Tests, benchmarks and fuzz targets keep their files in one.
#include <filesystem>
#include <string>
#include <string_view>

class TempDrive {
public:
  TempDrive();
  // The folder made inside parent instead of the system's temporary folder
  // (a memory file system for runs that write many small files).
  explicit TempDrive(const std::filesystem::path& parent);
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::filesystem::path& Root() const { return RootPath; }
  // The host path of rel (slashes) inside the folder.
  std::string Host(std::string_view rel) const;
  // Maps a drive letter to the sub-folder rel ("" for the folder itself),
  // making it when missing. Mapping C: also makes it the current drive, at
  // its root.
  void MapDrive(char letter, std::string_view rel = {}) const;

  // Writes bytes as file rel, making its folders.
  void Put(std::string_view rel, std::string_view bytes) const;
  // The file's bytes; empty when it cannot be read.
  std::string Get(std::string_view rel) const;
  bool Exists(std::string_view rel) const;
  // Removes everything inside the folder, keeping the folder.
  void Clear() const;

private:
  std::filesystem::path RootPath;
};
