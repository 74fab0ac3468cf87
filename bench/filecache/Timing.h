#pragma once
#include <QElapsedTimer>
#include <QList>

#include <algorithm>

// Timing helpers shared by the benchmarks of downloads to disk.
namespace Timing {

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<typename Action> double millisecondsOf(Action &&action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace Timing
