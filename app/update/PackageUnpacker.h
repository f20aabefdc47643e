#pragma once

#include <filesystem>
#include <string>

// What unpacking a package gave.
struct UnpackOutcome {
  bool ok = false;
  std::string reason;             // why the package was refused; empty on success
  std::filesystem::path program;  // the unpacked program, when ok
};

// Takes the one file named `program` out of the zip `archive` and puts it, executable, into
// `folder`. The whole package is refused, and nothing written, when any entry could land outside
// the folder (an absolute name, a ".." part, a link or special file), when the program is missing
// or there twice, or when its bytes do not match the archive's size and checksum. A program left
// from an earlier download is removed first, so only what this call unpacked is ever there.
UnpackOutcome UnpackProgram(const std::filesystem::path& archive, const std::string& program,
                            const std::filesystem::path& folder);
