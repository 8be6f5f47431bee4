/*
 * Supplies index wrapping, line projection, curve interpolation, hashing and step snapping as free
 * functions. Their results depend only on their arguments; the one thing kept between calls is the
 * digest context in HashSHA256.
 */
#include "kit/math/MathUtils.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace Corvid::MathUtils {

int Repeat(int value, int count)
{
    if (count <= 0) return 0;
    // The remainder takes the sign of value, so a negative one needs count added: -1 % 4 is -1,
    // which becomes 3.
    long long r = static_cast<long long>(value) % count;
    return static_cast<int>(r < 0 ? r + count : r);
}

engine::Vector3 ProjectPointOnLine(engine::Vector3 point, engine::Vector3 linePoint, engine::Vector3 lineDir)
{
    return linePoint + engine::Vector3::Project(point - linePoint, lineDir);
}

engine::Vector3 PointToLine(engine::Vector3 point, engine::Vector3 linePoint, engine::Vector3 lineDir)
{
    return ProjectPointOnLine(point, linePoint, lineDir) - point;
}

engine::Vector3 GetCatmullRomPosition(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                      engine::Vector3 p3)
{
    // These are the coefficients of a cubic in t, held at twice their size and halved at the end.
    // At t = 0 only a is left, giving p1; at t = 1 the terms sum to 2·p2, giving p2.
    engine::Vector3 a = 2.0f * p1;
    engine::Vector3 b = p2 - p0;
    engine::Vector3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    engine::Vector3 d = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    return 0.5f * (a + (b * t) + (c * t * t) + (d * t * t * t));
}

// Seeded picks sort by this text, so another digest would change which elements they choose.
std::string FastHashString(std::string_view str) { return HashSHA256(str); }

std::string HashSHA256(std::string_view str)
{
    // One digest context per thread, reused: the seeded picks hash every element of a list.
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), str.data(), str.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-256 digest failed");

    static constexpr char hex[] = "0123456789abcdef";
    std::string text(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        text[2 * i] = hex[digest[i] >> 4];
        text[2 * i + 1] = hex[digest[i] & 0x0F];
    }
    return text;
}

float StepSnap(float from, float to, float value, int steps)
{
    if (steps < 2) return from;
    // From 0 to 10 in 5 steps, last is 4 and value 6 gives 0.6 * 4 = 2.4, rounded to 2, so the
    // result is 5. Fewer than two steps would make last zero or less, hence the return above.
    float last = static_cast<float>(steps - 1);
    float k = engine::Mathf::Round(engine::Mathf::InverseLerp(from, to, value) * last);
    return engine::Mathf::Lerp(from, to, k / last);
}

} // namespace Corvid::MathUtils
