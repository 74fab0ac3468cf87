// The file name a document is saved under, from any address: nothing, or one path
// component that stays inside the documents folder.
#include "FuzzInput.h"
#include "Student/Tutorials/DocumentFiles.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = DocumentFiles::fileNameOf(FuzzInput::text(data, size));
    if (name.isEmpty())
        return 0;
    FuzzInput::require(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(u'\0'),
        "no separator in the name", name);
    FuzzInput::require(name != u"." && name != u"..", "no folder name", name);
    const QString folder = QStringLiteral("/documents");
    FuzzInput::require(
        QDir::cleanPath(folder + u'/' + name) == folder + u'/' + name, "the name stays in its folder", name);
    return 0;
}
