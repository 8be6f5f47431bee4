/*
 * Gives the installation a stable id and derives a segment from it. The id comes from the platform
 * or, failing that, from a stored generated one; Hash runs over its UTF-16 units and SegmentOf
 * reduces the result to a table index. The segment is not stored, so changing the hash or the
 * segment count would move existing users.
 */
#include "services/analytics/User.h"

#include <cstdint>
#include <cstdlib>

#include "bridge/native/Utils.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Format.h"
#include "kit/base/GUIDAttribute.h"

namespace {

// UTF-8 to UTF-16 code units; a malformed sequence counts as one U+FFFD.
std::vector<std::uint16_t> Utf16Units(std::string_view text)
{
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::uint32_t point = 0xFFFD;
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        bool valid = length > 0 && i + length <= text.size();
        if (valid) {
            // Keeps the payload bits of the lead byte: five, four or three for lengths 2, 3 and 4.
            // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            point = length == 1 ? byte : byte & (0x7F >> length);
            for (std::size_t k = 1; k < length && valid; ++k) {
                auto next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                point = (point << 6) | (next & 0x3F);
            }
            // Smallest code point allowed per length, indexed by length. It rejects overlong forms
            // such as C0 80, which would decode to 0; surrogates are refused as well.
            static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = valid && point >= smallest[length] && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        }
        if (!valid) {
            point = 0xFFFD;
            // Advancing by one byte keeps the loop moving even when the length was 0, and decoding
            // resumes at the very next byte.
            length = 1;
        }
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 becomes D83D DE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(point));
        }
        i += length;
    }
    return units;
}

} // namespace

const std::array<std::string, 4> User::SegmentNames{"Crown", "Stars", "Easy", "Very Hard"};

User& User::Current()
{
    static User user;
    return user;
}

std::string User::FallbackUserID()
{
    std::string stored = engine::Prefs::GetString(FallbackUserIDKey, "");
    if (!stored.empty()) return stored;
    std::string generated = GUIDAttribute::Generate();
    // Saved so that later runs find the same id and with it the same segment.
    engine::Prefs::SetString(FallbackUserIDKey, generated);
    return generated;
}

User::User() : id(Utils::VendorIdentifier())
{
    // The fallback must be in place before the log line, which hashes the id.
    if (id.empty()) id = FallbackUserID();
    engine::Log::Info(engine::Format("Current User: {0}, Segment = {1}", id, Segment()));
}

int User::Segment() const { return SegmentOf(Hash(id)); }

std::string User::SegmentName() const
{
    int segment = Segment();
    return segment >= 0 && segment < static_cast<int>(SegmentNames.size()) ? SegmentNames[segment] : "(Unavailable)";
}

std::vector<std::pair<std::string, std::string>> User::Properties() const { return {{"segment", SegmentName()}}; }

int User::Hash(std::string_view utf8)
{
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    std::vector<std::uint16_t> units = Utf16Units(utf8);
    // Even positions feed h1 and odd ones h2, and a zero unit ends the text. For "a", h1 is 177573
    // ^ 97 = 177604 and h2 stays 5381.
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        std::uint32_t& lane = i % 2 == 0 ? h1 : h2;
        lane = (lane * 33u) ^ units[i];
    }
    // The arithmetic is unsigned because it is meant to wrap; signed overflow would be undefined.
    return static_cast<int>(h1 + h2 * 1566083941u);
}

int User::SegmentOf(int hash)
{
    // Widened first: the absolute value of the smallest int does not fit in an int.
    return static_cast<int>(std::llabs(static_cast<long long>(hash)) % SegmentCount);
}
