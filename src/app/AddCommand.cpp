/*
 * Adds one message, given as words on the command line, to a message file and prints its line as
 * the board shows it. runAdd turns the words into a NewMessage and checks it against the program's
 * settings before it reads the message file, so wrong input is refused without touching that file.
 * Only then is the record made and added. The exit code is 0 when the message was added, 2 for
 * refused input or a full list, and 1 when the file could not be read or saved.
 */
#include "app/AddCommand.h"

#include "app/CommandMessageFile.h"
#include "store/Agenda.h"
#include "store/Recurrence.h"

#include <QRegularExpression>
#include <cstdio>

namespace kelvaro {

namespace {

// Input the command cannot take: said on standard error, with the exit code of wrong input.
int refuse(const QString& problem)
{
    // The problem must be a whole sentence with its full stop, since another sentence follows it.
    std::fprintf(stderr, "Kelvaro: %s Nothing was added.\n", qPrintable(problem));
    return 2;
}

// The stored keyword of a repetition as the command line names it.
std::optional<QString> repeatKeyword(const QString& word)
{
    // The right-hand words are the store's own spelling, DAYLY included, and must match it
    // exactly.
    constexpr std::pair<const char*, const char*> words[] = {
        {"once", "ONCE"},       {"daily", "DAYLY"},   {"weekly", "WEEKLY"},
        {"monthly", "MONTHLY"}, {"yearly", "YEARLY"},
    };
    for (const auto& [name, keyword] : words) {
        // Case does not matter but the whole word does: "Weekly" is taken, "week" is not.
        if (word.compare(QLatin1StringView(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(keyword);
    }
    return std::nullopt;
}

// The whole text must be a number: " 7 " gives 7, while "7 days", an empty text or a number too
// large for an int gives nothing. Negative numbers pass, as no range is checked here.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// "9:30" or "09:30", hours 0 to 23.
QTime alarmTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // "25:00" fits the pattern but makes an invalid QTime, as does a text that does not fit, so
    // the caller needs only isValid().
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// The message the request describes, or the sentence that says what is wrong with its words.
std::optional<NewMessage> messageOf(const AddRequest& request, QDate today,
                                    const DateLocale& locale, QString* problem)
{
    // Stops at the first word it cannot take, so problem holds one sentence. An option that was
    // not given leaves its field as NewMessage starts it.
    NewMessage message;
    const std::optional<QDate> date = commandLineDate(request.date, today, locale);
    // Both texts go into the sentence in a single arg call, so a "%2" typed as part of the date is
    // not replaced.
    if (!date) {
        *problem = QStringLiteral("\"%1\" is no date: give the short date of your language "
                                  "(%2), yyyy-mm-dd, today, tomorrow or a day of the week.")
                       .arg(request.date, locale.shortDate(today));
        return std::nullopt;
    }
    message.date = *date;
    message.title = request.title;
    message.body = request.body;
    if (request.repeat) {
        message.repeat = repeatKeyword(*request.repeat);
        if (!message.repeat) {
            *problem = QStringLiteral("--repeat takes once, daily, weekly, monthly or yearly, "
                                      "not \"%1\".")
                           .arg(*request.repeat);
            return std::nullopt;
        }
    }
    if (request.advance) {
        message.advanceDays = wholeNumber(*request.advance);
        if (!message.advanceDays) {
            *problem = QStringLiteral("--advance takes a number of days, not \"%1\".")
                           .arg(*request.advance);
            return std::nullopt;
        }
    }
    if (request.alarm) {
        message.alarm = alarmTime(*request.alarm);
        if (!message.alarm.isValid()) {
            *problem = QStringLiteral("--alarm takes a time of day as HH:MM, from 00:00 to "
                                      "23:59, not \"%1\".")
                           .arg(*request.alarm);
            return std::nullopt;
        }
    }
    if (request.birthYear) {
        message.birthYear = wholeNumber(*request.birthYear);
        if (!message.birthYear) {
            *problem =
                QStringLiteral("--birth-year takes a year, not \"%1\".").arg(*request.birthYear);
            return std::nullopt;
        }
    }
    return message;
}

// The record's line as the board shows it on its (rolled) date, with its alarm whatever the day.
QString boardLine(const MessageTable::Row& record, QDate today, const DateLocale& locale)
{
    // Field numbers count from 1 and the cells of a row from 0, hence the - 1.
    const QDate date = rollForward(record[Field::Date - 1].toDate(locale),
                                   record[Field::Repeat - 1].string(), today);
    ShownTable::Row row = shownRow(record, date, today);
    // Comes after shownRow, replacing whatever alarm that put into the row.
    row[ShownField::AlarmTime - 1] = record[Field::AlarmTime - 1];
    return agendaLine(row, today, locale);
}

} // namespace

// Tries the fixed words first, then yyyy-MM-dd, then the typed dates of the locale; the first that
// fits wins, and nothing is returned when none does.
std::optional<QDate> commandLineDate(const QString& text, QDate today, const DateLocale& locale)
{
    const QString word = text.trimmed();
    if (word.compare(u"today", Qt::CaseInsensitive) == 0)
        return today;
    if (word.compare(u"tomorrow", Qt::CaseInsensitive) == 0)
        return today.addDays(1);
    // Monday comes first to match QDate::dayOfWeek(), which counts Monday as 1 and Sunday as 7.
    constexpr const char* weekdays[] = {"monday", "tuesday",  "wednesday", "thursday",
                                        "friday", "saturday", "sunday"};
    for (int day = 1; day <= 7; ++day) {
        const QLatin1StringView name(weekdays[day - 1]);
        // The full name or exactly its first three letters: "thu" is a weekday, "thur" goes on to
        // the date formats.
        if (word.compare(name, Qt::CaseInsensitive) == 0 ||
            word.compare(name.first(3), Qt::CaseInsensitive) == 0) {
            // On a Wednesday (3) "monday" gives (1 - 3 + 7) % 7 = 5 days ahead. "wednesday" gives
            // 0, which becomes 7: today's own weekday means next week.
            const int ahead = (day - today.dayOfWeek() + 7) % 7;
            return today.addDays(ahead == 0 ? 7 : ahead);
        }
    }
    if (const QDate iso = QDate::fromString(word, QStringLiteral("yyyy-MM-dd")); iso.isValid())
        return iso;
    if (const QDate typed = locale.parseTypedDate(word); typed.isValid())
        return typed;
    return std::nullopt;
}

int runAdd(const AddRequest& request)
{
    CommandMessages messages;
    // Taken once, so the date, the check and the printed line agree even if midnight passes
    // meanwhile.
    const QDate today = messages.clock.today();
    QString problem;
    const std::optional<NewMessage> message = messageOf(request, today, messages.locale, &problem);
    if (!message)
        return refuse(problem);
    // The defaults of a new message are the program's own settings, whichever file gets it.
    const SettingsRead settings = readProgramSettings(messages.state);
    problem = newMessageProblem(*message, messages.state, today);
    if (!problem.isEmpty())
        return refuse(problem);

    if (!readWholeForCommand(messages, request.file, settings, "nothing was added"))
        return 1;
    // A row of its own, so the line printed below does not depend on where the table keeps the
    // message.
    const MessageTable::Row record = newMessageRecord(*message, messages.state);
    switch (addMessage(messages.ctx, record)) {
    case AddOutcome::Full:
        return refuse(QStringLiteral("The message list is full: Kelvaro keeps at most %1 "
                                     "messages. Remove messages you no longer need first.")
                          .arg(MessageTable::rows));
    case AddOutcome::NotSaved:
        return 1;
    case AddOutcome::Added:
        break;
    }
    // Reached only after the message was saved, so a line on standard output means that it was
    // added.
    std::printf("%s\n", boardLine(record, today, messages.locale).toLocal8Bit().constData());
    std::fflush(stdout);
    return 0;
}

} // namespace kelvaro
