#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The staggered entry of list item `index`: as `progress` runs from 0 to 1 over 700 ms,
// the item fades in over [0.2 i, 0.2 i + 0.4] and slides from 10 px right over
// [0.2 i, 0.2 i + 0.5], both eased out (quintic). Parts reaching past the run are cut
// at its end; when the run completes every item stands fully visible in place.
class ListViewItemAnimationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(qreal offset READ offset NOTIFY changed)
    Q_PROPERTY(int duration MEMBER durationMs CONSTANT)
    Q_PROPERTY(int startDelay MEMBER startDelayMs CONSTANT)
public:
    using QObject::QObject;

    static constexpr int durationMs = 700;
    static constexpr int startDelayMs = 50;

    int index() const { return m_index; }
    void setIndex(int index);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

    qreal opacity() const { return opacityAt(m_index, m_progress); }
    qreal offset() const { return offsetAt(m_index, m_progress); }

    static qreal opacityAt(int index, qreal progress);
    // Horizontal offset in logical pixels.
    static qreal offsetAt(int index, qreal progress);

signals:
    void changed();

private:
    int m_index = 0;
    qreal m_progress = 0;
};
