/*
 * Answers two kinds of question about looks: which entries of one item match a set of colours, and
 * which colours count as alike. The entry queries walk `entries` in order and return pointers into
 * it, so a result is valid only until that vector changes. Likeness is decided on text: colour
 * tags become lower-case names, which are searched for the words in _SimilarColors. Numbered
 * variants such as Blue2 thereby fall in with their plain colour.
 */
#include "game/world/ReskinItem.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/Reflect.h"
#include "game/world/ReskinBase.h"

REFLECT_ENUM(ReskinItem::ColorTag)
{
    // A new colour has to be added here, in the enum, in the table of ColorName and in ColorCount;
    // these lists are kept in step by hand.
    type.Value("White", ReskinItem::ColorTag::White)
        .Value("Black", ReskinItem::ColorTag::Black)
        .Value("Yellow", ReskinItem::ColorTag::Yellow)
        .Value("Green", ReskinItem::ColorTag::Green)
        .Value("Blue", ReskinItem::ColorTag::Blue)
        .Value("Red", ReskinItem::ColorTag::Red)
        .Value("Purple", ReskinItem::ColorTag::Purple)
        .Value("Pink", ReskinItem::ColorTag::Pink)
        .Value("Orange", ReskinItem::ColorTag::Orange)
        .Value("White2", ReskinItem::ColorTag::White2)
        .Value("Black2", ReskinItem::ColorTag::Black2)
        .Value("Yellow2", ReskinItem::ColorTag::Yellow2)
        .Value("Green2", ReskinItem::ColorTag::Green2)
        .Value("Blue2", ReskinItem::ColorTag::Blue2)
        .Value("Red2", ReskinItem::ColorTag::Red2)
        .Value("Purple2", ReskinItem::ColorTag::Purple2)
        .Value("Pink2", ReskinItem::ColorTag::Pink2)
        .Value("Orange2", ReskinItem::ColorTag::Orange2);
}

REFLECT_ENUM(ReskinItem::Type)
{
    type.Value("Car", ReskinItem::Type::Car)
        .Value("Enemy", ReskinItem::Type::Enemy)
        .Value("Decor", ReskinItem::Type::Decor);
}

REFLECT_VALUE_TYPE(ReskinItem::Entry)
{
    type.Field("tag", &ReskinItem::Entry::tag).Field("obj", &ReskinItem::Entry::obj);
}

REFLECT_TYPE(ReskinItem)
{
    type.Field("prefab", &ReskinItem::prefab).Field("type", &ReskinItem::type).Field("entries", &ReskinItem::entries);
}

// Words must be lower case, as they are sought in the output of LowerName. A word may sit in
// several groups: black is alike to both blue and green, though those two are not alike to each
// other.
const std::vector<std::vector<std::string>> ReskinItem::_SimilarColors{
    {"yellow", "orange"}, {"red", "purple", "pink"}, {"blue", "black"}, {"green", "black"}};

namespace {

constexpr int ColorCount = 18;

std::string LowerName(ReskinItem::ColorTag color)
{
    std::string name = ReskinItem::ColorName(color);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

bool Contains(const std::vector<ReskinItem::ColorTag>& colors, ReskinItem::ColorTag color)
{
    return std::find(colors.begin(), colors.end(), color) != colors.end();
}

} // namespace

std::string ReskinItem::ColorName(ColorTag color)
{
    static const char* const names[ColorCount] = {"White",  "Black", "Yellow", "Green",   "Blue",   "Red",
                                                  "Purple", "Pink",  "Orange", "White2",  "Black2", "Yellow2",
                                                  "Green2", "Blue2", "Red2",   "Purple2", "Pink2",  "Orange2"};
    const int i = static_cast<int>(color);
    // A value outside the table comes back as its number, so 18 gives the text 18 instead of a
    // read past the end.
    return i >= 0 && i < ColorCount ? names[i] : std::to_string(i);
}

std::string ReskinItem::PrefabGuid() const
{
    const ReskinBase* prototype = prefab.Prototype();
    return prototype ? prototype->guid : std::string();
}

const ReskinItem::Entry* ReskinItem::FindEntry(ColorTag color) const
{
    for (const Entry& entry : entries)
        if (entry.tag == color) return &entry;
    return nullptr;
}

// Results follow the order of `entries`, not of `colors`; a requested colour without an entry is
// simply absent.
std::vector<const ReskinItem::Entry*> ReskinItem::FindEntries(const std::vector<ColorTag>& colors) const
{
    std::vector<const Entry*> found;
    for (const Entry& entry : entries)
        if (Contains(colors, entry.tag)) found.push_back(&entry);
    return found;
}

std::vector<const ReskinItem::Entry*> ReskinItem::FindEntriesExcept(ColorTag color) const
{
    return FindEntriesExcept(std::vector<ColorTag>{color});
}

std::vector<const ReskinItem::Entry*> ReskinItem::FindEntriesExcept(const std::vector<ColorTag>& colors) const
{
    std::vector<const Entry*> found;
    for (const Entry& entry : entries)
        if (!Contains(colors, entry.tag)) found.push_back(&entry);
    return found;
}

// Works in two passes: it gathers the words of the groups the input touches, then the colours
// whose names contain one of them. Blue touches only the blue/black group and gives Black, Blue,
// Black2, Blue2; Black touches two groups and also brings Green and Green2. White is in no group,
// so it gives an empty list, without even White itself.
std::vector<ReskinItem::ColorTag> ReskinItem::GetSimilarColors(const std::vector<ColorTag>& colors)
{
    std::vector<std::string> words;
    for (ColorTag color : colors) {
        const std::string name = LowerName(color);
        for (const auto& group : _SimilarColors) {
            bool matches = std::any_of(group.begin(), group.end(),
                                       [&](const std::string& word) { return name.find(word) != std::string::npos; });
            if (!matches) continue;
            // Words added here are not looked up in turn, so Blue does not reach Green by way of
            // black.
            for (const std::string& word : group)
                if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
    }
    std::vector<ColorTag> similar;
    for (int i = 0; i < ColorCount; ++i) {
        const std::string name = LowerName(static_cast<ColorTag>(i));
        if (std::any_of(words.begin(), words.end(),
                        [&](const std::string& word) { return name.find(word) != std::string::npos; }))
            similar.push_back(static_cast<ColorTag>(i));
    }
    return similar;
}
