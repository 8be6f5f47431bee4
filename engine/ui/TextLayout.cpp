/*
 * Splits UTF-8 text into lines by measuring it with a font. Newlines are handled first, then words
 * are gathered greedily into a line until the next would make it too wide, and a word too wide for
 * a line of its own is cut between characters.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "a\n\nb" gives "a", "" and "b", so blank lines survive, and empty text
    // gives one empty part.
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

/// Adds `word` to the line being built, breaking it between characters where it does not fit.
void PlaceLongWord(const Font& font, const std::string& word, float maxWidth, std::vector<std::string>& lines,
                   std::string& current)
{
    std::size_t i = 0;
    while (i < word.size()) {
        const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string candidate = current + word.substr(i, length);
        // The same character is tried again on the new line. An empty line accepts it however wide
        // it is; without that check the loop would not end.
        if (!current.empty() && font.MeasureWidth(candidate) > maxWidth) {
            lines.push_back(current);
            current.clear();
            continue;
        }
        current = std::move(candidate);
        i += length;
    }
}

} // namespace

std::size_t Utf8SequenceLength(unsigned char lead)
{
    // Tested from the highest down, so 0xE2 gives 3. The result is at least 1, which keeps the
    // loops that step by it moving.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> Utf8Characters(const std::string& utf8)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        // The cap keeps a sequence cut off at the end of the text within the string.
        const std::size_t length = std::min(Utf8SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

std::vector<std::string> BreakTextLines(const Font& font, const std::string& utf8, float maxWidth, bool wrap)
{
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitOn(utf8, '\n')) {
        if (!wrap || font.MeasureWidth(paragraph) <= maxWidth) {
            lines.push_back(paragraph);
            continue;
        }
        std::string current;
        for (const std::string& word : SplitOn(paragraph, ' ')) {
            // Runs of spaces shrink to one in a wrapped paragraph, while one that fits whole keeps
            // them.
            if (word.empty()) continue;
            if (!current.empty()) {
                std::string candidate = current;
                candidate.append(" ").append(word);
                if (font.MeasureWidth(candidate) <= maxWidth) {
                    current = std::move(candidate);
                    continue;
                }
                lines.push_back(current);
                current.clear();
            }
            if (font.MeasureWidth(word) <= maxWidth)
                current = word;
            else
                PlaceLongWord(font, word, maxWidth, lines, current);
        }
        // Adds the unfinished last line, or an empty one if the paragraph held just spaces.
        lines.push_back(current);
    }
    return lines;
}

} // namespace engine
