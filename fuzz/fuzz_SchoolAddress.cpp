// The school's address as a person types it: what passes is an http or https API base with a
// host, no user name and the API's path, and completing it again changes nothing.
#include "FuzzInput.h"
#include "SchoolAddress.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    const QString base = SchoolAddress::apiBase(text);
    bool valid = true;
    SchoolAddress::optionalAddress(text, valid);
    if (base.isEmpty())
        return 0;
    const QUrl url(base, QUrl::StrictMode);
    FuzzInput::require(url.isValid(), "a valid address", text);
    FuzzInput::require(url.scheme() == u"http" || url.scheme() == u"https", "http or https", text);
    FuzzInput::require(!url.host().isEmpty() && url.userInfo().isEmpty(), "a host and no user name", text);
    FuzzInput::require(base.endsWith(QLatin1String("/crm/api")), "the API's path", text);
    FuzzInput::require(!url.hasQuery() && !url.hasFragment(), "no query or fragment", text);
    const QString again = SchoolAddress::apiBase(base);
    FuzzInput::require(again == base, "completed again, the same", base + QStringLiteral("\n") + again);
    return 0;
}
