#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Corvid {

/// A tag as a comparable value: the enumeration it belongs to and its integer value. Tags of
/// different enumerations never compare equal; they order by type, consistently within a run.
struct EnumTagValue {
    std::type_index type;
    std::int64_t value;

    template <typename K>
    requires std::is_enum_v<K>
    static EnumTagValue Of(K tag)
    {
        return {typeid(K), static_cast<std::int64_t>(static_cast<std::underlying_type_t<K>>(tag))};
    }

    bool operator==(const EnumTagValue&) const = default;
    std::strong_ordering operator<=>(const EnumTagValue& other) const
    {
        if (type != other.type) return type < other.type ? std::strong_ordering::less : std::strong_ordering::greater;
        return value <=> other.value;
    }
};

template <typename K = void, typename V = void> class EnumTaggedObject;

/// Base of every enumeration-tagged pair, so lists of them sort by tag.
template <> class EnumTaggedObject<void, void> {
public:
    virtual ~EnumTaggedObject() = default;

    virtual std::optional<EnumTagValue> tagValue() const = 0;
    /// Stores the value only when it is a tag of this object's own enumeration.
    virtual void SetTagValue(const std::optional<EnumTagValue>& value) = 0;

    /// This tag against the other's; 0 against a missing object or one without a tag. An object
    /// without a tag sorts before every tagged one.
    int CompareTo(const EnumTaggedObject* other) const
    {
        std::optional<EnumTagValue> mine = tagValue();
        std::optional<EnumTagValue> theirs = other ? other->tagValue() : std::nullopt;
        if (!theirs) return 0;
        if (!mine) return -1;
        auto order = *mine <=> *theirs;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    int CompareTo(const EnumTaggedObject& other) const { return CompareTo(&other); }
    friend bool operator<(const EnumTaggedObject& x, const EnumTaggedObject& y) { return x.CompareTo(y) < 0; }

protected:
    EnumTaggedObject() = default;
    EnumTaggedObject(const EnumTaggedObject&) = default;
    EnumTaggedObject& operator=(const EnumTaggedObject&) = default;
};

/// A value tagged with an enumeration value (scenery per map theme, a material per colour).
template <typename K, typename V> class EnumTaggedObject : public EnumTaggedObject<> {
    static_assert(std::is_enum_v<K>, "EnumTaggedObject tags are enumeration values");

public:
    K tag{};
    V obj{};

    EnumTaggedObject() = default;
    EnumTaggedObject(K t, V o) : tag(t), obj(std::move(o)) {}

    std::optional<EnumTagValue> tagValue() const override { return EnumTagValue::Of(tag); }
    void SetTagValue(const std::optional<EnumTagValue>& value) override
    {
        if (value && value->type == std::type_index(typeid(K))) tag = static_cast<K>(value->value);
    }
};

} // namespace Corvid
