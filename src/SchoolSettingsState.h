#pragma once
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The school's settings as the user names them: the school's address (checked with one
// guest request before it is kept), and the optional photo upload address, connectivity
// check address and tutor key. Saving writes settings.ini and shows sign-in. The form opens
// by itself when no school address is set, and from the sign-in screen's settings button.
class SchoolSettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString schoolAddress READ schoolAddress WRITE setSchoolAddress NOTIFY schoolAddressChanged)
    Q_PROPERTY(QString photoUploadAddress READ photoUploadAddress WRITE setPhotoUploadAddress NOTIFY
            photoUploadAddressChanged)
    Q_PROPERTY(QString connectivityCheckAddress READ connectivityCheckAddress WRITE
            setConnectivityCheckAddress NOTIFY connectivityCheckAddressChanged)
    // A new key; empty keeps the saved one, which is never handed back to the screen.
    Q_PROPERTY(QString tutorKey READ tutorKey WRITE setTutorKey NOTIFY tutorKeyChanged)
    Q_PROPERTY(bool hasSavedTutorKey READ hasSavedTutorKey CONSTANT)
    // Whether a school address was set when the form opened (the form then has a way back).
    Q_PROPERTY(bool hadSchoolAddress READ hadSchoolAddress CONSTANT)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
public:
    explicit SchoolSettingsState(QObject *parent = nullptr);

    static QString notAnAddressText() { return tr("Enter the address of your school."); }
    static QString noSchoolText() { return tr("No school answers at this address."); }
    static QString badPhotoUploadText() { return tr("The photo upload address is not a web address."); }
    static QString badConnectivityCheckText()
    {
        return tr("The connectivity check address is not a web address.");
    }
    static QString notSavedText(const QString &reason)
    {
        return tr("The settings could not be saved: %1").arg(reason);
    }

    // How long the school may take to answer the check.
    static constexpr std::chrono::milliseconds checkDeadline { 15000 };

    // Whether the app has a school to talk to; without one it opens on this form.
    static bool schoolAddressMissing();

    QString schoolAddress() const { return m_schoolAddress; }
    void setSchoolAddress(const QString &address);
    QString photoUploadAddress() const { return m_photoUploadAddress; }
    void setPhotoUploadAddress(const QString &address);
    QString connectivityCheckAddress() const { return m_connectivityCheckAddress; }
    void setConnectivityCheckAddress(const QString &address);
    QString tutorKey() const { return m_tutorKey; }
    void setTutorKey(const QString &key);
    bool hasSavedTutorKey() const { return m_hasSavedTutorKey; }
    bool hadSchoolAddress() const { return m_hadSchoolAddress; }
    bool checking() const { return m_checking; }
    QString errorText() const { return m_errorText; }

    // The action of "CONTINUE" and of Enter in the form; does nothing while a check runs.
    Q_INVOKABLE void save();
    // The coroutine behind it, for callers that wait for it.
    QCoro::Task<void> submit();

signals:
    void schoolAddressChanged();
    void photoUploadAddressChanged();
    void connectivityCheckAddressChanged();
    void tutorKeyChanged();
    void checkingChanged();
    void errorTextChanged();

private:
    void setChecking(bool checking);
    void setErrorText(const QString &text);
    // The keys and values to write, or an empty map after setting the error text.
    QMap<QString, QString> checkedValues(const QString &apiBase);

    QString m_schoolAddress;
    QString m_photoUploadAddress;
    QString m_connectivityCheckAddress;
    QString m_tutorKey;
    bool m_hasSavedTutorKey = false;
    bool m_hadSchoolAddress = false;
    bool m_checking = false;
    QString m_errorText;
};
