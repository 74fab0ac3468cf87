/*
 * Backs the school settings form: QML edits the fields through the setters, and save() runs
 * submit() without waiting for it. submit() makes the school address an API base, checks the
 * optional addresses, awaits a guest check of the school and only then writes all values and shows
 * sign-in; the checking flag blocks a second run meanwhile.
 */
#include "SchoolSettingsState.h"

#include "SchoolAddress.h"

#include "Library/AppSettings.h"
#include "Library/Detach.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Service/AccountApi.h"

#include <QPointer>

SchoolSettingsState::SchoolSettingsState(QObject *parent) : QObject(parent)
{
    const AppSettings &settings = AppSettings::instance();
    m_schoolAddress = settings.baseUrl;
    m_photoUploadAddress = settings.imageUploadUrl;
    m_connectivityCheckAddress = settings.connectivityProbeUrl;
    // Only whether a key exists is read; the key itself stays out of m_tutorKey, so the form
    // starts with an empty key field.
    m_hasSavedTutorKey = !settings.chatApiKey.isEmpty();
    m_hadSchoolAddress = !schoolAddressMissing();
}

bool SchoolSettingsState::schoolAddressMissing()
{
    return AppSettings::instance().baseUrl.trimmed().isEmpty();
}

void SchoolSettingsState::setSchoolAddress(const QString &address)
{
    // Each setter emits its signal only on a real change, so writing back the same text from QML
    // emits nothing.
    if (m_schoolAddress == address)
        return;
    m_schoolAddress = address;
    emit schoolAddressChanged();
}

void SchoolSettingsState::setPhotoUploadAddress(const QString &address)
{
    if (m_photoUploadAddress == address)
        return;
    m_photoUploadAddress = address;
    emit photoUploadAddressChanged();
}

void SchoolSettingsState::setConnectivityCheckAddress(const QString &address)
{
    if (m_connectivityCheckAddress == address)
        return;
    m_connectivityCheckAddress = address;
    emit connectivityCheckAddressChanged();
}

void SchoolSettingsState::setTutorKey(const QString &key)
{
    if (m_tutorKey == key)
        return;
    m_tutorKey = key;
    emit tutorKeyChanged();
}

void SchoolSettingsState::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

void SchoolSettingsState::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

void SchoolSettingsState::save()
{
    if (m_checking)
        return;
    detach(submit(), QStringLiteral("School settings"));
}

QMap<QString, QString> SchoolSettingsState::checkedValues(const QString &apiBase)
{
    bool photoValid = true;
    bool checkValid = true;
    const QString photo = SchoolAddress::optionalAddress(m_photoUploadAddress, photoValid);
    const QString check = SchoolAddress::optionalAddress(m_connectivityCheckAddress, checkValid);
    // Both addresses are read before either is reported; a bad photo upload address is the one
    // shown when both are bad.
    if (!photoValid) {
        setErrorText(badPhotoUploadText());
        return {};
    }
    if (!checkValid) {
        setErrorText(badConnectivityCheckText());
        return {};
    }
    // An optional field left empty is written as an empty value, so clearing it in the form clears
    // the saved address too.
    QMap<QString, QString> values { { QStringLiteral("baseUrl"), apiBase },
        { QStringLiteral("imageUploadUrl"), photo }, { QStringLiteral("connectivityProbeUrl"), check } };
    // An empty field keeps the saved key: the form never shows it, so it cannot hand it back.
    if (!m_tutorKey.trimmed().isEmpty())
        values.insert(QStringLiteral("chatApiKey"), m_tutorKey.trimmed());
    return values;
}

QCoro::Task<void> SchoolSettingsState::submit()
{
    if (m_checking)
        co_return;
    const QString apiBase = SchoolAddress::apiBase(m_schoolAddress);
    if (apiBase.isEmpty()) {
        setErrorText(notAnAddressText());
        co_return;
    }
    const QMap<QString, QString> values = checkedValues(apiBase);
    if (values.isEmpty())
        co_return;

    // The form may be destroyed while the check is awaited; self turns null then, and nothing
    // below touches the object or writes settings.
    QPointer<SchoolSettingsState> self(this);
    setErrorText(QString());
    setChecking(true);
    // Held in an optional because ApiResult has no public default constructor.
    std::optional<ApiResult<bool>> answer;
    {
        // Hidden again before the form shows what it found.
        LoaderOverlayScope overlay;
        try {
            answer = co_await AccountApi::checkSchool(apiBase, checkDeadline);
        } catch (const std::exception &) {
            answer = ApiResult<bool>::failure(QStringLiteral("the check failed"));
        }
    }
    if (!self)
        co_return;
    self->setChecking(false);
    // The failure's own description is dropped; the form shows one text for every way the check
    // can fail.
    if (!answer->ok()) {
        self->setErrorText(noSchoolText());
        co_return;
    }
    QString error;
    if (!AppSettings::write(values, error)) {
        self->setErrorText(notSavedText(error));
        co_return;
    }
    Navigator::instance()->replaceAll(QStringLiteral("SignIn"));
}
