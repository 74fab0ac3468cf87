// The date-times of the school's records, from any text: nothing, or a valid date-time.
#include "FuzzInput.h"
#include "Library/DateText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    if (const std::optional<QDateTime> when = DateText::parseIso(text)) {
        FuzzInput::require(when->isValid(), "a read date-time is valid", text);
        DateText::format(*when, QStringLiteral("MMM d, yyyy h:mm AP"));
    }
    return 0;
}
