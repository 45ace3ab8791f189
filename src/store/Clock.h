#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace kelvaro {

// The current date and time. Tests use a clock they can set and advance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Milliseconds on a clock that only moves on as time passes: setting the time of day, by
    // hand or by a time sync, leaves it alone. Durations are measured on it.
    virtual qint64 monotonicMs() const
    {
        QElapsedTimer reading;
        reading.start();
        return reading.msecsSinceReference();
    }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kelvaro
