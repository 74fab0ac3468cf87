// What a saved file's manifest says, from whatever bytes are on disk: bounded and typed.
#include "FuzzInput.h"
#include "Library/FileCacheManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<FileCacheManifest> manifest = FileCacheManifest::parse(FuzzInput::bytes(data, size));
    if (manifest) {
        FuzzInput::require(
            !manifest->key.isEmpty() && manifest->key.size() <= FileCacheManifest::maxKeyLength,
            "a key within its bound", manifest->key.left(80));
        FuzzInput::require(
            manifest->size >= 0, "a size that is not negative", QString::number(manifest->size));
    }
    return 0;
}
