#pragma once
#include <string>

/// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" calls use Java's modified
/// UTF-8, which writes characters beyond U+FFFF differently (and aborts under Android's JNI
/// checks), so the bridge converts itself. Bytes that are not UTF-8 and unpaired surrogates
/// become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
