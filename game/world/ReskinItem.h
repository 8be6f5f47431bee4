#pragma once
#include <string>
#include <vector>

#include "engine/resources/TemplateRef.h"
#include "game/world/ReskinObject.h"
#include "kit/tags/EnumTaggedObject.h"

class ReskinBase;

/// One reskinnable kind of object and the looks it can wear, one per colour.
class ReskinItem {
public:
    enum class ColorTag {
        White = 0,
        Black = 1,
        Yellow = 2,
        Green = 3,
        Blue = 4,
        Red = 5,
        Purple = 6,
        Pink = 7,
        Orange = 8,
        White2 = 9,
        Black2 = 10,
        Yellow2 = 11,
        Green2 = 12,
        Blue2 = 13,
        Red2 = 14,
        Purple2 = 15,
        Pink2 = 16,
        Orange2 = 17,
    };
    enum class Type { Car = 0, Enemy = 1, Decor = 2 };

    class Entry : public Corvid::EnumTaggedObject<ColorTag, ReskinObject> {
    public:
        using EnumTaggedObject::EnumTaggedObject;
    };

    /// The template this item dresses; its `guid` identifies every object of the kind.
    engine::TemplateRef<ReskinBase> prefab;
    Type type = Type::Car;
    std::vector<Entry> entries;
    /// Groups of colour words that count as alike.
    static const std::vector<std::vector<std::string>> _SimilarColors;

    /// The template's kind id, read from its prototype; empty without a prefab.
    std::string PrefabGuid() const;

    const Entry* FindEntry(ColorTag color) const;
    std::vector<const Entry*> FindEntries(const std::vector<ColorTag>& colors) const;
    std::vector<const Entry*> FindEntriesExcept(ColorTag color) const;
    std::vector<const Entry*> FindEntriesExcept(const std::vector<ColorTag>& colors) const;

    /// Every colour whose name contains a word of a group that matches one of `colors`, in
    /// enumeration order.
    static std::vector<ColorTag> GetSimilarColors(const std::vector<ColorTag>& colors);
    static std::string ColorName(ColorTag color);
};
