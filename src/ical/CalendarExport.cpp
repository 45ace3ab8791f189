/*
 * Turns message records into iCalendar text through libical. Both entry points take an empty
 * calendar from newCalendar, add the events that eventOf builds and write the tree out with
 * componentText. exportCalendar walks the table, rolls dates forward and keeps UIDs distinct,
 * while eventCalendar writes a single record. Values that go beyond the standard event properties,
 * such as the advance days, are written as extension properties, which the importer reads back.
 */
#include "ical/CalendarExport.h"

#include "ical/CalendarRules.h"
#include "ical/Libical.h"
#include "store/DateLocale.h"
#include "store/Recurrence.h"

#include <QSet>
#include <QTime>
#include <libical/ical.h>

namespace kelvaro {

using namespace ical;

namespace {

// The null date already carries the mark of a date without a time, so the property is written as a
// plain DATE and the event lasts all day.
struct icaltimetype dateValue(QDate date)
{
    struct icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

void addOwnProperty(icalcomponent* event, const char* name, const QString& value)
{
    // libical copies the string, so the temporary bytes need to last only for this call.
    icalproperty* property = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(event, property);
}

// iCalendar text holds line breaks as single line feeds; the message file as CR LF.
QByteArray textValue(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
}

// The alarm rings on the message's day at its time: a trigger that long after the day's start.
void addAlarm(icalcomponent* event, const QString& title, QTime time)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(textValue(title).constData()));
    struct icaltriggertype trigger;
    // A null time makes the trigger relative, so the duration counts from the event's start at
    // midnight: an alarm at 7:30 gives 27000 seconds, written as PT7H30M.
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(time.msecsSinceStartOfDay() / 1000);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(event, alarm);
}

// The event is returned without a parent; the caller adds it to a calendar, which then owns it.
icalcomponent* eventOf(const MessageTable::Row& record, QDate date, const QString& uid,
                       const struct icaltimetype& stamp)
{
    // Field numbers count from 1, the cells of a row from 0.
    const auto cell = [&record](int field) -> const Value& { return record[field - 1]; };
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(date)));
    // DTEND is exclusive: an event on 5 March ends on 6 March.
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(date.addDays(1))));
    const QString title = cell(Field::Title).string();
    icalcomponent_add_property(event, icalproperty_new_summary(textValue(title).constData()));
    if (const QString body = cell(Field::Body).string(); !body.isEmpty())
        icalcomponent_add_property(event,
                                   icalproperty_new_description(textValue(body).constData()));

    const QString keyword = cell(Field::Repeat).string();
    if (const QString rule = ruleForKeyword(keyword, date); !rule.isEmpty()) {
        icalcomponent_add_property(event, icalproperty_new_rrule(icalrecurrencetype_from_string(
                                              rule.toUtf8().constData())));
    }
    // Written even when it is 0, as the importer gives an event without this property its default
    // number of days.
    addOwnProperty(event, AdvanceDaysProperty,
                   QString::number(cell(Field::AdvanceDays).leadingNumber()));
    const Value& birthYear = cell(Field::BirthYear);
    if (!birthYear.isBlank() && birthYear.isNumeric())
        addOwnProperty(event, BirthYearProperty, QString::number(birthYear.leadingNumber()));

    const QTime alarm = QTime::fromString(cell(Field::AlarmTime).string(), QStringLiteral("H:mm"));
    // An empty or unreadable time is invalid; the sound is then left out too, as it means nothing
    // without an alarm.
    if (alarm.isValid()) {
        addAlarm(event, title, alarm);
        if (const QString sound = cell(Field::AlarmSound).string(); !sound.isEmpty())
            addOwnProperty(event, AlarmSoundProperty, sound);
    }
    return event;
}

Component newCalendar()
{
    prepareLibical();
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Kelvaro//Kelvaro 1.0//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    return calendar;
}

struct icaltimetype stampOf(const QDateTime& now)
{
    // The 0 asks for a time of day as well as a date, and the UTC zone gives the form DTSTAMP
    // requires.
    return icaltime_from_timet_with_zone(static_cast<time_t>(now.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

} // namespace

CalendarExport exportCalendar(const SharedState& s, const DateLocale& locale, const QDateTime& now)
{
    Component calendar = newCalendar();
    const struct icaltimetype stamp = stampOf(now);
    // The day in now's own time zone; near midnight it can differ from the UTC day in the stamp.
    const QDate today = now.date();
    CalendarExport result;
    QSet<QString> uids;
    // Records count from 1; the second bound keeps a MessageCount larger than the table from
    // reading past its last row.
    for (int i = 1; i <= s.MessageCount && i <= MessageTable::rows; ++i) {
        const MessageTable::Row& record = s.Messages.row(i);
        const QDate stored = record[Field::Date - 1].toDate(locale);
        if (!stored.isValid()) {
            ++result.undated;
            continue;
        }
        // The rolled date goes into both the UID and the event, while the record keeps its stored
        // date.
        const QDate date = rollForward(stored, record[Field::Repeat - 1].string(), today);
        // Two messages alike in everything the UID is made of get numbered in table order.
        const QString base = messageUid(record, date);
        QString uid = base;
        // Each try starts again from base, so numbers do not pile up: the third x@y becomes x-3@y,
        // not x-2-3@y.
        for (int n = 2; uids.contains(uid); ++n)
            uid = QString(base).insert(base.indexOf(u'@'), QStringLiteral("-%1").arg(n));
        uids.insert(uid);
        icalcomponent_add_component(calendar.get(), eventOf(record, date, uid, stamp));
        ++result.events;
    }
    result.text = componentText(calendar.get());
    return result;
}

// Date and UID are used as given, neither rolled forward nor checked for duplicates.
QByteArray eventCalendar(const MessageTable::Row& record, QDate date, const QString& uid,
                         const QDateTime& now)
{
    Component calendar = newCalendar();
    icalcomponent_add_component(calendar.get(), eventOf(record, date, uid, stampOf(now)));
    return componentText(calendar.get());
}

} // namespace kelvaro
