/*
 * Turns two option texts into values and refuses whatever doesn't fit whole.
 */
#include "tools/autoplay/AutoplayOptions.h"

#include <cstdio>

#include "game/session/GamePrefs.h"

std::optional<AutoplayBot::Kind> AutoplayOptions::ParseBot(const std::string& text)
{
    if (text.empty() || text == "careful") return AutoplayBot::Kind::Careful;
    if (text == "hasty") return AutoplayBot::Kind::Hasty;
    return std::nullopt;
}

bool AutoplayOptions::ParseLevels(const std::string& text, int& first, int& last, std::string& error)
{
    constexpr int MaxLevel = GamePrefs::MaxLevelIndex;
    char rest = 0;
    int a = 0;
    int b = 0;
    // The trailing %c catches leftovers: "3-7" reads 2 values and passes, while "3-7x" reads 3 and
    // fails. A lone "5" reads 1, passes the second scan and means 5 to 5; "5-" fails there on its
    // dash.
    const int read = std::sscanf(text.c_str(), "%d-%d%c", &a, &b, &rest);
    if (read == 1 && std::sscanf(text.c_str(), "%d%c", &a, &rest) == 1)
        b = a;
    else if (read != 2) {
        error = "--levels: expected A-B (level indexes from 0), got \"" + text + "\"";
        return false;
    }
    if (a < 0 || b < a || b > MaxLevel) {
        error = "--levels: expected 0 <= A <= B <= " + std::to_string(MaxLevel) + ", got \"" + text + "\"";
        return false;
    }
    first = a;
    last = b;
    return true;
}
