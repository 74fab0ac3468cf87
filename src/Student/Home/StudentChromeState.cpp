#include "StudentChromeState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/Navigator.h"
#include "Library/Reconnection.h"
#include "Library/RestClient.h"
#include "Service/Analytics.h"

#include <QPointer>

namespace {

QCoro::Task<bool> isOnline()
{
    const RestClient client;
    co_return co_await client.checkInternetConnection();
}

} // namespace

StudentChromeState::StudentChromeState(QObject *parent)
    : QObject(parent), m_iconProbe(new Fetch(this)), m_sheetProbe(new Fetch(this))
{
    connect(m_iconProbe, &Fetch::changed, this, &StudentChromeState::iconChanged);
    connect(m_sheetProbe, &Fetch::changed, this, &StudentChromeState::sheetChanged);
    // The icon says what the newest probe found, whoever asked (the device status sheet, a
    // screen's read, the check made while stored answers are shown), or that the school
    // itself answered: it never keeps saying offline once the network is back.
    connect(Reconnection::instance(), &Reconnection::reachabilityKnown, this, [this](bool online) {
        if (!m_iconProbe->pending())
            m_iconProbe->finish(m_iconProbe->start(), online);
    });
}

void StudentChromeState::setForm(Form form)
{
    if (m_form == form)
        return;
    m_form = form;
    emit formChanged();
    emit sheetChanged();
}

StudentChromeState::Connection StudentChromeState::connectionOf(const Fetch *probe)
{
    if (probe->status() != Fetch::Finished)
        return Checking; // a probe never fails; not yet started counts as running
    return probe->value().toBool() ? Online : Offline;
}

QString StudentChromeState::iconName() const
{
    switch (iconConnection()) {
    case Checking:
        return QStringLiteral("wifi_find");
    case Online:
        return QStringLiteral("wifi");
    case Offline:
        break;
    }
    return QStringLiteral("wifi_off");
}

QString StudentChromeState::statusTitleOf(Form form, Connection connection)
{
    if (form == Plain || connection == Checking)
        return {};
    if (connection == Offline)
        return tr("Offline");
    return form == Titled ? tr("Connected!") : tr("Connected");
}

QString StudentChromeState::statusMessageOf(Form form, Connection connection)
{
    // Rows follow Form (Plain, Large, Titled), columns Connection (Checking, Online, Offline).
    static const char *const messages[3][3] = {
        { QT_TR_NOOP("Checking..."), QT_TR_NOOP("Awesome! You're connected. All system go!. "),
            QT_TR_NOOP(
                "Oops! Looks like you're offline. Check your connection, and let's get back on track.") },
        { QT_TR_NOOP("Checking connection status..."),
            QT_TR_NOOP("Awesome! You're connected. All systems go!"),
            QT_TR_NOOP("Oops! Looks like you're offline. Check your connection and try again.") },
        { QT_TR_NOOP("Checking connection status..."),
            QT_TR_NOOP("You're online and all systems are ready to go."),
            QT_TR_NOOP("Please check your connection and try again.") },
    };
    return tr(messages[form][connection]);
}

QString StudentChromeState::profileTip() const
{
    return m_form == Titled ? tr("Profile") : tr("profile");
}

QString StudentChromeState::signOutTip() const
{
    return m_form == Titled ? tr("Logout") : tr("log");
}

QString StudentChromeState::signOutIcon() const
{
    // An arrow entering a door, or leaving one on the titled screens.
    return m_form == Titled ? QStringLiteral("logout") : QStringLiteral("login");
}

void StudentChromeState::probeForIcon()
{
    probe(m_iconProbe);
}

void StudentChromeState::probeForSheet()
{
    probe(m_sheetProbe);
}

void StudentChromeState::probe(Fetch *fetch)
{
    fetch->run(isOnline(), [](bool online) { return QVariant(online); });
}

void StudentChromeState::signOut()
{
    detach(logout(), QStringLiteral("Sign-out"));
}

QCoro::Task<bool> StudentChromeState::logout()
{
    QPointer<StudentChromeState> self(this);
    try {
        // Posted while the credentials are still there, so it names the student.
        Analytics analytics(signOutEventDeadline);
        co_await analytics.logEvent(QStringLiteral("logout"));
    } catch (const RestError &error) {
        // The student asked to leave: on a shared computer, staying signed in because the
        // server could not be told would leave the account open to the next person.
        Console::line(QStringLiteral("The logout event could not be sent: ") + error.message());
    }
    co_await RestClient::logout();
    // The whole stack goes, so that no screen below keeps playing or fetching.
    if (self)
        Navigator::instance()->replaceAll(QStringLiteral("SignIn"));
    co_return true;
}
