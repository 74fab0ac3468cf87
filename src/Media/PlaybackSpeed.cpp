/*
 * Keeps one speed per key in the INI settings file. The speed is read once at construction and
 * written on each accepted change. The list of offered steps is the only check: indexOf() compares
 * loosely against it and is used by remembered(), setRate() and step() alike.
 */
#include "PlaybackSpeed.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const QString group = QStringLiteral("playback");

// The index of `rate` among the steps, -1 when it is none of them.
qsizetype indexOf(qreal rate)
{
    const QList<qreal> steps = PlaybackSpeed::steps();
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (qFuzzyCompare(steps.at(i), rate))
            return i;
    return -1;
}

QString settingName(const QString &key)
{
    return group + QLatin1Char('/') + key;
}

} // namespace

const QString PlaybackSpeed::tutorialsKey = QStringLiteral("tutorialSpeed");
const QString PlaybackSpeed::podcastsKey = QStringLiteral("podcastSpeed");

PlaybackSpeed::PlaybackSpeed(const QString &key, QObject *parent)
    : QObject(parent), m_key(key), m_rate(remembered(key))
{
}

QList<qreal> PlaybackSpeed::steps()
{
    return { 0.75, 1.0, 1.25, 1.5, 2.0 };
}

qreal PlaybackSpeed::remembered(const QString &key)
{
    const QSettings file(AppSettings::filePath(), QSettings::IniFormat);
    const QVariant value = file.value(settingName(key));
    if (!value.isValid())
        return 1.0;
    bool ok = false;
    // The value is read as text, cut to 16 characters, and parsed: "1.5" gives 1.5, while "fast"
    // fails and falls through to 1.
    const qreal rate = value.toString().left(16).toDouble(&ok);
    if (ok && indexOf(rate) >= 0)
        return rate;
    Console::line(QStringLiteral("Setting %1 is not one of 0.75, 1, 1.25, 1.5, 2: %2")
                      .arg(settingName(key), value.toString().left(40)));
    return 1.0;
}

void PlaybackSpeed::setRate(qreal rate)
{
    // Setting the current rate again writes nothing and emits nothing.
    if (indexOf(rate) < 0 || qFuzzyCompare(rate, m_rate))
        return;
    m_rate = rate;
    QSettings file(AppSettings::filePath(), QSettings::IniFormat);
    file.setValue(settingName(m_key), rate);
    emit rateChanged();
}

void PlaybackSpeed::faster()
{
    step(1);
}

void PlaybackSpeed::slower()
{
    step(-1);
}

void PlaybackSpeed::step(int by)
{
    const QList<qreal> all = steps();
    // Worked example: at 1.25 (index 2), faster goes to index 3, which is 1.5. At 2.0 (index 4),
    // index 5 is out of range and nothing changes.
    const qsizetype next = indexOf(m_rate) + by;
    if (next >= 0 && next < all.size())
        setRate(all.at(next));
}

QString PlaybackSpeed::labelOf(qreal rate)
{
    // QString::number drops trailing zeros, so 1.0 reads "1×" and 0.75 reads "0.75×".
    return QCoreApplication::translate("PlaybackSpeed", "%1×").arg(QString::number(rate));
}

QString PlaybackSpeed::accessibleName() const
{
    return tr("Playback speed %1").arg(label());
}
