/*
 * Holds the fixed tables of key functions (the media and browser functions, the picker's keyboard
 * caps and the mouse buttons) and answers lookups into them. Each table is a constexpr array in an
 * anonymous namespace. The span getters return it in table order, and every Find function runs one
 * linear search through FindIn, returning a pointer into that static array or nullptr. The arrays
 * are static and constant, so the spans and pointers handed out stay valid for the whole program
 * and are never freed by the caller.
 */
#include "app/keys/KeyFunctions.h"

#include <algorithm>
#include <array>

namespace {

// Row order is the picker's icon order. Each row gives the program's code, its language-file text,
// its command-line name, the consumer usage and the icon; for example, code 238 pairs with the
// name "play-pause" and consumer usage 0xCD.
constexpr std::array<MediaFunction, 18> kMediaFunctions{{
    {249, 252, "my-computer", 0x194, L"icon//icon_pc.png"},
    {242, 270, "calculator", 0x192, L"icon//icon_cal.png"},
    {240, 271, "email", 0x18A, L"icon//icon_email.png"},
    {232, 272, "media-player", 0x183, L"icon//icon_multimedia.png"},
    {238, 230, "play-pause", 0xCD, L"icon//icon_playpause.png"},
    {236, 231, "stop", 0xB7, L"icon//icon_stop.png"},
    {237, 232, "previous", 0xB6, L"icon//icon_pre.png"},
    {239, 233, "next", 0xB5, L"icon//icon_next.png"},
    {233, 234, "volume-down", 0xEA, L"icon//icon_vol_down.png"},
    {234, 235, "volume-up", 0xE9, L"icon//icon_vol_up.png"},
    {235, 236, "mute", 0xE2, L"icon//icon_vol_mute.png"},
    {241, 273, "browser-home", 0x223, L"icon//icon_home.png"},
    {246, 274, "browser-refresh", 0x227, L"icon//icon_web_refresh.png"},
    {245, 275, "browser-stop", 0x226, L"icon//icon_web_stop.png"},
    {243, 276, "browser-back", 0x224, L"icon//icon_web_backward.png"},
    {244, 277, "browser-forward", 0x225, L"icon//icon_web_foreward.png"},
    {248, 278, "browser-favorites", 0x22A, L"icon//icon_favorites.png"},
    {247, 279, "browser-search", 0x221, L"icon//icon_web_search.png"},
}};

// Listed row by row as the picker lays out its caps, not by code. Some labels repeat under
// different codes, such as "Shift" for 225 and 229 or "Enter" for 40 and 88, so a label alone does
// not identify one key.
constexpr std::array<KeyCap, 104> kKeyCaps{{
    {41, L"Esc"},    {58, L"F1"},     {59, L"F2"},      {60, L"F3"},    {61, L"F4"},
    {62, L"F5"},     {63, L"F6"},     {64, L"F7"},      {65, L"F8"},    {66, L"F9"},
    {67, L"F10"},    {68, L"F11"},    {69, L"F12"},     {70, L"Print"}, {71, L"Scroll Lock"},
    {72, L"Pause"},

    {53, L"~"},      {30, L"1"},      {31, L"2"},       {32, L"3"},     {33, L"4"},
    {34, L"5"},      {35, L"6"},      {36, L"7"},       {37, L"8"},     {38, L"9"},
    {39, L"0"},      {45, L"-"},      {46, L"="},       {42, L"Back"},  {73, L"Ins"},
    {74, L"Home"},   {75, L"PgUp"},   {83, L"NumLock"}, {84, L"/"},     {85, L"*"},
    {86, L"-"},

    {43, L"Tab"},    {20, L"Q"},      {26, L"W"},       {8, L"E"},      {21, L"R"},
    {23, L"T"},      {28, L"Y"},      {24, L"U"},       {12, L"I"},     {18, L"O"},
    {19, L"P"},      {47, L"["},      {48, L"]"},       {49, L"\\"},    {76, L"Del"},
    {77, L"End"},    {78, L"PgDn"},   {95, L"7"},       {96, L"8"},     {97, L"9"},
    {87, L"+"},

    {57, L"Caps"},   {4, L"A"},       {22, L"S"},       {7, L"D"},      {9, L"F"},
    {10, L"G"},      {11, L"H"},      {13, L"J"},       {14, L"K"},     {15, L"L"},
    {51, L";"},      {52, L"'"},      {40, L"Enter"},   {92, L"4"},     {93, L"5"},
    {94, L"6"},

    {225, L"Shift"}, {29, L"Z"},      {27, L"X"},       {6, L"C"},      {25, L"V"},
    {5, L"B"},       {17, L"N"},      {16, L"M"},       {54, L",<"},    {55, L".>"},
    {56, L"/?"},     {229, L"Shift"}, {82, L"Up"},      {89, L"1"},     {90, L"2"},
    {91, L"3"},      {88, L"Enter"},

    {224, L"Ctrl"},  {227, L"Win"},   {226, L"Alt"},    {44, L"Space"}, {230, L"Alt"},
    {231, L"Win"},   {101, L"App"},   {228, L"Ctrl"},   {80, L"Left"},  {81, L"Down"},
    {79, L"Right"},  {98, L"0"},      {99, L"."},
}};

// Button 8 is the fourth button (back), 7 the fifth (forward).
constexpr std::array<MouseButton, 5> kMouseButtons{{
    {1, 220, "left"},
    {3, 223, "right"},
    {2, 222, "middle"},
    {8, 228, "back"},
    {7, 227, "forward"},
}};

// HID keyboard usages of the keys the shortcuts use.
constexpr int kLeftCtrl = 224;
constexpr int kLeftAlt = 226;
constexpr int kLeftWin = 227;
constexpr int kA = 4, kC = 6, kD = 7, kE = 8, kL = 15, kM = 16, kN = 17, kS = 22, kV = 25, kW = 26,
              kX = 27, kZ = 29, kTab = 43, kSpace = 44, kF4 = 61;

// Returns a pointer to the first element that match accepts, or nullptr. The return type follows
// the table's element type, and it is const because the table is taken by const reference.
template <typename Table, typename Match>
auto FindIn(const Table& table, Match match) -> decltype(&table[0]) {
  const auto found = std::find_if(table.begin(), table.end(), match);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::span<const MediaFunction> MediaFunctions() {
  return kMediaFunctions;
}

const MediaFunction* FindMediaFunction(int code) {
  return FindIn(kMediaFunctions, [&](const MediaFunction& f) { return f.code == code; });
}

const MediaFunction* FindMediaFunctionByName(std::string_view name) {
  // The string_view comparison is exact and case-sensitive, so "mute" finds code 235 and "Mute"
  // finds nothing.
  return FindIn(kMediaFunctions, [&](const MediaFunction& f) { return f.name == name; });
}

std::span<const KeyCap> KeyCaps() {
  return kKeyCaps;
}

const wchar_t* KeyCapLabel(int code) {
  const KeyCap* cap = FindIn(kKeyCaps, [&](const KeyCap& c) { return c.code == code; });
  return cap ? cap->label : nullptr;
}

std::span<const MouseButton> MouseButtons() {
  return kMouseButtons;
}

const MouseButton* FindMouseButton(int number) {
  // Searches by the stored number, not by row, so 8 finds "back" even though it is the fourth row.
  return FindIn(kMouseButtons, [&](const MouseButton& b) { return b.number == number; });
}

const MouseButton* FindMouseButtonByName(std::string_view name) {
  return FindIn(kMouseButtons, [&](const MouseButton& b) { return b.name == name; });
}

bool IsShortcut(int number) {
  // The bounds come from kShortcutCount, which is kLastShortcut, so changing the shortcut list
  // moves them.
  return number >= 1 && number <= kShortcutCount;
}

