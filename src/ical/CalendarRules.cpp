/*
 * Translates between repeat keywords and iCalendar recurrence rules, and derives UIDs for
 * messages. Going out, a keyword and a start date select a fixed rule text. Coming in, a rule is
 * parsed and rewritten by libical, then compared with candidates spelled the same way. Some of
 * those candidates come from ruleForKeyword, so a change there also changes what keywordForRule
 * recognises.
 */
#include "ical/CalendarRules.h"

#include "ical/Libical.h"

#include <QCryptographicHash>
#include <libical/ical.h>

namespace kelvaro::ical {

namespace {

// The rule as libical writes it, or an empty text when it reads no rule in it.
QString spelledByLibical(const QString& rule)
{
    prepareLibical();
    struct icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.toUtf8().constData());
    if (parsed.freq == ICAL_NO_RECURRENCE)
        return {};
    // The _r variant hands its buffer to the caller, so the text is copied into spelled before the
    // buffer is freed.
    char* written = icalrecurrencetype_as_string_r(&parsed);
    QString spelled = text(written);
    icalmemory_free_buffer(written);
    return spelled;
}

} // namespace

QString ruleForKeyword(const QString& keyword, QDate start)
{
    if (keyword == u"DAYLY")
        return QStringLiteral("FREQ=DAILY");
    if (keyword == u"WEEKLY")
        return QStringLiteral("FREQ=WEEKLY");
    if (keyword == u"MONTHLY") {
        switch (start.day()) {
        case 29:
            // BYSETPOS=-1 takes the last listed day that the month has: the 28th in February 2023,
            // the 29th in April.
            return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1");
        case 30:
            return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1");
        case 31:
            return QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1");
        default:
            return QStringLiteral("FREQ=MONTHLY");
        }
    }
    if (keyword == u"YEARLY") {
        if (start.month() == 2 && start.day() == 29)
            return QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
        return QStringLiteral("FREQ=YEARLY");
    }
    return {};
}

namespace {

QString rollInvariantDate(const QString& keyword, QDate date)
{
    if (keyword == u"DAYLY")
        return {};
    if (keyword == u"WEEKLY")
        return QString::number(date.dayOfWeek());
    // A message of 31 January rolls to 28 February and stays on the 28th from then on, so hashing
    // 31 would change the UID after one roll.
    if (keyword == u"MONTHLY")
        return QString::number(std::min(date.day(), 28));
    if (keyword == u"YEARLY") {
        const int day = date.month() == 2 && date.day() == 29 ? 28 : date.day();
        return QStringLiteral("%1-%2").arg(date.month()).arg(day);
    }
    return date.toString(Qt::ISODate);
}

} // namespace

QString keywordForRule(const QString& rule, QDate start)
{
    const QString spelled = spelledByLibical(rule);
    if (spelled.isEmpty())
        return {};
    static const std::pair<const char*, const char*> plainRules[] = {
        {"DAYLY", "FREQ=DAILY"},
        {"WEEKLY", "FREQ=WEEKLY"},
        {"MONTHLY", "FREQ=MONTHLY"},
        {"YEARLY", "FREQ=YEARLY"},
    };
    // The plain rule of each keyword, and the rule our own export writes for a month end.
    for (const auto& [keyword, plain] : plainRules) {
        QString k = QString::fromLatin1(keyword);
        // With start on the 31st, FREQ=MONTHLY;BYMONTHDAY=-1 matches MONTHLY; with start on the
        // 30th it matches nothing and the result is empty.
        if (spelledByLibical(QString::fromLatin1(plain)) == spelled ||
            spelledByLibical(ruleForKeyword(k, start)) == spelled)
            return k;
    }
    return {};
}

QString messageUid(const MessageTable::Row& record, QDate date)
{
    const QString keyword = record[Field::Repeat - 1].string();
    // The 0x1f separator keeps neighbouring fields apart: title "ab" with body "c" hashes
    // differently from title "a" with body "bc".
    const QString content =
        QStringList{keyword, rollInvariantDate(keyword, date), record[Field::Title - 1].string(),
                    record[Field::Body - 1].string()}
            .join(QChar(0x1f));
    const QByteArray hash = QCryptographicHash::hash(content.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(hash.toHex()) + QStringLiteral("@kelvaro");
}

} // namespace kelvaro::ical
