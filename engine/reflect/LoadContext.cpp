/*
 * Builds the location text that load errors carry and the short JSON descriptions quoted in them,
 * with nested scopes extending one shared field path that Fail reads before unwinding cuts it
 * back.
 */
#include "engine/reflect/LoadContext.h"

#include <nlohmann/json.hpp>

namespace engine {

void LoadContext::Fail(const std::string& problem) const { throw LoadError(Location() + ": " + problem); }

std::string LoadContext::Location() const
{
    std::string out = file;
    for (const std::string* part : {&objectPath, &fieldPath})
        if (!part->empty()) out += (out.empty() ? "" : ": ") + *part;
    return out;
}

// Under "Car", the segment "speed" gives "Car.speed", and "[2]" inside that gives "Car.speed[2]"
// without a dot.
LoadContext::Scope::Scope(LoadContext& c, const std::string& segment) : context(c), previousLength(c.fieldPath.size())
{
    // In place: every field of every instance comes through here, and messages are rare.
    if (!context.fieldPath.empty() && !segment.empty() && segment.front() != '[') context.fieldPath += '.';
    context.fieldPath += segment;
}

// Restoring by length needs scopes to end in reverse order of creation, as nested locals do.
LoadContext::Scope::~Scope() { context.fieldPath.resize(previousLength); }

std::string DescribeJson(const Json& json)
{
    constexpr std::size_t maxShown = 40;
    auto shown = [&] {
        // The replace handler keeps dump from throwing on invalid UTF-8.
        std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
        return text.size() > maxShown ? text.substr(0, maxShown) + "..." : text;
    };
    switch (json.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool " + shown();
    case Json::value_t::string: return "string " + shown();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "number " + shown();
    }
}

} // namespace engine
