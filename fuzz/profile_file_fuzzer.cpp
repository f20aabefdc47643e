// Feeds arbitrary bytes to the profile exchange file reader and the checks an import applies
// before it writes anything.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/keys/ProfileExchangeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks the system code page, so legacy decoding is exercised too.
  const char* code_pages[] = {"CP1252", "GBK", "BIG5", "CP932"};
  ProfileExchangeFile file;
  const ExchangeResult read =
      ReadProfileExchangeFile(bytes, file, code_pages[size ? data[0] % 4 : 0]);
  if (!read.Done()) return 0;
  CheckProfileExchangeFile(file);
  // What was read writes again and reads back the same.
  ProfileExchangeFile again;
  if (!ReadProfileExchangeFile(WriteProfileExchangeFile(file), again, "CP1252").Done())
    __builtin_trap();
  if (again.keys.size() != file.keys.size() || again.macros.size() != file.macros.size())
    __builtin_trap();
  return 0;
}
