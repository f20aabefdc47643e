/*
 * Holds the fixed list of words refused in profile and macro names, and checks a name against it.
 */
#include "app/keys/BlockedWords.h"

#include <array>
#include <string>

#include "platform/Text.h"

namespace {

// Entries are lower case: names are lower-cased before the comparison.
constexpr std::array<std::wstring_view, 15> kBlockedWords{
    L"fuck", L"shit", L"bitch", L"cunt", L"asshole", L"bastard", L"porn", L"nazi",
    L"傻逼", L"操你", L"他妈",  L"妈的", L"去死",    L"贱人",    L"色情",
};

}  // namespace

std::span<const std::wstring_view> BlockedWords() {
  return kBlockedWords;
}

bool ContainsBlockedWord(std::wstring_view name) {
  const std::wstring lower = platform::AsciiLower(name);
  for (std::wstring_view word : kBlockedWords) {
    // This is a substring match, so a blocked word anywhere inside a longer name refuses the whole
    // name.
    if (lower.find(word) != std::wstring::npos) return true;
  }
  return false;
}
