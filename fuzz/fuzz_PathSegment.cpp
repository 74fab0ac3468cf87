// Ids that become one segment of a request path: the path never leaves its prefix.
#include "FuzzInput.h"
#include "Library/PathSegment.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString id = FuzzInput::text(data, size);
    const std::optional<QString> segment = PathSegment::of(id);
    // A refused id (nullopt) has no segment to check, so the input passes.
    if (!segment)
        return 0;
    FuzzInput::require(
        !segment->contains(u'/') && !segment->contains(u'?') && !segment->contains(u'#'), "one segment", id);
    // NormalizePathSegments resolves "." and ".." segments. A segment equal to ".." contains no
    // slash and passes the first check, but it would climb out of the exams folder and break this
    // one.
    const QString prefix = QStringLiteral("http://school.test/crm/api/parent/exams/");
    const QUrl url(prefix + *segment);
    FuzzInput::require(
        url.adjusted(QUrl::NormalizePathSegments).path().startsWith(QStringLiteral("/crm/api/parent/exams/")),
        "the path stays under its prefix", id);
    // Decoding the percent-encoding must give back exactly the original id, so escaping never
    // loses or changes characters.
    FuzzInput::require(QUrl::fromPercentEncoding(segment->toLatin1()) == id, "the id reads back", id);
    return 0;
}
