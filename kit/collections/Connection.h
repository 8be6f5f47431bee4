#pragma once
#include <utility>

namespace Corvid {

/// A pair of values, one of each side of a TwoWayConnection.
template <typename T1, typename T2> struct Connection {
    T1 t1{};
    T2 t2{};

    Connection() = default;
    Connection(T1 first, T2 second) : t1(std::move(first)), t2(std::move(second)) {}

    Connection<T2, T1> GetReverse() const { return {t2, t1}; }
    bool operator==(const Connection&) const = default;
};

} // namespace Corvid
