#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

/// A sequence kept in ascending order by Add, so readers walk it in order without sorting. T
/// provides `int CompareTo(const T&) const`, `==` and `std::string ToString() const`.
template <typename T> class PriorityList {
public:
    using Iterator = typename std::vector<T>::const_iterator;

    PriorityList() = default;
    PriorityList(const PriorityList&) = default;
    PriorityList& operator=(const PriorityList&) = default;

    /// Sorted insert. Ties go in front of their equals, except at the top end: an item equal to the
    /// last element and above the first is appended behind it.
    void Add(const T& item) { data.insert(data.begin() + static_cast<std::ptrdiff_t>(InsertIndex(item)), item); }

    const T& operator[](int index) const { return data.at(static_cast<std::size_t>(index)); }
    void RemoveAt(int index)
    {
        if (index < 0 || index >= Count()) throw std::out_of_range("PriorityList::RemoveAt");
        data.erase(data.begin() + index);
    }
    /// Removes the first equal element; false when there was none.
    bool Remove(const T& item)
    {
        auto found = std::find(data.begin(), data.end(), item);
        if (found == data.end()) return false;
        data.erase(found);
        return true;
    }
    /// The number of elements removed.
    template <typename Predicate> int RemoveAll(Predicate match)
    {
        return static_cast<int>(std::erase_if(data, match));
    }
    bool Contains(const T& item) const { return std::find(data.begin(), data.end(), item) != data.end(); }
    template <typename Predicate> bool Exists(Predicate match) const
    {
        return std::find_if(data.begin(), data.end(), match) != data.end();
    }
    int Count() const { return static_cast<int>(data.size()); }
    /// The first match, or null.
    template <typename Predicate> const T* Find(Predicate match) const
    {
        auto found = std::find_if(data.begin(), data.end(), match);
        return found == data.end() ? nullptr : &*found;
    }
    /// The last match, or null.
    template <typename Predicate> const T* FindLast(Predicate match) const
    {
        auto found = std::find_if(data.rbegin(), data.rend(), match);
        return found == data.rend() ? nullptr : &*found;
    }
    PriorityList Copy() const { return *this; }
    void Clear() { data.clear(); }

    Iterator begin() const { return data.begin(); }
    Iterator end() const { return data.end(); }

    /// Each element's text followed by one space.
    std::string ToString() const
    {
        std::string text;
        for (const auto& item : data) text += item.ToString() + " ";
        return text;
    }
    /// True when every element compares less than or equal to its successor.
    bool CheckConsistent() const
    {
        for (std::size_t i = 1; i < data.size(); ++i)
            if (data[i - 1].CompareTo(data[i]) > 0) return false;
        return true;
    }

private:
    std::size_t InsertIndex(const T& item) const
    {
        if (data.empty() || item.CompareTo(data.front()) <= 0) return 0;
        if (item.CompareTo(data.back()) >= 0) return data.size();
        if (data.size() < 3) return 1;
        std::size_t lo = 0;
        std::size_t hi = data.size() - 1;
        do {
            std::size_t mid = (lo + hi) / 2;
            if (item.CompareTo(data[mid]) > 0)
                lo = mid;
            else
                hi = mid;
        } while (lo < hi - 1);
        return lo + 1;
    }

    std::vector<T> data;
};
