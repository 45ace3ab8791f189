#pragma once

#include "platform/DesktopNotifications.h"

#include <QList>

namespace kelvaro::test {

// Shows nothing: records the notices sent and withdrawn, numbered from 1, for windows under test
// that must not reach the desktop of whoever runs the tests.
class FakeDesktopNotifications final : public DesktopNotifications {
public:
    struct Sent {
        QString summary;
        QString body;
        Buttons buttons;
    };

    uint notify(const QString& summary, const QString& body, Buttons buttons) override
    {
        sent << Sent{summary, body, buttons};
        return uint(sent.size());
    }
    void withdraw(uint id) override { withdrawn << id; }

    QList<Sent> sent;
    QList<uint> withdrawn;
};

} // namespace kelvaro::test
