#pragma once

#include <memory>
#include <span>
#include <string>

namespace platform {

// SHA-256 of a stream of bytes, fed piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::span<const char> bytes);
  // The digest of everything added, as 64 lower-case hexadecimal digits. Ends the stream.
  std::string HexDigest();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
