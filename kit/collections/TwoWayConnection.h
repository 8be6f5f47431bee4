#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/math/Mathf.h"
#include "kit/collections/Connection.h"

namespace Corvid {

/// An ordered list of pairs that can be looked up from either side. When both sides have the same
/// type, lookups by value go through the first side.
template <typename T1, typename T2> class TwoWayConnection {
public:
    using ConnectionType = Connection<T1, T2>;

    // Always of equal length: connection i is (t1s[i], t2s[i]).
    std::vector<T1> t1s;
    std::vector<T2> t2s;

    int Count() const { return static_cast<int>(t1s.size()); }
    /// Pads with empty pairs or drops pairs from the end; a negative count empties the list.
    void SetCount(int n)
    {
        auto size = static_cast<std::size_t>(std::max(n, 0));
        t1s.resize(size);
        t2s.resize(size);
    }

    /// The other side of the first connection with this value, else `defVal`.
    T2 Get(const T1& t1, T2 defVal = {}) const
    {
        auto i = Find(t1s, t1);
        return i < 0 ? defVal : t2s[static_cast<std::size_t>(i)];
    }
    T1 Get(const T2& t2, T1 defVal = {}) const requires(!std::same_as<T1, T2>)
    {
        auto i = Find(t2s, t2);
        return i < 0 ? defVal : t1s[static_cast<std::size_t>(i)];
    }
    /// Replaces the other side of the first connection with this value; adds nothing.
    void Set(const T1& t1, T2 t2)
    {
        auto i = Find(t1s, t1);
        if (i >= 0) t2s[static_cast<std::size_t>(i)] = std::move(t2);
    }
    void Set(const T2& t2, T1 t1) requires(!std::same_as<T1, T2>)
    {
        auto i = Find(t2s, t2);
        if (i >= 0) t1s[static_cast<std::size_t>(i)] = std::move(t1);
    }

    /// Inserts at RotateIndex(index): index Count goes to the front, -1 before the last pair. An
    /// empty list has one place, so any index inserts there.
    void AddConnection(T1 t1, T2 t2, int index)
    {
        auto at = static_cast<std::ptrdiff_t>(Count() == 0 ? 0 : RotateIndex(index));
        t1s.insert(t1s.begin() + at, std::move(t1));
        t2s.insert(t2s.begin() + at, std::move(t2));
    }
    void RemoveConnection(int index, bool rotateIndex)
    {
        if (rotateIndex) index = RotateIndex(index);
        if (!InRange(index)) return;
        t1s.erase(t1s.begin() + index);
        t2s.erase(t2s.begin() + index);
    }
    /// The pair at the index, (empty, empty) when out of range.
    ConnectionType GetConnection(int index) const
    {
        if (!InRange(index)) return {};
        auto i = static_cast<std::size_t>(index);
        return {t1s[i], t2s[i]};
    }
    void SetConnection(int index, T1 t1, T2 t2)
    {
        if (!InRange(index)) return;
        auto i = static_cast<std::size_t>(index);
        t1s[i] = std::move(t1);
        t2s[i] = std::move(t2);
    }
    void SetConnection(int index, const ConnectionType& connection)
    {
        SetConnection(index, connection.t1, connection.t2);
    }

    /// i wrapped into [0, Count); unchanged when the list is empty.
    int RotateIndex(int i) const
    {
        int n = Count();
        if (n == 0) return i;
        long long r = static_cast<long long>(i) % n;
        return static_cast<int>(r < 0 ? r + n : r);
    }
    /// i held within [0, Count - 1] (-1 for i >= 0 on an empty list).
    int ClampIndex(int i) const { return engine::Mathf::Clamp(i, 0, Count() - 1); }

    int IndexOf(const T1& t1) const { return Find(t1s, t1); }
    int IndexOf(const T2& t2) const requires(!std::same_as<T1, T2>) { return Find(t2s, t2); }
    /// The index of the connection's first side.
    int IndexOf(const ConnectionType& connection) const { return Find(t1s, connection.t1); }

    /// Visits the connections by index, reading Count anew at each step.
    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = ConnectionType;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const TwoWayConnection* o) : owner(o) {}
        ConnectionType operator*() const { return owner->GetConnection(index); }
        Iterator& operator++()
        {
            ++index;
            return *this;
        }
        void operator++(int) { ++index; }
        bool operator==(std::default_sentinel_t) const { return index >= owner->Count(); }

    private:
        const TwoWayConnection* owner = nullptr;
        int index = 0;
    };
    Iterator begin() const { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    template <typename T> static int Find(const std::vector<T>& list, const T& value)
    {
        auto it = std::find(list.begin(), list.end(), value);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
};

} // namespace Corvid
