#pragma once

#include "store/MissedAlarms.h"

#include <QTest>

namespace kelvaro {

// A missed alarm as a failing comparison prints it: "2026-03-14 09:30 Choir".
inline char* toString(const MissedAlarm& alarm)
{
    return QTest::toString(alarm.date.toString(Qt::ISODate) + u' ' +
                           alarm.time.toString(QStringLiteral("hh:mm")) + u' ' + alarm.title);
}

} // namespace kelvaro
