#pragma once
#include "Library/Fetch.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

// The app-bar controls shared by the student screens: the connectivity icon, the device
// status sheet, the profile button and sign-out. Each screen that carries them has its own
// instance; `form` picks the looks and texts of the screen's family (plain sheets with a
// colour, the large status sheet with status cards, or titled sheets).
class StudentChromeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Form form READ form WRITE setForm NOTIFY formChanged)
    Q_PROPERTY(Fetch *iconProbe READ iconProbe CONSTANT)
    Q_PROPERTY(Fetch *sheetProbe READ sheetProbe CONSTANT)
    Q_PROPERTY(Connection iconConnection READ iconConnection NOTIFY iconChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY iconChanged)
    Q_PROPERTY(Connection sheetConnection READ sheetConnection NOTIFY sheetChanged)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY sheetChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY sheetChanged)
    Q_PROPERTY(QString profileTip READ profileTip NOTIFY formChanged)
    Q_PROPERTY(QString signOutTip READ signOutTip NOTIFY formChanged)
    Q_PROPERTY(QString signOutIcon READ signOutIcon NOTIFY formChanged)
public:
    enum Form { Plain, Large, Titled };
    Q_ENUM(Form)
    enum Connection { Checking, Online, Offline };
    Q_ENUM(Connection)

    explicit StudentChromeState(QObject *parent = nullptr);

    Form form() const { return m_form; }
    void setForm(Form form);
    Fetch *iconProbe() const { return m_iconProbe; }
    Fetch *sheetProbe() const { return m_sheetProbe; }

    Connection iconConnection() const { return connectionOf(m_iconProbe); }
    // Material icon ligature of the app-bar connectivity icon.
    QString iconName() const;
    Connection sheetConnection() const { return connectionOf(m_sheetProbe); }
    // What the device status sheet says under its heading: a title (empty where the form
    // has none) and a message.
    QString statusTitle() const { return statusTitleOf(m_form, sheetConnection()); }
    QString statusMessage() const { return statusMessageOf(m_form, sheetConnection()); }
    static QString statusTitleOf(Form form, Connection connection);
    static QString statusMessageOf(Form form, Connection connection);

    QString profileTip() const;
    QString signOutTip() const;
    QString signOutIcon() const;

    // A fresh connectivity probe for the app-bar icon (the screen was shown again).
    Q_INVOKABLE void probeForIcon();
    // A fresh probe for the device status sheet, once per opening.
    Q_INVOKABLE void probeForSheet();
    // Confirmed sign-out, started from QML.
    Q_INVOKABLE void signOut();

    // Posts the "logout" event (waiting at most signOutEventDeadline), removes the stored
    // credentials whatever became of the event and shows a new sign-in screen in place of the
    // whole stack. Completes with whether the credentials were removed.
    QCoro::Task<bool> logout();
    static constexpr std::chrono::milliseconds signOutEventDeadline { 3000 };

signals:
    void formChanged();
    void iconChanged();
    void sheetChanged();

private:
    static Connection connectionOf(const Fetch *probe);
    void probe(Fetch *fetch);

    Form m_form = Plain;
    Fetch *m_iconProbe;
    Fetch *m_sheetProbe;
};
