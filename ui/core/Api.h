#pragma once

// What LumoUI offers to programs built against it.
//
// The library is built with every symbol hidden; a class or function marked LUMOUI_API is
// exported by name, whole (its methods, constructors, destructor, virtual table and type
// information), and a program binds it when the system loader starts it. Everything else is the
// library's own and may change between versions. Programs and the library share one C++
// standard library: strings, vectors and objects cross between them by value, and an object made
// by one side may be deleted by the other.
//
// Text: every wide string of the library (wchar_t, std::wstring) holds UTF-32 on Linux, one
// wchar_t per Unicode code point, as wchar_t is 32 bits wide there. Conversions to and from
// UTF-8 are platform::ToUtf8 and platform::FromUtf8.
#define LUMOUI_API __attribute__((visibility("default")))
