#pragma once

#include <span>
#include <string_view>

// Profile and macro names may not contain these words, in any letter case.
std::span<const std::wstring_view> BlockedWords();

// True when the name, lower-cased, contains a blocked word.
bool ContainsBlockedWord(std::wstring_view name);
