/*
 * Registers the option fields with the engine's reflection and parses the command line's ad
 * settings into the same struct. The parser cuts the text at commas, splits each item at its first
 * equals sign and hands the value to a typed helper. Helpers write their output only on success,
 * and the parser works on a copy it assigns back at the end, so a failure at any item discards the
 * earlier ones too.
 */
#include "services/ads/sdk/AdNetworkOptions.h"

#include "engine/compat/Charconv.h"
#include <cmath>
#include <limits>
#include <set>
#include <system_error>

#include "engine/reflect/Reflect.h"

REFLECT_VALUE_TYPE(AdNetworkOptions)
{
    type.Field("fillRate", &AdNetworkOptions::fillRate, 0.0f, 1.0f) // the bounds --ads takes
        .Field("latency", &AdNetworkOptions::latency, 0.0f, 60.0f)
        .Field("instant", &AdNetworkOptions::instant)
        .Field("noFillErrorCode", &AdNetworkOptions::noFillErrorCode)
        .Field("notReadyErrorCode", &AdNetworkOptions::notReadyErrorCode)
        .Field("notStartedErrorCode", &AdNetworkOptions::notStartedErrorCode)
        .Field("interstitialCloseDelay", &AdNetworkOptions::interstitialCloseDelay)
        .Field("rewardedDuration", &AdNetworkOptions::rewardedDuration)
        .Field("rewardName", &AdNetworkOptions::rewardName)
        .Field("rewardAmount", &AdNetworkOptions::rewardAmount)
        .Field("seed", &AdNetworkOptions::seed);
}

namespace {

// Bounds what an error message echoes back.
constexpr std::size_t MaxShownChars = 40;

std::string_view Trim(std::string_view text)
{
    const char* spaces = " \t";
    auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// A 41-character text comes back as its first 40 characters plus three dots, inside the quotes.
std::string Shown(std::string_view text)
{
    if (text.size() <= MaxShownChars) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, MaxShownChars)) + "...'";
}

bool ParseFloat(std::string_view text, float low, float high, float& out)
{
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "0.5x". NaN would pass both range comparisons
    // below, since each is false for it, so it has to be refused here.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

template <typename Int> bool ParseInt(std::string_view text, Int& out)
{
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out-of-range numbers set ec and are refused rather than wrapped; for the unsigned seed a
    // minus sign is refused as well.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

bool ParseFlag(std::string_view text, bool& out)
{
    // The comma operator stores the flag and then yields true, so the result says whether the text
    // was understood, not which value it held.
    if (text == "1" || text == "true") return out = true, true;
    if (text == "0" || text == "false") return out = false, true;
    return false;
}

} // namespace

bool ParseAdsArgument(std::string_view text, AdNetworkOptions& options, std::string& error)
{
    AdNetworkOptions result = options;
    std::set<std::string, std::less<>> seen;
    if (Trim(text).empty()) return true;

    std::size_t start = 0;
    // The test is <= so that a trailing comma counts as an empty item: for "instant," the second
    // pass starts at 8, the text's size, and fails below. After the last item start becomes size +
    // 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view item = Trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;

        if (item.empty()) {
            error = "--ads: empty item (two commas in a row, or one at an end)";
            return false;
        }
        std::size_t equals = item.find('=');
        // Without an equals sign the count is npos, so the whole item is the key.
        std::string_view key = Trim(item.substr(0, equals));
        bool hasValue = equals != std::string_view::npos;
        std::string_view value = hasValue ? Trim(item.substr(equals + 1)) : std::string_view();
        if (hasValue && value.empty()) {
            error = "--ads: " + Shown(key) + " needs a value after '='";
            return false;
        }
        // Keys are compared without their values, so "instant,instant=0" is refused too.
        if (!seen.insert(std::string(key)).second) {
            error = "--ads: " + Shown(key) + " is given twice";
            return false;
        }

        bool ok = true;
        std::string expected;
        if (key == "instant") {
            if (hasValue)
                ok = ParseFlag(value, result.instant);
            else
                result.instant = true;
            expected = "0, 1, true or false";
        } else if (!hasValue) {
            // A known key with no value gets its own message; a new key must be added to this list
            // as well as to the chain below, or its bare form is reported as unknown.
            if (key == "fill" || key == "latency" || key == "error" || key == "show-error" || key == "seed") {
                error = "--ads: " + Shown(key) + " needs a value, as in " + std::string(key) + "=...";
            } else {
                error =
                    "--ads: unknown item " + Shown(key) + " (known: fill, latency, instant, error, show-error, seed)";
            }
            return false;
        } else if (key == "fill") {
            ok = ParseFloat(value, 0.0f, 1.0f, result.fillRate);
            expected = "a number from 0 to 1";
        } else if (key == "latency") {
            ok = ParseFloat(value, 0.0f, 60.0f, result.latency);
            expected = "seconds from 0 to 60";
        } else if (key == "error") {
            ok = ParseInt(value, result.noFillErrorCode);
            expected = "a 32-bit integer";
        } else if (key == "show-error") {
            ok = ParseInt(value, result.notReadyErrorCode);
            expected = "a 32-bit integer";
        } else if (key == "seed") {
            ok = ParseInt(value, result.seed);
            expected = "an integer from 0 to 4294967295";
        } else {
            error = "--ads: unknown item " + Shown(key) + " (known: fill, latency, instant, error, show-error, seed)";
            return false;
        }
        if (!ok) {
            error = "--ads: " + std::string(key) + " must be " + expected + ", got " + Shown(value);
            return false;
        }
    }
    options = result;
    return true;
}
