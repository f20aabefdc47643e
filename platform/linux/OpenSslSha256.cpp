// SHA-256 from OpenSSL's libcrypto, which libcurl already brings into the process.
#include <openssl/evp.h>

#include <cstdio>

#include "platform/Sha256.h"

namespace platform {

struct Sha256::State {
  EVP_MD_CTX* context = nullptr;
  bool usable = false;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  state_->context = EVP_MD_CTX_new();
  state_->usable =
      state_->context && EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(state_->context);
}

void Sha256::Add(std::span<const char> bytes) {
  if (state_->usable && !bytes.empty())
    state_->usable = EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) == 1;
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A digest that could not be computed matches nothing: it is returned empty.
  if (!state_->usable || EVP_DigestFinal_ex(state_->context, digest, &length) != 1) return {};
  state_->usable = false;
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace platform
