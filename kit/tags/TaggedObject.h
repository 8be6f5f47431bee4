#pragma once
#include <string>
#include <utility>

namespace Corvid {

template <typename T = void> class TaggedObject;

/// Base of the text-tagged pairs, so lists of them sort by tag.
template <> class TaggedObject<void> {
public:
    std::string tag;

    virtual ~TaggedObject() = default;

    /// Byte-wise text order of the two tags; 0 against a missing object.
    int CompareTo(const TaggedObject* other) const
    {
        if (!other) return 0;
        int order = tag.compare(other->tag);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    int CompareTo(const TaggedObject& other) const { return CompareTo(&other); }
    friend bool operator<(const TaggedObject& x, const TaggedObject& y) { return x.CompareTo(y) < 0; }

protected:
    TaggedObject() = default;
    explicit TaggedObject(std::string t) : tag(std::move(t)) {}
    TaggedObject(const TaggedObject&) = default;
    TaggedObject& operator=(const TaggedObject&) = default;
};

/// A value tagged with a text.
template <typename T> class TaggedObject : public TaggedObject<> {
public:
    T obj{};

    TaggedObject() = default;
    TaggedObject(std::string t, T o) : TaggedObject<>(std::move(t)), obj(std::move(o)) {}
};

} // namespace Corvid
