#pragma once

#include <QObject>

namespace kelvaro {

// Tells when the computer wakes from sleep, as logind announces it on the system bus. A timer
// does not count the time asleep, so whatever should happen "every so often" hears of a resume
// from here rather than waiting out the rest of its interval.
class ResumeWatch final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts listening. Returns false where there is no system bus or no logind: then nothing is
    // ever announced, and the callers' own timers carry on as before.
    bool start();

signals:
    void resumed();

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    bool m_started = false;
};

} // namespace kelvaro
