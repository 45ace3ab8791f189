#pragma once

#include "store/Clock.h"

namespace kelvaro::test {

// A clock a test sets and moves by hand. Time passing (the advance calls) moves the time of day
// and the monotonic reading alike; setting the time of day (set, setDate), as a user or a time
// sync does, moves only the time of day.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 15), QTime(10, 0)))
        : m_now(std::move(start))
    {
    }
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    void set(const QDateTime& now) { m_now = now; }
    void setDate(QDate date) { m_now.setDate(date); }
    void advanceMSecs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }
    void advanceSeconds(qint64 seconds) { advanceMSecs(seconds * 1000); }
    void advanceDays(qint64 days)
    {
        m_now = m_now.addDays(days);
        m_monotonicMs += days * 24 * 60 * 60 * 1000;
    }

private:
    QDateTime m_now;
    // Any start will do: only differences between readings mean anything.
    qint64 m_monotonicMs = 1'000'000;
};

} // namespace kelvaro::test
