/*
 * Builds pretty-printed JSON text in one string as values are added in document order. Each Begin
 * call pushes a flag onto has_members_ and each End call pops it, so the stack depth is the
 * nesting level and gives the indentation of two spaces per level. BeforeValue runs before every
 * key and value and writes the separating comma and newline, except straight after Key, whose
 * value stays on the key's line. Closing the outermost container ends the text with a newline.
 * Strings pass through JsonEscape, which quotes them and escapes quotes, backslashes and control
 * bytes.
 */
#include "app/ctl/Json.h"

#include <cmath>
#include <cstdio>

#include "platform/Text.h"

std::string JsonEscape(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonWriter::Newline() {
  text_ += '\n';
  text_.append(has_members_.size() * 2, ' ');
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // A value with no open container, at the top level, gets no comma or newline.
  if (has_members_.empty()) return;
  // The first member of a container gets no comma; marking the container afterwards gives every
  // later member one.
  if (has_members_.back()) text_ += ',';
  has_members_.back() = true;
  Newline();
}

void JsonWriter::BeginObject() {
  BeforeValue();
  text_ += '{';
  has_members_.push_back(false);
}

void JsonWriter::EndObject() {
  const bool had_members = has_members_.back();
  has_members_.pop_back();
  // An empty container closes right after its opening bracket, as {} or [].
  if (had_members) Newline();
  text_ += '}';
  if (has_members_.empty()) text_ += '\n';
}

void JsonWriter::BeginArray() {
  BeforeValue();
  text_ += '[';
  has_members_.push_back(false);
}

void JsonWriter::EndArray() {
  const bool had_members = has_members_.back();
  has_members_.pop_back();
  if (had_members) Newline();
  text_ += ']';
  if (has_members_.empty()) text_ += '\n';
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  text_ += JsonEscape(name) + ": ";
  after_key_ = true;
}

void JsonWriter::String(std::string_view utf8) {
  BeforeValue();
  text_ += JsonEscape(platform::ToUtf8(platform::FromUtf8(utf8)));  // invalid bytes become U+FFFD
}

void JsonWriter::String(std::wstring_view text) {
  BeforeValue();
  text_ += JsonEscape(platform::ToUtf8(text));
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  text_ += std::to_string(value);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  // JSON has no NaN or infinity, so those are written as null; %.17g keeps enough digits for the
  // double to read back as the same value.
  if (!std::isfinite(value)) {
    text_ += "null";
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  text_ += buffer;
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  text_ += "null";
}

void JsonWriter::Field(std::string_view name, std::string_view utf8) {
  Key(name);
  String(utf8);
}

void JsonWriter::Field(std::string_view name, std::wstring_view text) {
  Key(name);
  String(text);
}

void JsonWriter::Field(std::string_view name, bool value) {
  Key(name);
  Bool(value);
}

void JsonWriter::Field(std::string_view name, double value) {
  Key(name);
  Number(value);
}
