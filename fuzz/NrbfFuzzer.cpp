// Data files: any bytes either decode or fail cleanly, and what decodes writes back to bytes that
// decode to the same table again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "framework/persistence/DataFile.h"
#include "framework/persistence/DataObjectCodec.h"

namespace {

template <typename T> void RoundTrip(std::span<const std::uint8_t> bytes)
{
    Tandem::DecodeFailure failure;
    std::optional<T> first = Tandem::TryDecodeRecord<T>(bytes, failure);
    if (!first) return;
    std::vector<std::uint8_t> written = Tandem::EncodeRecord(*first);
    std::optional<T> second = Tandem::TryDecodeRecord<T>(written, failure);
    if (!second) {
        std::fprintf(stderr, "what we wrote does not read back: %s %s\n", failure.error.c_str(), failure.where.c_str());
        std::abort();
    }
    if (Tandem::EncodeRecord(*second) != written) {
        std::fprintf(stderr, "what we wrote reads back as something else\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > Tandem::MaxDataFileSize) return -1; // the store never reads such a file
    std::span<const std::uint8_t> bytes(data, size);
    RoundTrip<Tandem::DataTable>(bytes);
    RoundTrip<Corvid::DataObject>(bytes);
    return 0;
}
