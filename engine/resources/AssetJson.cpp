#include "engine/resources/AssetJson.h"

#include "engine/compat/Charconv.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::AssetJson {
namespace {

/// An object of this many members and more finds its keys through an index.
constexpr std::size_t IndexedMembers = 32;

/// A reader over the text that gives up (answers false) at the first thing it leaves to the full
/// parser.
class Reader {
public:
    Reader(std::string_view text, int maxDepth) : at(text.data()), end(text.data() + text.size()), maxDepth(maxDepth) {}

    bool Document(Json& out)
    {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return at == end;
    }

private:
    void SkipSpace()
    {
        while (at != end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t')) ++at;
    }

    bool Literal(std::string_view word)
    {
        if (static_cast<std::size_t>(end - at) < word.size() || std::string_view(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    bool Value(Json& out, int depth)
    {
        if (at == end) return false;
        switch (*at) {
        case '{': return depth < maxDepth && Object(out, depth);
        case '[': return depth < maxDepth && Array(out, depth);
        case '"': {
            std::string text;
            if (!String(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't': out = true; return Literal("true");
        case 'f': out = false; return Literal("false");
        case 'n': out = nullptr; return Literal("null");
        default: return Number(out);
        }
    }

    bool Object(Json& out, int depth)
    {
        ++at; // {
        out = Json::object();
        auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(out.get_ref<Json::object_t&>());
        SkipSpace();
        if (at != end && *at == '}') {
            ++at;
            return true;
        }
        // Keys are looked up by scanning while an object is small, and through an index once it
        // has grown, so a hostile file of many keys costs no more than its length.
        std::unordered_map<std::string, std::size_t> index;
        for (;;) {
            SkipSpace();
            std::string key;
            if (at == end || *at != '"' || !String(key)) return false;
            std::size_t place = members.size();
            if (index.empty()) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    if (members[i].first == key) place = i;
            } else if (const auto found = index.find(key); found != index.end()) {
                place = found->second;
            }
            SkipSpace();
            if (at == end || *at != ':') return false;
            ++at;
            SkipSpace();
            Json value;
            if (!Value(value, depth + 1)) return false;
            if (place < members.size()) {
                // A repeated key keeps its first place and takes the last value, as the full
                // parser has it.
                members[place].second = std::move(value);
            } else {
                if (!index.empty()) {
                    index.emplace(key, place);
                } else if (members.size() + 1 == IndexedMembers) {
                    for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
                    index.emplace(key, place);
                }
                members.emplace_back(std::move(key), std::move(value));
            }
            SkipSpace();
            if (at == end) return false;
            if (*at == ',') {
                ++at;
                continue;
            }
            if (*at != '}') return false;
            ++at;
            return true;
        }
    }

    bool Array(Json& out, int depth)
    {
        ++at; // [
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (at != end && *at == ']') {
            ++at;
            return true;
        }
        for (;;) {
            SkipSpace();
            items.emplace_back();
            if (!Value(items.back(), depth + 1)) return false;
            SkipSpace();
            if (at == end) return false;
            if (*at == ',') {
                ++at;
                continue;
            }
            if (*at != ']') return false;
            ++at;
            return true;
        }
    }

    static int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool CodeUnit(unsigned& unit)
    {
        if (end - at < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(at[i]);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        at += 4;
        return true;
    }

    bool String(std::string& out)
    {
        ++at; // "
        const char* run = at;
        for (;;) {
            if (at == end) return false;
            const auto c = static_cast<unsigned char>(*at);
            if (c == '"') {
                out.append(run, at);
                ++at;
                return true;
            }
            if (c < 0x20) return false; // control characters are refused by the full parser
            if (c >= 0x80) {
                if (!Utf8()) return false;
                continue;
            }
            if (c != '\\') {
                ++at;
                continue;
            }
            out.append(run, at);
            ++at;
            if (at == end) return false;
            switch (*at++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = 0;
                if (!CodeUnit(code)) return false;
                if (code >= 0xdc00 && code <= 0xdfff) return false; // a low surrogate alone
                if (code >= 0xd800 && code <= 0xdbff) {
                    unsigned low = 0;
                    if (end - at < 2 || at[0] != '\\' || at[1] != 'u') return false;
                    at += 2;
                    if (!CodeUnit(low) || low < 0xdc00 || low > 0xdfff) return false;
                    code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
                }
                AppendUtf8(out, static_cast<char32_t>(code));
                break;
            }
            default: return false;
            }
            run = at;
        }
    }

    /// Steps over one well-formed UTF-8 sequence (RFC 3629: no overlong forms, no surrogates,
    /// nothing past U+10FFFF), as the full parser takes them.
    bool Utf8()
    {
        const auto lead = static_cast<unsigned char>(*at);
        int more = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            if (lead == 0xe0) low = 0xa0;
            if (lead == 0xed) high = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            if (lead == 0xf0) low = 0x90;
            if (lead == 0xf4) high = 0x8f;
        } else {
            return false;
        }
        if (end - at <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto c = static_cast<unsigned char>(at[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xbf)) return false;
        }
        at += more + 1;
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool Number(Json& out)
    {
        // JSON's grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
        const char* start = at;
        const char* p = at;
        const bool negative = p != end && *p == '-';
        if (negative) ++p;
        if (p == end || !Digit(*p)) return false;
        if (*p == '0')
            ++p;
        else
            while (p != end && Digit(*p)) ++p;
        bool integral = true;
        if (p != end && *p == '.') {
            integral = false;
            ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        at = p;
        // As the full parser: integers that fit stay integers (signed when negative, else
        // unsigned); anything else is a double.
        if (integral && negative) {
            std::int64_t value = 0;
            if (std::from_chars(start, p, value).ec == std::errc()) {
                out = value;
                return true;
            }
        } else if (integral) {
            std::uint64_t value = 0;
            if (std::from_chars(start, p, value).ec == std::errc()) {
                out = value;
                return true;
            }
        }
        double value = 0.0;
        const auto [stop, ec] = std::from_chars(start, p, value);
        if (ec != std::errc() || stop != p || !std::isfinite(value)) return false;
        out = value;
        return true;
    }

    const char* at;
    const char* end;
    int maxDepth; // brackets inside brackets
};

} // namespace

std::optional<Json> Parse(std::string_view text, int maxDepth)
{
    Json out;
    Reader reader(text, maxDepth);
    if (!reader.Document(out)) return std::nullopt;
    return out;
}

} // namespace engine::AssetJson
