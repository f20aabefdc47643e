#pragma once

// Numbers of the main window's texts in the language file (see LanguageText.h).
namespace MainWindowText {
constexpr int kMinimizeTip = 2;
constexpr int kWebsiteTip = 5;
constexpr int kTrayCloseBehaviour = 10;  // tray menu rows
constexpr int kTrayExit = 11;
constexpr int kHomeTab = 50;  // tab names, and the titles of the pages
constexpr int kKeyAssignmentTitle = 51;
constexpr int kMacrosTitle = 52;
constexpr int kLightingTitle = 53;
constexpr int kSettingsTitle = 56;
constexpr int kConnectedKeyboards = 60;  // home page, over the device selector
constexpr int kNoKeyboard = 61;
constexpr int kCloseHidesTip = 171;  // the close button's tooltip by the stored exit mode
constexpr int kCloseExitsTip = 172;
constexpr int kKeyMapNotWritten = 900;  // what the keyboard could not take follows
constexpr int kKeyMapNotWrittenTitle = 901;
}  // namespace MainWindowText
