#include "store/AlarmMinutes.h"

#include "store/MissedAlarms.h"

namespace kelvaro {

namespace {

// Far more than a day's board holds; past it the texts of days gone are let go.
constexpr qsizetype KeepAtMost = 1024;

} // namespace

QTime AlarmMinutes::operator()(const QString& text)
{
    if (const auto known = m_known.constFind(text); known != m_known.cend())
        return *known;
    if (m_known.size() >= KeepAtMost)
        m_known.clear();
    const QTime minute = alarmMinute(text);
    m_known.insert(text, minute);
    return minute;
}

} // namespace kelvaro
