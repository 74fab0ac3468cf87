// The Content-Range header of a resumed save: whatever it reads is a range that lies inside
// its total, and writing it back gives the same range.
#include "FuzzInput.h"
#include "Library/ContentRange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray header = FuzzInput::bytes(data, size);
    const std::optional<ContentRange> range = ContentRange::parse(header);
    if (!range)
        return 0;
    const QString shown = QString::fromLatin1(header);
    FuzzInput::require(range->first >= 0 && range->first <= range->last, "first <= last", shown);
    FuzzInput::require(range->total == -1 || range->last < range->total, "last inside the total", shown);
    const QByteArray written = "bytes " + QByteArray::number(range->first) + '-'
        + QByteArray::number(range->last) + '/'
        + (range->total == -1 ? QByteArray("*") : QByteArray::number(range->total));
    FuzzInput::require(ContentRange::parse(written) == range, "the range reads back", shown);
    return 0;
}
