#include "ical/CalendarImport.h"

#include "ical/CalendarRules.h"
#include "ical/Libical.h"

#include <QDateTime>
#include <QSet>
#include <QTime>
#include <libical/ical.h>
#include <optional>

namespace kelvaro {

using namespace ical;

namespace {

// Enough for every rule a real calendar writes: the search starts the day before today, so even
// an hourly rule finds today's first occurrence long before this bound.
constexpr int MaxOccurrencesSearched = 2000;
// The largest advance warning a message file can hold (a 16-bit number).
constexpr int MaxAdvanceDays = 32767;

std::vector<icalcomponent*> children(icalcomponent* parent, icalcomponent_kind kind)
{
    std::vector<icalcomponent*> found;
    for (icalcomponent* c = icalcomponent_get_first_component(parent, kind); c;
         c = icalcomponent_get_next_component(parent, kind))
        found.push_back(c);
    return found;
}

std::vector<icalproperty*> properties(icalcomponent* component, icalproperty_kind kind)
{
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        found.push_back(p);
    return found;
}

bool isFloating(const struct icaltimetype& t)
{
    return t.is_date || (!icaltime_get_timezone(t) && !icaltime_is_utc(t));
}

// A time of the calendar on this computer's clock: all-day dates and floating times as written,
// times in UTC or in a zone converted to local time.
QDateTime localDateTime(const struct icaltimetype& t)
{
    if (icaltime_is_null_time(t))
        return {};
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return {};
    if (isFloating(t))
        return QDateTime(date, t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second));
    const time_t seconds = icaltime_as_timet_with_zone(t, icaltime_get_timezone(t));
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
}

QDate localDate(const struct icaltimetype& t)
{
    return localDateTime(t).date();
}

QString ownProperty(icalcomponent* event, const char* name)
{
    for (icalproperty* p : properties(event, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return text(icalproperty_get_x(p)).trimmed();
    }
    return {};
}

// The digits at the start of text as a number, when there are some and it is at most max.
std::optional<int> leadingNumber(const QString& text, int max)
{
    qsizetype digits = 0;
    while (digits < text.size() && digits < 5 && text.at(digits).isDigit())
        ++digits;
    if (digits == 0)
        return std::nullopt;
    const int n = text.left(digits).toInt();
    return n <= max ? std::optional<int>(n) : std::nullopt;
}

// A birthday or anniversary calendar marks its events so, in the categories or the title.
bool marksBirthday(icalcomponent* event, const QString& title)
{
    QString marks = title;
    for (icalproperty* p : properties(event, ICAL_CATEGORIES_PROPERTY))
        marks += u' ' + text(icalproperty_get_categories(p));
    return marks.contains(QStringLiteral("birthday"), Qt::CaseInsensitive) ||
           marks.contains(QStringLiteral("anniversary"), Qt::CaseInsensitive);
}

// The end of the event as the calendar gives it, for alarms set relative to the end.
QDateTime localEnd(icalcomponent* event, const QDateTime& start)
{
    const struct icaltimetype end = icalcomponent_get_dtend(event);
    if (!icaltime_is_null_time(end))
        return localDateTime(end);
    return start;
}

// The time of the first alarm that rings on the event's own day, as hh:mm.
QString alarmOnTheDay(icalcomponent* event, const QDateTime& start)
{
    for (icalcomponent* alarm : children(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!property)
            continue;
        const struct icaltriggertype trigger = icalproperty_get_trigger(property);
        QDateTime when;
        if (!icaltime_is_null_time(trigger.time)) {
            when = localDateTime(trigger.time);
        } else {
            icalparameter* related =
                icalproperty_get_first_parameter(property, ICAL_RELATED_PARAMETER);
            const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
            when = (fromEnd ? localEnd(event, start) : start)
                       .addSecs(icaldurationtype_as_int(trigger.duration));
        }
        if (when.isValid() && when.date() == start.date())
            return when.toString(QStringLiteral("HH:mm"));
    }
    return {};
}

// The value of a date property, with its zone resolved in the calendar.
struct icaltimetype dateOf(icalproperty* property, icalcomponent* event)
{
    return icalproperty_get_datetime_with_component(property, event);
}

// The first occurrence on or after today of an event repeating by a rule Kelvaro has no keyword
// for: the start itself, its extra dates and its rules, less its excluded dates.
std::optional<QDate> nextOccurrence(icalcomponent* event, const struct icaltimetype& start,
                                    QDate today)
{
    QSet<qint64> excluded;
    for (icalproperty* p : properties(event, ICAL_EXDATE_PROPERTY))
        excluded.insert(localDate(dateOf(p, event)).toJulianDay());
    std::optional<QDate> best;
    const auto consider = [&](QDate date) {
        if (date.isValid() && date >= today && !excluded.contains(date.toJulianDay()) &&
            (!best || date < *best))
            best = date;
    };
    consider(localDate(start));
    for (icalproperty* p : properties(event, ICAL_RDATE_PROPERTY)) {
        const struct icaldatetimeperiodtype extra = icalproperty_get_rdate(p);
        struct icaltimetype t = icaltime_is_null_time(extra.time) ? extra.period.start : extra.time;
        if (!isFloating(start) && icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            t = icaltime_set_timezone(&t, icaltime_get_timezone(start));
        consider(localDate(t));
    }
    for (icalproperty* p : properties(event, ICAL_RRULE_PROPERTY)) {
        const struct icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE)
            continue;
        icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
        if (!it)
            continue;
        // Start the search just before today rather than walk every occurrence since the start;
        // a rule that counts its occurrences has to be walked from the beginning.
        struct icaltimetype from = start;
        const QDate dayBefore = today.addDays(-1);
        from.year = dayBefore.year();
        from.month = dayBefore.month();
        from.day = dayBefore.day();
        bool searching = true;
        if (rule.count == 0 && icaltime_compare(from, start) > 0)
            searching = icalrecur_iterator_set_start(it, from) != 0;
        for (int n = 0; searching && n < MaxOccurrencesSearched; ++n) {
            const struct icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next))
                break;
            const QDate date = localDate(next);
            if (date.isValid() && date >= today && !excluded.contains(date.toJulianDay())) {
                consider(date);
                break;
            }
        }
        icalrecur_iterator_free(it);
    }
    return best;
}

// The keyword of the event's repetition, "ONCE" for none, or an empty text when it repeats in a
// way no keyword says: several rules, extra or excluded dates, or a rule of other parts.
QString keywordOf(icalcomponent* event, QDate start)
{
    const std::vector<icalproperty*> rules = properties(event, ICAL_RRULE_PROPERTY);
    const bool extraDates = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) ||
                            icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
    if (rules.empty())
        return extraDates ? QString() : QStringLiteral("ONCE");
    if (rules.size() > 1 || extraDates)
        return {};
    struct icalrecurrencetype rule = icalproperty_get_rrule(rules.front());
    if (rule.freq == ICAL_NO_RECURRENCE)
        return {};
    char* written = icalrecurrencetype_as_string_r(&rule);
    const QString spelled = text(written);
    icalmemory_free_buffer(written);
    return keywordForRule(spelled, start);
}

QString bodyText(const char* description)
{
    // The message file keeps line breaks as CR LF.
    return text(description)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

QString titleText(const char* summary)
{
    return text(summary).simplified();
}

enum class EventOutcome { Imported, Undated, Ended };

EventOutcome readEvent(icalcomponent* event, const ImportDefaults& defaults,
                       CalendarReading& reading)
{
    const struct icaltimetype dtstart = icalcomponent_get_dtstart(event);
    const QDateTime start = localDateTime(dtstart);
    if (!start.isValid())
        return EventOutcome::Undated;

    ImportedMessage message;
    message.uid = text(icalcomponent_get_uid(event));
    MessageTable::Row& r = message.record;
    r.fill(QString());
    QDate date = start.date();
    QString keyword = keywordOf(event, date);
    if (keyword.isEmpty()) {
        const std::optional<QDate> next = nextOccurrence(event, dtstart, defaults.today);
        if (!next)
            return EventOutcome::Ended;
        date = *next;
        keyword = QStringLiteral("ONCE");
        message.nextDateOnly = true;
    }
    const QString title = titleText(icalcomponent_get_summary(event));
    r[Field::Date - 1] = date;
    r[Field::Title - 1] = title.isEmpty() ? QStringLiteral("(No title)") : title;
    r[Field::Body - 1] = bodyText(icalcomponent_get_description(event));
    r[Field::Repeat - 1] = keyword;

    // Our own properties give back what the message held; other calendars' yearly birthdays
    // and anniversaries start on the day it all began.
    if (const auto year = leadingNumber(ownProperty(event, BirthYearProperty), 9999))
        r[Field::BirthYear - 1] = QString::number(*year);
    else if (keyword == u"YEARLY" && marksBirthday(event, title) && start.date().year() >= 1880 &&
             start.date().year() <= defaults.today.year())
        // Before 1880 the year stands for "unknown", as some address books write it.
        r[Field::BirthYear - 1] = QString::number(start.date().year());
    const std::optional<int> advance =
        leadingNumber(ownProperty(event, AdvanceDaysProperty), MaxAdvanceDays);
    r[Field::AdvanceDays - 1] = QString::number(advance.value_or(defaults.advanceDays));

    if (const QString alarm = alarmOnTheDay(event, start); !alarm.isEmpty()) {
        r[Field::AlarmTime - 1] = alarm;
        const QString sound = ownProperty(event, AlarmSoundProperty);
        r[Field::AlarmSound - 1] = sound.isEmpty() ? defaults.alarmSound : sound;
    }
    reading.messages.push_back(std::move(message));
    return EventOutcome::Imported;
}

std::vector<icalcomponent*> calendarsIn(icalcomponent* root)
{
    if (!root)
        return {};
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        return {root};
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
        return children(root, ICAL_VCALENDAR_COMPONENT);
    return {};
}

} // namespace

CalendarReading readCalendar(const QByteArray& bytes, const ImportDefaults& defaults)
{
    prepareLibical();
    CalendarReading reading;
    // The parser reads up to the first NUL byte; QByteArray always ends in one.
    const Component root(icalparser_parse_string(bytes.constData()));
    const std::vector<icalcomponent*> calendars = calendarsIn(root.get());
    if (calendars.empty()) {
        reading.problem = CalendarReading::Problem::NotCalendar;
        return reading;
    }
    int events = 0;
    for (icalcomponent* calendar : calendars) {
        reading.toDos += static_cast<int>(children(calendar, ICAL_VTODO_COMPONENT).size());
        reading.journals += static_cast<int>(children(calendar, ICAL_VJOURNAL_COMPONENT).size());
        for (icalcomponent* event : children(calendar, ICAL_VEVENT_COMPONENT)) {
            ++events;
            // A changed single occurrence of a repeating event: the event itself says when it
            // repeats.
            if (!icaltime_is_null_time(icalcomponent_get_recurrenceid(event))) {
                ++reading.occurrencesChanged;
                continue;
            }
            switch (readEvent(event, defaults, reading)) {
            case EventOutcome::Imported:
                break;
            case EventOutcome::Undated:
                ++reading.undated;
                break;
            case EventOutcome::Ended:
                ++reading.ended;
                break;
            }
        }
    }
    if (events == 0)
        reading.problem = CalendarReading::Problem::NoEvents;
    return reading;
}

} // namespace kelvaro
