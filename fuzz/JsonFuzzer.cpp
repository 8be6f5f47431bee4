// The quick asset reader against nlohmann's parser: any text the quick reader reads must be read
// by the full parser into the same value, with the same kind of every number, the same keys in the
// same order and the same text when written out. Whatever the quick reader leaves is the full
// parser's alone and is not compared.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/AssetFiles.h"
#include "engine/resources/AssetJson.h"

namespace {

using engine::Json;

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "the quick reader differs from the full parser: %s\n%s\n", what, detail.c_str());
    std::abort();
}

/// The same tree: kinds, keys in order and values; a double is compared bit for bit, so -0.0 and
/// 0.0 differ.
void ExpectSame(const Json& quick, const Json& full, const std::string& where)
{
    if (quick.type() != full.type())
        Fail("a value of another kind", where + ": " + quick.type_name() + " against " + full.type_name());
    switch (full.type()) {
    case Json::value_t::object: {
        if (quick.size() != full.size()) Fail("an object of another size", where);
        auto q = quick.items().begin();
        for (const auto& member : full.items()) {
            if (q.key() != member.key()) Fail("keys in another order", where + ": " + q.key() + " / " + member.key());
            ExpectSame(q.value(), member.value(), where + "." + member.key());
            ++q;
        }
        break;
    }
    case Json::value_t::array:
        if (quick.size() != full.size()) Fail("an array of another size", where);
        for (std::size_t i = 0; i < full.size(); ++i)
            ExpectSame(quick[i], full[i], where + "[" + std::to_string(i) + "]");
        break;
    case Json::value_t::number_float: {
        const double a = quick.get<double>(), b = full.get<double>();
        if (std::memcmp(&a, &b, sizeof a) != 0)
            Fail("another double", where + ": " + quick.dump() + " / " + full.dump());
        break;
    }
    default:
        if (quick != full) Fail("another value", where + ": " + quick.dump() + " / " + full.dump());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<Json> quick;
    try {
        quick = engine::AssetJson::Parse(text, engine::AssetFiles::MaxJsonDepth);
    } catch (const std::bad_alloc&) {
        return 0; // a hostile size fails that file only, as the loader reports it
    }
    if (!quick) return 0;
    Json full;
    try {
        full = Json::parse(text);
    } catch (const Json::exception& e) {
        Fail("the full parser refuses what the quick reader read", e.what());
    }
    ExpectSame(*quick, full, "$");
    if (quick->dump() != full.dump()) Fail("another text when written out", quick->dump() + "\n" + full.dump());
    return 0;
}
