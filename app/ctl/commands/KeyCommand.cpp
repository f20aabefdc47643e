// keyvanectl key: the key assignments of a profile, changed under the key assignment page's rules.
#include <cctype>
#include <cstdio>
#include <set>

#include "app/ctl/CtlCommand.h"
#include "app/ctl/Json.h"
#include "app/ctl/commands/CtlModelStore.h"
#include "app/keys/AssignmentFunctions.h"
#include "app/keys/KeyAssignments.h"
#include "app/keys/KeyFunctions.h"
#include "app/keys/KeyTips.h"
#include "app/keys/ProfileBook.h"
#include "app/store/DataStore.h"
#include "platform/Text.h"

namespace {

// Prints the message and returns 2, the exit code for a usage error, where CtlFail alone gives 1.
int Usage(const std::string& message) {
  CtlFail(message);
  return 2;
}

// The words of a key command with --profile ID taken out.
struct KeyWords {
  std::vector<std::string> words;
  int profile = 0;  // 0: the active profile
};

// --profile may appear anywhere among the words and more than once, the last one winning. It must
// be followed by a number above 0, or the whole line is rejected. For example, set --profile 3 Esc
// none gives profile 3 and the words set, Esc and none.
bool SplitWords(const std::vector<std::string>& arguments, KeyWords& split) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--profile") {
      if (i + 1 >= arguments.size() || !CtlParseId(arguments[i + 1], split.profile) ||
          split.profile <= 0)
        return false;
      ++i;
    } else {
      split.words.push_back(arguments[i]);
    }
  }
  return true;
}

// The codes whose names (or descriptions) equal `word`, in any letter case when none matches
// exactly.
template <typename Named>
std::set<int> CodesNamed(const std::wstring& word, const Named& named) {
  // The first pass compares exactly. Only when it finds nothing does the second pass compare with
  // ASCII letters lowered, so 'esc' finds 'Esc' but an exact match wins over case-insensitive
  // ones. Empty names never match, and a code named twice appears once in the set.
  for (bool exact : {true, false}) {
    std::set<int> codes;
    named([&](int code, const std::wstring& name) {
      if (name.empty()) return;
      if (exact ? name == word : platform::AsciiLower(name) == platform::AsciiLower(word))
        codes.insert(code);
    });
    if (!codes.empty()) return codes;
  }
  return {};
}

// A decimal code, or a hexadecimal one after 0x.
bool ParseCode(const std::string& word, int& code) {
  // The 0x form allows at most four hex digits (six characters with the prefix), which keeps the
  // code at or below 0xFFFF; 0x29 gives 41. A bare 0x is too short for this branch and goes to the
  // decimal parse, which rejects it.
  if (word.size() > 2 && (word.rfind("0x", 0) == 0 || word.rfind("0X", 0) == 0)) {
    if (word.size() > 6) return false;
    code = 0;
    for (char c : word.substr(2)) {
      // Each character maps to 0 to 15, or to -1 when it is no hex digit; a single -1 rejects the
      // whole word, so 0x2G fails.
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                    : -1;
      if (digit < 0) return false;
      code = code * 16 + digit;
    }
    return true;
  }
  return CtlParseId(word, code);
}

std::string CodeList(const std::set<int>& codes) {
  std::string list;
  for (int code : codes)
    list += (list.empty() ? "" : ", ") + std::to_string(code);
  return list;
}

// KEY of the model's layout: its name, its description or its code.
bool FindLayoutKey(const KeyLayout& layout, const std::string& word, int& code) {
  const std::wstring wide = platform::FromUtf8(word);
  // Names are tried before descriptions, each first exactly and then ignoring case; a match among
  // names ends the search even when descriptions would also match. A word that names two or more
  // keys is an error rather than a guess.
  for (bool by_desc : {false, true}) {
    const std::set<int> codes = CodesNamed(wide, [&](const auto& visit) {
      for (const LayoutKey& key : layout.Keys())
        visit(key.code, by_desc ? key.desc : key.name);
    });
    if (codes.size() > 1) {
      CtlFail("'" + word + "' names several keys (codes " + CodeList(codes) + "): give the code");
      return false;
    }
    if (codes.size() == 1) {
      code = *codes.begin();
      return true;
    }
  }
  // A code is accepted only when the layout has a key with it; because names are tried first, a
  // word that is both a name and a number is taken as the name.
  if (ParseCode(word, code)) {
    for (const LayoutKey& key : layout.Keys())
      if (key.code == code) return true;
  }
  CtlFail("the keyboard has no key '" + word + "' (see keyvanectl layout)");
  return false;
}

// The key a key:KEY function types: a key of the layout or of the picker, by name or code. Only
// what the function picker offers can be chosen.
bool FindPickerKey(const KeyLayout& layout, const std::string& word, int& code) {
  const std::wstring wide = platform::FromUtf8(word);
  // Layout key names are searched first, and the picker's key cap labels only when no name
  // matches; descriptions are not searched here.
  std::set<int> codes = CodesNamed(wide, [&](const auto& visit) {
    for (const LayoutKey& key : layout.Keys())
      visit(key.code, key.name);
  });
  if (codes.empty()) {
    codes = CodesNamed(wide, [&](const auto& visit) {
      for (const KeyCap& cap : KeyCaps())
        visit(cap.code, cap.label);
    });
  }
  if (codes.size() > 1) {
    CtlFail("'" + word + "' names several keys (codes " + CodeList(codes) + "): give the code");
    return false;
  }
  if (codes.size() == 1) {
    code = *codes.begin();
  } else if (!ParseCode(word, code)) {
    CtlFail("no key '" + word + "' to assign");
    return false;
  }
  // However the code was found, it must have a picker label, so a layout key that the picker lacks
  // is refused too.
  if (!KeyCapLabel(code)) {
    CtlFail("key code " + std::to_string(code) + " is not one the function picker offers");
    return false;
  }
  return true;
}

// FUNCTION as the command line writes it.
bool ParseFunction(const CtlModel& model, const std::string& word, const LanguageTexts& texts,
                   KeyAssignment& function) {
  // The part before the first colon picks the kind and the rest is its value; a word with no colon
  // is valid only as default or none. For example, macro:12 gives kind macro and value 12, and
  // key:a:b gives value a:b.
  const auto colon = word.find(':');
  const std::string kind = word.substr(0, colon);
  const std::string value = colon == std::string::npos ? "" : word.substr(colon + 1);
  if (colon == std::string::npos) {
    if (word == "default") {
      function = DefaultFunction();
      return true;
    }
    if (word == "none") {
      function = DisabledFunction(texts);
      return true;
    }
  } else if (kind == "key") {
    int code = 0;
    if (!FindPickerKey(model.device.Layout(), value, code)) return false;
    function = PickerFunction(code, texts);
    return true;
  } else if (kind == "media") {
    const MediaFunction* media = FindMediaFunctionByName(value);
    if (!media) {
      CtlFail("no media function '" + value + "' (see keyvanectl help)");
      return false;
    }
    function = PickerFunction(media->code, texts);
    return true;
  } else if (kind == "mouse") {
    const MouseButton* button = FindMouseButtonByName(value);
    if (!button) {
      CtlFail("no mouse button '" + value + "': left, right, middle, back or forward");
      return false;
    }
    function = MouseButtonFunction(button->number, texts);
    return true;
  } else if (kind == "shortcut") {
    int number = 0;
    // The value must parse and be a number that IsShortcut accepts; either failure gives the same
    // message.
    if (!CtlParseId(value, number) || !IsShortcut(number)) {
      CtlFail("shortcuts are numbered 1 to " + std::to_string(kShortcutCount));
      return false;
    }
    function = ShortcutFunction(number, texts);
    return true;
  } else if (kind == "macro") {
    int id = 0;
    MacroInfo macro;
    // The macro must exist in the open database, and its stored name goes into the assignment.
    if (!CtlParseId(value, id) || !DataStore::Instance().GetMacro(id, macro)) {
      CtlFail("there is no macro '" + value + "'");
      return false;
    }
    function = MacroFunction(id, macro.name);
    return true;
  }
  CtlFail("unknown function '" + word + "' (see keyvanectl help)");
  return false;
}

// Keeps the model and the observer for the whole command, because the layout and the observer are
// used again after Open returns.
struct OpenKeys {
  CtlModel model;
  AssignmentObserver observer;  // the running program picks the change up itself
  int profile = 0;

  // Opens the database and the device file; `wanted` 0 means the active profile.
  bool Open(int wanted) {
    if (!CtlOpenModelStore(model) || !CtlLoadDeviceFile(model)) return false;
    ProfileBook book(DataStore::Instance(), observer, CtlLanguage());
    if (!book.Load()) {
      CtlFail("the database holds no profile and none could be made");
      return false;
    }
    // Profile 0 comes from SplitWords when no --profile was given and stands for the book's
    // current profile; whichever profile results must be among the book's rows.
    profile = wanted ? wanted : book.Current();
    if (book.RowOf(profile) < 0) {
      CtlFail("there is no profile " + std::to_string(profile));
      return false;
    }
    return true;
  }
};

// Uses the key's name and falls back to its description; an unknown code gives an empty name.
std::wstring KeyName(const KeyLayout& layout, int code) {
  for (const LayoutKey& key : layout.Keys())
    if (key.code == code) return key.name.empty() ? key.desc : key.name;
  return {};
}

// Writes the stored rows as one array. The integer fields are listed in pairs so that each loop
// writes them in a fixed order.
void PrintJson(const std::vector<KeyAssignment>& rows) {
  JsonWriter json;
  json.BeginArray();
  for (const KeyAssignment& row : rows) {
    json.BeginObject();
    for (const auto& [name, value] :
         {std::pair{"key_id", row.key_id}, std::pair{"profile", row.profile},
          std::pair{"fn_layer", row.fn_layer}, std::pair{"key_code", row.key_code},
          std::pair{"layout_value", row.layout_value}}) {
      json.Key(name);
      json.Number(static_cast<long long>(value));
    }
    json.Key("layout_desc");
    json.String(row.layout_desc);
    for (const auto& [name, value] :
         {std::pair{"macro_type", row.macro_type}, std::pair{"macro_value", row.macro_value},
          std::pair{"macro_value2", row.macro_value2},
          std::pair{"macro_value3", row.macro_value3}}) {
      json.Key(name);
      json.Number(static_cast<long long>(value));
    }
    json.Key("macro_desc");
    json.String(row.macro_desc);
    json.EndObject();
  }
  json.EndArray();
  std::fputs(json.Text().c_str(), stdout);
}

// JSON gives the stored rows as they are; text gives the marks worded in the program's language,
// with the key's layout name beside its code.
int RunList(const CtlOptions& options, const KeyWords& split) {
  if (!split.words.empty()) return Usage("key list takes only --profile ID");
  OpenKeys open;
  if (!open.Open(split.profile)) return 1;
  KeyAssignments keys(DataStore::Instance(), open.observer);
  if (options.json) {
    PrintJson(keys.Load(open.profile));
    return 0;
  }
  const LanguageTexts texts(CtlLanguage());
  const std::vector<KeyMark> marks = keys.Marks(open.profile, texts);
  std::printf("Profile %d: %zu assigned keys\n", open.profile, marks.size());
  for (const KeyMark& mark : marks) {
    std::printf("  %4d  %-10s %s: %s\n", mark.key_code,
                platform::ToUtf8(KeyName(open.model.device.Layout(), mark.key_code)).c_str(),
                platform::ToUtf8(mark.caption).c_str(), platform::ToUtf8(mark.text).c_str());
  }
  return 0;
}

// Done is the only success. A store failure and any other status both print the program's message
// when it has one, each with its own fallback text.
int Report(const ChangeResult& result) {
  switch (result.status) {
    case ChangeResult::Status::Done:
      return 0;
    case ChangeResult::Status::StoreFailed:
      return CtlRefuse(result, "the database did not take the change");
    default:
      return CtlRefuse(result, "the change was refused");
  }
}

// Finds the key and then the function before touching the assignments, so an unknown word exits
// with 1 and changes no assignment.
int RunSet(const KeyWords& split) {
  if (split.words.size() != 2) return Usage("key set takes KEY FUNCTION");
  OpenKeys open;
  if (!open.Open(split.profile)) return 1;
  int code = 0;
  if (!FindLayoutKey(open.model.device.Layout(), split.words[0], code)) return 1;
  const LanguageTexts texts(CtlLanguage());
  KeyAssignment function;
  if (!ParseFunction(open.model, split.words[1], texts, function)) return 1;
  KeyAssignments keys(DataStore::Instance(), open.observer);
  // Save applies the key assignment page's rules, and a refusal comes back as a status that Report
  // turns into the exit code.
  return Report(keys.Save(open.profile, code, function));
}

int RunClear(const KeyWords& split) {
  if (split.words.size() != 1) return Usage("key clear takes KEY");
  OpenKeys open;
  if (!open.Open(split.profile)) return 1;
  int code = 0;
  if (!FindLayoutKey(open.model.device.Layout(), split.words[0], code)) return 1;
  KeyAssignments keys(DataStore::Instance(), open.observer);
  // A clear also goes through Report, so a refused or failed clear prints the program's message
  // and exits with 1.
  return Report(keys.Clear(open.profile, code));
}

int RunKey(const CtlOptions& options) {
  KeyWords split;
  if (!SplitWords(options.arguments, split)) return Usage("--profile takes a profile ID");
  if (split.words.empty()) return Usage("key needs list, set or clear (see keyvanectl help)");
  // The verb is removed so that each handler sees only its own words; --json arrives in the shared
  // options rather than among the words.
  const std::string verb = split.words[0];
  split.words.erase(split.words.begin());
  if (verb == "list") return RunList(options, split);
  if (verb == "set") return RunSet(split);
  if (verb == "clear") return RunClear(split);
  return Usage("unknown key verb '" + verb + "' (see keyvanectl help)");
}

std::string KeyDetails() {
  std::string text =
      "      key list [--profile ID] [--json]  the assigned keys (of the active profile by "
      "default)\n"
      "      key set KEY FUNCTION [--profile ID]\n"
      "      key clear KEY [--profile ID]  give the key its own function back\n"
      "      KEY: a key's name as keyvanectl layout lists it, or its code (41, 0x29)\n"
      "      FUNCTION: key:KEY (another key), media:NAME, mouse:left|right|middle|back|forward,\n"
      "        shortcut:N (1 to 15), macro:ID, none (no function), default (its own again)\n"
      "      media names:";
  // line starts at the length of the text's last line plus one, so wrapping counts from the width
  // of the media names line.
  size_t line = text.size() - text.rfind('\n');
  for (const MediaFunction& function : MediaFunctions()) {
    // A name that would go past 90 columns starts a new line indented by seven spaces, where line
    // restarts at 7; each name then adds its own length plus the space before it.
    if (line + function.name.size() > 90) {
      text += "\n       ";
      line = 7;
    }
    text += ' ';
    text += function.name;
    line += function.name.size() + 1;
  }
  return text + "\n";
}

const CtlCommandRegistration registration({"key", "VERB [ARGS]",
                                           "list and change the key assignments of a profile",
                                           &RunKey, &KeyDetails});

}  // namespace
