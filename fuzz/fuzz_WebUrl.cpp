// Addresses from the school's records: what passes is an http or https address with a host
// and no user name, and what it gives stays such an address when checked again.
#include "FuzzInput.h"
#include "Library/WebUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    const QUrl url = WebUrl::fromRecord(text);
    if (!url.isValid())
        return 0;
    FuzzInput::require(url.scheme() == u"http" || url.scheme() == u"https", "http or https", text);
    FuzzInput::require(!url.host().isEmpty(), "a host", text);
    FuzzInput::require(url.userInfo().isEmpty(), "no user name or password", text);
    const QUrl again = WebUrl::fromRecord(url.toString(QUrl::FullyEncoded));
    FuzzInput::require(again.isValid() && again.host() == url.host() && again.scheme() == url.scheme(),
        "checked again, the same host and scheme", text);
    return 0;
}
