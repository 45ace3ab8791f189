/*
 * Turns the given parts of a message into a table record and adds that record to the list. The
 * check and the record builder both take the repetition from repeatOf, so they judge and store the
 * same keyword. A caller runs newMessageProblem first, since neither newMessageRecord nor
 * addMessage repeats its checks. addMessage changes the table in memory before it saves, so the
 * table holds the record even when the save fails.
 */
#include "store/NewMessage.h"

#include "store/ListMaintenance.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"

namespace kelvaro {

namespace {

const QString Once = QStringLiteral("ONCE");
const QString Daily = QStringLiteral("DAYLY");
const QString Yearly = QStringLiteral("YEARLY");

bool isKeyword(const QString& word)
{
    for (const char* keyword : {"ONCE", "DAYLY", "WEEKLY", "MONTHLY", "YEARLY"}) {
        // The comparison is exact, so "once" or "ONCE " is no keyword.
        if (word == QLatin1StringView(keyword))
            return true;
    }
    return false;
}

QString titleProblem(const QString& title)
{
    if (title.trimmed().isEmpty())
        return QStringLiteral("The title is empty.");
    // The size counts UTF-16 units, blanks at the ends included; a character outside the basic
    // plane, such as an emoji, counts as two.
    if (title.size() > MaxTitleLength)
        return QStringLiteral("The title is %1 characters long; a title holds at most %2.")
            .arg(title.size())
            .arg(MaxTitleLength);
    // The board and the message list show a title on one line.
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The title is one line, without line breaks or tabs.");
    }
    return {};
}

} // namespace

QString repeatOf(const NewMessage& message, const SharedState& settings)
{
    // The message's own word is returned unchecked, so newMessageProblem can name it in its
    // refusal; an unknown default never gets that far.
    if (message.repeat)
        return *message.repeat;
    // A default the settings file does not name is no option of the editor's: once.
    return isKeyword(settings.DefaultRepeat) ? settings.DefaultRepeat : Once;
}

QString newMessageProblem(const NewMessage& message, const SharedState& settings, QDate today)
{
    if (!message.date.isValid())
        return QStringLiteral("The date is not valid.");
    if (QString problem = titleProblem(message.title); !problem.isEmpty())
        return problem;
    const QString repeat = repeatOf(message, settings);
    if (!isKeyword(repeat))
        return QStringLiteral("\"%1\" is no repetition.").arg(repeat);
    // Repeating messages may start in the past, because addMessage rolls them forward.
    if (repeat == Once && message.date < today)
        return QStringLiteral("The date has passed: a message for one date before today would "
                              "be removed as outdated.");
    if (message.advanceDays) {
        const int days = *message.advanceDays;
        if (days < 0 || days > MaxAdvanceDays)
            return QStringLiteral("The advance warning is %1 days; it can be 0 to %2.")
                .arg(days)
                .arg(MaxAdvanceDays);
        if (repeat == Daily && days != 0)
            return QStringLiteral("A daily message has no advance warning.");
    }
    if (message.birthYear) {
        if (repeat != Yearly)
            return QStringLiteral("A year of birth belongs to a yearly message.");
        // With today in 2024, the years 1000 to 2024 pass and 2025 is refused.
        if (*message.birthYear < MinBirthYear || *message.birthYear > today.year())
            return QStringLiteral("The year of birth %1 is not from %2 to %3.")
                .arg(*message.birthYear)
                .arg(MinBirthYear)
                .arg(today.year());
    }
    return {};
}

MessageTable::Row newMessageRecord(const NewMessage& message, const SharedState& settings)
{
    MessageTable::Row record;
    // A new message starts from nothing, as a slot of the editor's.
    record.fill(QString());
    const QString repeat = repeatOf(message, settings);
    record[Field::Date - 1] = message.date;
    record[Field::Title - 1] = message.title;
    QString body = message.body;
    // Existing pairs are reduced to "\n" first; otherwise "a\r\nb" would become "a\r\r\nb" in the
    // next step.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    record[Field::Body - 1] = body.replace(u'\n', QStringLiteral("\r\n"));
    record[Field::Repeat - 1] = repeat;
    if (message.birthYear)
        record[Field::BirthYear - 1] = QString::number(*message.birthYear);
    // The daily case comes first so that a default of, say, 3 days cannot give a daily message a
    // warning.
    const int advance =
        repeat == Daily ? 0 : message.advanceDays.value_or(settings.DefaultAdvanceDays);
    record[Field::AdvanceDays - 1] = QString::number(advance);
    // Without an alarm, both alarm fields keep the empty text from the fill above.
    if (message.alarm.isValid()) {
        record[Field::AlarmTime - 1] = message.alarm.toString(QStringLiteral("HH:mm"));
        record[Field::AlarmSound - 1] = settings.AlarmSoundFile;
    }
    return record;
}

AddOutcome addMessage(StoreContext& ctx, const MessageTable::Row& record)
{
    SharedState& s = ctx.state;
    if (s.MessageCount >= MessageTable::rows)
        return AddOutcome::Full;
    // Rows count from 1: with 4 messages the count becomes 5 and the record goes into row 5.
    s.Messages.row(++s.MessageCount) = record;
    AdvanceRepeats(ctx);
    SortMessages(ctx);
    // The change carries the record as passed in, its date not yet rolled, because sorting may
    // have moved its row.
    return saveMessageChange(ctx, MessageChange::append(record)) ? AddOutcome::Added
                                                                 : AddOutcome::NotSaved;
}

} // namespace kelvaro
