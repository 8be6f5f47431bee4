// The floating-point text of the web build (engine/compat/Charconv.h) against the desktop's
// standard library: tests/web/run builds this with both and the two outputs must be the same.
#include "engine/compat/Charconv.h"
#include <cstdio>
#include <limits>
#include <string>
// Words instead of the error's number, so that the two outputs do not differ by a platform's errno
// values.
const char* Error(std::errc e)
{
    return e == std::errc() ? "ok" : e == std::errc::result_out_of_range ? "out-of-range" : "invalid";
}

template <typename T> void show(T v)
{
    // Roomy enough for the longest text here: 5e-324 in fixed form takes 326 characters. to_chars
    // writes no terminator, so p copies up to r.ptr, and each copy is made before the buffer is
    // used again.
    char b[512];
    auto p = [&](std::to_chars_result r) { return std::string(b, r.ptr); };
    std::printf("%s | %s | %s | %s | %s | %s\n", p(std::to_chars(b, b + 512, v)).c_str(),
                p(std::to_chars(b, b + 512, v, std::chars_format::scientific)).c_str(),
                p(std::to_chars(b, b + 512, v, std::chars_format::fixed)).c_str(),
                p(std::to_chars(b, b + 512, v, std::chars_format::general)).c_str(),
                p(std::to_chars(b, b + 512, v, std::chars_format::fixed, 3)).c_str(),
                p(std::to_chars(b, b + 512, v, std::chars_format::scientific, 4)).c_str());
}
int main()
{
    double ds[] = {0.0,   -0.0, 38.0,   0.1,     1.0 / 3,   100.0, 1e20,   123456789012345680000.0,
                   1e21,  1e-5, 1.5e-7, 0.0001,  12345.678, -2.5,  5e-324, 1.7976931348623157e308,
                   0.125, 1e16, 1e15,   99999.99};
    for (double d : ds) show(d);
    float fs[] = {0.1f, 38.0f, 1.0f / 3, 16777216.0f, 1e-10f, 3.4e38f, 0.3f, 123.456f};
    for (float f : fs) show(f);
    // Besides overflow and underflow, these show where parsing stops: "2.5abc" uses 3 characters,
    // "0x10" only the 0, and "  3" fails because leading spaces are not skipped.
    const char* in[] = {"1.5", "1e400", "-1e400", "inf", "nan", "0x10", "1e-400", "  3", "2.5abc", "-0", ".5", "5."};
    for (const char* t : in) {
        // A value no input spells, so the output shows when a failed parse left the variable
        // alone.
        double v = -7;
        auto r = std::from_chars(t, t + std::char_traits<char>::length(t), v);
        std::printf("%s -> %g %s used=%d\n", t, v, Error(r.ec), (int)(r.ptr - t));
    }
    for (const char* t : in) {
        float v = -7;
        auto r = std::from_chars(t, t + std::char_traits<char>::length(t), v);
        std::printf("f %s -> %g %s used=%d\n", t, v, Error(r.ec), (int)(r.ptr - t));
    }
}
