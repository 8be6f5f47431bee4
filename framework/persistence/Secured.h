#pragma once
#include "engine/compat/BitCast.h"
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Tandem {

namespace secured_detail {
/// A fresh mask for every value set. Its own generator, so that scrambling never draws from the
/// engine's seeded random sequence (that would change the game's replays).
std::uint64_t NextMask();
} // namespace secured_detail

/// A number kept scrambled in memory, so that a memory scanner does not find the plain value:
/// every value set gets a new random mask, and only the masked bits are stored. A record whose
/// fields are all zero (never set) reads as 0. Compared and combined by plain value.
template <typename T> class Secured {
public:
    /// The type of the two stored fields in a data file: a signed integer of T's width.
    using Stored = std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>;

    Secured() = default;
    Secured(T value) : mask(static_cast<Bits>(secured_detail::NextMask())), scrambled(ToBits(value) ^ mask) {}

    T Value() const { return FromBits(scrambled ^ mask); }

    /// The stored fields, as a data file keeps them.
    Stored Mask() const { return static_cast<Stored>(mask); }
    Stored Scrambled() const { return static_cast<Stored>(scrambled); }
    static Secured FromParts(Stored mask, Stored scrambled)
    {
        Secured s;
        s.mask = static_cast<Bits>(mask);
        s.scrambled = static_cast<Bits>(scrambled);
        return s;
    }

    /// The largest whole number not above the value.
    static Secured Floor(Secured value) requires std::floating_point<T> { return Secured(std::floor(value.Value())); }

    // Integer sums wrap around instead of overflowing (signed overflow would be undefined).
    friend Secured operator+(Secured a, Secured b) { return Secured(Add(a.Value(), b.Value())); }
    friend Secured operator-(Secured a, Secured b) { return Secured(Subtract(a.Value(), b.Value())); }
    friend bool operator==(Secured a, Secured b) { return a.Value() == b.Value(); }
    friend auto operator<=>(Secured a, Secured b) { return a.Value() <=> b.Value(); }

private:
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "Secured holds 32- and 64-bit numbers");

    static Bits ToBits(T value)
    {
        if constexpr (std::floating_point<T>)
            return std::bit_cast<Bits>(value);
        else
            return static_cast<Bits>(value);
    }
    static T FromBits(Bits bits)
    {
        if constexpr (std::floating_point<T>)
            return std::bit_cast<T>(bits);
        else
            return static_cast<T>(bits);
    }
    static T Add(T a, T b)
    {
        if constexpr (std::floating_point<T>)
            return a + b;
        else
            return static_cast<T>(static_cast<Bits>(a) + static_cast<Bits>(b));
    }
    static T Subtract(T a, T b)
    {
        if constexpr (std::floating_point<T>)
            return a - b;
        else
            return static_cast<T>(static_cast<Bits>(a) - static_cast<Bits>(b));
    }

    Bits mask = 0;
    Bits scrambled = 0;
};

using SecuredInt = Secured<std::int32_t>;
using SecuredLong = Secured<std::int64_t>;
using SecuredFloat = Secured<float>;
using SecuredDouble = Secured<double>;

} // namespace Tandem
