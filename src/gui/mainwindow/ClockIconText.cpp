/*
 * Formats the clock icon's time and date; the blink's only memory is the text passed in.
 */
#include "gui/mainwindow/ClockIconText.h"

#include "store/DateLocale.h"

namespace kelvaro {

QString iconTimeText(QTime now, const QString& shownText, bool perSecond)
{
    const QString h = QStringLiteral("%1").arg(now.hour(), 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0'));
    // Per second at 09:05:07, "09:05" gives "09 05", which gives "09:05" again.
    const bool blink = perSecond && now.second() != 0 && shownText.contains(u':');
    return h + (blink ? u' ' : u':') + m;
}

QString iconDateText(QDate today, const DateLocale& locale)
{
    return locale.locale().toString(today, QStringLiteral("ddd, MMM d"));
}

} // namespace kelvaro
