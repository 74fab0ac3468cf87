// The name parameter of a multipart form field, from any field name: no quote or line
// break survives to end the parameter early.
#include "FuzzInput.h"
#include "Library/MultipartForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString escaped = MultipartForm::escapedName(FuzzInput::text(data, size));
    FuzzInput::require(!escaped.contains(u'"') && !escaped.contains(u'\r') && !escaped.contains(u'\n'),
        "no quote or line break in the name", escaped);
    return 0;
}
