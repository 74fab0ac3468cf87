// How long a downloaded body stays fresh, from any "cache-control" header: never negative.
#include "FuzzInput.h"
#include "Library/CacheControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::chrono::seconds absent(3600);
    const std::chrono::seconds fresh = CacheControl::freshness(FuzzInput::bytes(data, size), absent);
    FuzzInput::require(fresh.count() >= 0, "freshness is never negative", QString::number(fresh.count()));
    return 0;
}
