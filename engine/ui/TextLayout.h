#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Font;

/// Breaks text into lines for a label: a newline always breaks; with `wrap`, lines also break at
/// spaces so that none is wider than `maxWidth` (font pixels), and a word wider than a whole line
/// breaks between characters. Always at least one line (empty text gives one empty line).
/// Bytes in the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t Utf8SequenceLength(unsigned char lead);
/// The characters (code points) of UTF-8 text, each as its bytes.
std::vector<std::string> Utf8Characters(const std::string& utf8);

std::vector<std::string> BreakTextLines(const Font& font, const std::string& utf8, float maxWidth, bool wrap);

} // namespace engine
