#include "store/MessageFile.h"

#include "store/FileSafety.h"
#include "store/ItemFormat.h"
#include "store/ListMaintenance.h"
#include "store/PathRoutines.h"
#include "store/Recurrence.h"
#include "store/StoreEvents.h"
#include "store/SyncEdits.h"
#include "store/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace kelvaro {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Far more than a full table of messages takes. A larger file is no message file, and reading it
// whole, then decoding it at twice its size, could exhaust the memory.
constexpr qint64 MaxMessageFileBytes = qint64(64) << 20;

class BusyPointer {
public:
    explicit BusyPointer(UserInterface& ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyPointer() { m_ui.setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    UserInterface& m_ui;
};

// The edits just saved, for the calendar sync of a synced file.
void noteSavedEdits(const SharedState& s)
{
    std::vector<SyncEdit> edits;
    for (const MessageChange& change : s.UnsavedChanges) {
        if (change.kind == MessageChange::Kind::Replace)
            edits.push_back({change.before, change.after});
    }
    noteEditsForSync(s.MessageFile, edits);
}

QString placeholderBody()
{
    return QStringLiteral("Your message file was empty. Kelvaro cannot read an empty message file, "
                          "which is why this message was created. You can remove this message if "
                          "you enter another message...");
}

void fillPlaceholder(StoreContext& ctx)
{
    SharedState& s = ctx.state;
    s.Messages(1, Field::Date) = ctx.clock.today().addDays(-1);
    s.Messages(1, Field::Title) = QStringLiteral("Empty");
    s.Messages(1, Field::Body) = placeholderBody();
    s.Messages(1, Field::Repeat) = QStringLiteral("ONCE");
    s.Messages(1, Field::AdvanceDays) = QStringLiteral("0");
    s.MessageCount = 1;
}

// Copies a file that could not be read whole aside, or protects it from every save when no copy
// can be made. Returns the sentences that tell the user which.
QString keepDamagedFileAside(SharedState& s)
{
    const QString copy = keepCopyAside(s.MessageFile);
    if (copy.isEmpty()) {
        s.ProtectedFile = s.MessageFile;
        return QStringLiteral("\n\nThe file could not be copied aside, so Kelvaro will not save "
                              "over it.");
    }
    return QStringLiteral("\n\nA copy of the whole file was kept as \"%1\".").arg(copy);
}

// Field 1 as the table holds it after loading: the short-date text of the file's date.
void datesToText(StoreContext& ctx)
{
    SharedState& s = ctx.state;
    for (int i = 1; i <= s.MessageCount; ++i) {
        Value& date = s.Messages(i, Field::Date);
        if (date.isDate())
            date = ctx.locale.shortDate(date.date());
    }
}

// A message file that could not be read whole: the records before the damage are what the
// reader got, and the whole file is copied aside before anything can save over it. Where no copy
// can be made, the file is protected from every save. Tells the user.
void reportDamage(StoreContext& ctx, const MessageParse& parse, ReadMode mode)
{
    SharedState& s = ctx.state;
    QString problem =
        parse.tooMany
            ? QStringLiteral("The message file \"%1\" holds more than %2 messages, more than "
                             "Kelvaro can keep. The first %2 were loaded.")
                  .arg(s.MessageFile)
                  .arg(MessageTable::rows)
            : QStringLiteral("The message file \"%1\" is damaged at line %2: %3. The %4 messages "
                             "before that point were loaded.")
                  .arg(s.MessageFile)
                  .arg(parse.line)
                  .arg(parse.reason)
                  .arg(parse.records);
    if (mode == ReadMode::Program)
        problem += keepDamagedFileAside(s);
    ctx.ui.messageBox(problem, UserInterface::Exclamation);
}

void reportUnreadable(StoreContext& ctx, const QString& reason)
{
    SharedState& s = ctx.state;
    s.ProtectedFile = s.MessageFile;
    ctx.ui.messageBox(
        QStringLiteral("Error: the message file \"%1\" cannot be read (%2). It is left as it is.")
            .arg(s.MessageFile, reason),
        UserInterface::Critical);
}

// The bytes of the message file, or nothing (with the reason) when it cannot be read or is far
// too large to be a message file.
std::optional<QByteArray> readMessageBytes(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return std::nullopt;
    }
    if (file.size() > MaxMessageFileBytes) {
        *reason =
            QStringLiteral("%1 MB, far too large to be a message file").arg(file.size() >> 20);
        return std::nullopt;
    }
    return file.readAll();
}

// The message file was changed by someone else since the program last read or wrote it. Its
// version becomes the table and the changes not yet saved are made again on it: true. A version
// that cannot be read whole is kept aside instead, exactly as at start-up, the user is told and
// the table stays as it is: false.
bool takeOutsideVersion(StoreContext& ctx, const QByteArray& bytes)
{
    SharedState& s = ctx.state;
    const FileIdentity outside = FileIdentity::of(s.MessageFile, bytes);
    MessageTable fresh;
    const MessageParse parse = parseMessages(decodeFileText(bytes), fresh);
    if (!parse.complete || parse.tooMany) {
        QString problem =
            QStringLiteral("The message file \"%1\" was changed outside Kelvaro and cannot be read "
                           "whole (%2). Kelvaro keeps the messages it has.")
                .arg(s.MessageFile,
                     parse.tooMany
                         ? QStringLiteral("more than %1 messages").arg(MessageTable::rows)
                         : QStringLiteral("line %1: %2").arg(parse.line).arg(parse.reason));
        problem += keepDamagedFileAside(s);
        s.MessageFileSeen = outside;
        ctx.ui.messageBox(problem, UserInterface::Exclamation);
        return false;
    }
    std::vector<MessageChange> unsaved = std::move(s.UnsavedChanges);
    s.UnsavedChanges.clear();
    s.Messages = std::move(fresh);
    s.MessageCount = static_cast<qint16>(parse.records);
    ++s.TableReads;
    datesToText(ctx);
    s.MessageFileSeen = outside;
    if (unsaved.empty())
        return true;
    // Repeating dates are rolled forward first, as the board does, so that a record the user
    // changed after it rolled is found again on a file that still holds the earlier date.
    AdvanceRepeats(ctx);
    const QStringList notes = replayChanges(s, ctx.locale, unsaved);
    AdvanceRepeats(ctx);
    SortMessages(ctx);
    s.UnsavedChanges = std::move(unsaved);
    if (!notes.isEmpty())
        ctx.ui.messageBox(notes.join(u'\n'), UserInterface::Information);
    return true;
}

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.contains(u'*') || name.contains(u'?')) {
        const QDir folder = info.dir();
        return !folder.entryList({name}, QDir::Files).isEmpty();
    }
    return info.isFile() && !info.isHidden();
}

QString formatMessages(StoreContext& ctx)
{
    SharedState& s = ctx.state;
    QString text;
    text.reserve(qsizetype(s.MessageCount) * 200);
    for (int i = 1; i <= s.MessageCount; ++i) {
        for (int f = 1; f <= MessageTable::fields; ++f) {
            Value& cell = s.Messages(i, f);
            if (f == Field::Date) {
                // A date held as short-date text is stored back as a date; text that is no date
                // is written as it stands rather than lost.
                if (const QDate date = cell.toDate(ctx.locale); date.isValid())
                    cell = date;
            }
            appendItem(text, cell);
            text += CrLf;
        }
    }
    return text;
}

bool SaveMessages(StoreContext& ctx)
{
    SharedState& s = ctx.state;
    if (s.SaveBlocked)
        return false;
    BusyPointer busy(ctx.ui);
    bool writtenAnew = false;
    bool merged = false;
    QString keptAside;
    // A file this program has not read or written (a new name, a file being created) is the
    // user's to replace; one it has is checked for changes made by someone else meanwhile.
    if (s.MessageFileSeen.isFor(s.MessageFile) && s.ProtectedFile.isEmpty()) {
        const FileIdentity now = FileIdentity::current(s.MessageFile);
        if (!now.exists && s.MessageFileSeen.exists) {
            writtenAnew = true;
        } else if (!now.sameContent(s.MessageFileSeen)) {
            QString reason;
            const std::optional<QByteArray> bytes = readMessageBytes(s.MessageFile, &reason);
            if (!bytes) {
                reportUnreadable(ctx, reason);
                return false;
            }
            if (!s.UnsavedChanges.empty()) {
                merged = takeOutsideVersion(ctx, *bytes);
            } else {
                // What changed in the table is not known, so it cannot be made again on the
                // other version: that version is kept whole beside the file instead.
                keptAside = keepCopyAside(s.MessageFile);
                if (keptAside.isEmpty()) {
                    ctx.ui.messageBox(
                        QStringLiteral("The message file \"%1\" was changed outside Kelvaro, and "
                                       "no copy of that version could be kept. Your messages were "
                                       "not saved over it; they are kept in memory.")
                            .arg(s.MessageFile),
                        UserInterface::Critical);
                    return false;
                }
            }
        }
    }
    if (s.MessageCount <= 0)
        fillPlaceholder(ctx);
    if (!s.ProtectedFile.isEmpty() && QFileInfo(s.ProtectedFile).absoluteFilePath() ==
                                          QFileInfo(s.MessageFile).absoluteFilePath()) {
        ctx.ui.messageBox(
            QStringLiteral(
                "The message file \"%1\" could not be read when it was opened, so Kelvaro "
                "will not save over it. Use \"Save Message File As...\" to keep your "
                "changes in another file.")
                .arg(s.MessageFile),
            UserInterface::Critical);
        return false;
    }
    const QByteArray bytes = encodeFileText(formatMessages(ctx));
    QString error;
    if (!writeFileAtomically(s.MessageFile, bytes, &error)) {
        ctx.ui.messageBox(QStringLiteral("Error: the message file \"%1\" could not be saved (%2). "
                                         "Your messages are kept in memory; the file on disk is "
                                         "unchanged.")
                              .arg(s.MessageFile, error),
                          UserInterface::Critical);
        // The table holds the other version with the change made on it: the board shows that.
        if (merged)
            ctx.ui.updateBoard();
        return false;
    }
    s.MessageFileSeen = FileIdentity::of(s.MessageFile, bytes);
    noteSavedEdits(s);
    s.UnsavedChanges.clear();
    announceMessagesSaved(ctx);
    // Told once the file is written: a notice waits for its two seconds.
    if (merged) {
        ctx.ui.updateBoard();
        ctx.ui.showNotice(QStringLiteral("The message file \"%1\" was changed outside Kelvaro. "
                                         "Your change was made on that version.")
                              .arg(FileNameOf(s.MessageFile)));
    }
    if (writtenAnew)
        ctx.ui.showNotice(QStringLiteral("The message file \"%1\" had been deleted outside "
                                         "Kelvaro. It was written anew with your messages.")
                              .arg(FileNameOf(s.MessageFile)));
    if (!keptAside.isEmpty())
        ctx.ui.messageBox(QStringLiteral("The message file \"%1\" was changed outside Kelvaro. "
                                         "That version was kept as \"%2\" before your messages "
                                         "were saved.")
                              .arg(s.MessageFile, keptAside),
                          UserInterface::Information);
    return true;
}

bool isPlaceholder(const MessageTable::Row& record)
{
    return record[Field::Title - 1].string() == QStringLiteral("Empty") &&
           record[Field::Body - 1].string() == placeholderBody();
}

bool saveMessageChange(StoreContext& ctx, MessageChange change)
{
    ctx.state.UnsavedChanges.push_back(std::move(change));
    return SaveMessages(ctx);
}

ReloadOutcome reloadMessageFile(StoreContext& ctx)
{
    SharedState& s = ctx.state;
    if (s.SaveBlocked || !s.MessageFileSeen.isFor(s.MessageFile))
        return ReloadOutcome::Unchanged;
    const FileIdentity now = FileIdentity::current(s.MessageFile);
    if (now.sameContent(s.MessageFileSeen))
        return ReloadOutcome::Unchanged;
    // Gone: the table is kept, and the next save writes the file anew.
    if (!now.exists)
        return ReloadOutcome::Missing;
    BusyPointer busy(ctx.ui);
    QString reason;
    const std::optional<QByteArray> bytes = readMessageBytes(s.MessageFile, &reason);
    if (!bytes) {
        reportUnreadable(ctx, reason);
        return ReloadOutcome::Kept;
    }
    if (!takeOutsideVersion(ctx, *bytes))
        return ReloadOutcome::Kept;
    // Changes a failed save left in the table have been made again on the new version; they are
    // written now, so that the file holds both.
    if (!s.UnsavedChanges.empty())
        SaveMessages(ctx);
    announceMessagesChanged(ctx);
    return ReloadOutcome::Reloaded;
}

MessageParse parseMessages(QStringView text, MessageTable& table)
{
    MessageParse result;
    ItemReader reader(text);
    if (reader.atEnd()) {
        result.complete = false;
        result.line = 1;
        result.reason = QStringLiteral("the file is empty");
        return result;
    }
    while (!reader.atEnd()) {
        if (result.records == MessageTable::rows) {
            result.tooMany = true;
            return result;
        }
        const int recordLine = reader.line();
        MessageTable::Row record;
        for (Value& cell : record) {
            std::optional<Value> item = reader.next();
            if (!item) {
                result.complete = false;
                result.line = reader.line();
                result.reason = reader.error();
                return result;
            }
            cell = std::move(*item);
        }
        if (record[0].isBlank() || record[0].isNull()) {
            // A record without a date would end every scan of the table early.
            result.complete = false;
            result.line = recordLine;
            result.reason = QStringLiteral("a message has no date");
            return result;
        }
        table.row(++result.records) = std::move(record);
    }
    return result;
}

LoadOutcome readMessageFile(StoreContext& ctx, ReadMode mode)
{
    SharedState& s = ctx.state;
    BusyPointer busy(ctx.ui);
    s.Messages.fill(QString());
    s.MessageCount = 0;
    ++s.TableReads;
    // A table loaded from a file holds nothing the file does not.
    s.UnsavedChanges.clear();

    if (!FileExists(s.MessageFile)) {
        s.MessageFileSeen = FileIdentity::current(s.MessageFile);
        ctx.ui.messageBox(QStringLiteral("Error: Message file not found"), UserInterface::Critical);
        return LoadOutcome::Missing;
    }
    QString reason;
    const std::optional<QByteArray> bytes = readMessageBytes(s.MessageFile, &reason);
    if (!bytes) {
        // What is there now, since the bytes read say nothing.
        s.MessageFileSeen = FileIdentity::current(s.MessageFile);
        reportUnreadable(ctx, reason);
        return LoadOutcome::Unreadable;
    }
    // Of the bytes read: the file is read and hashed once.
    s.MessageFileSeen = FileIdentity::of(s.MessageFile, *bytes);
    const MessageParse parse = parseMessages(decodeFileText(*bytes), s.Messages);
    s.MessageCount = static_cast<qint16>(parse.records);
    datesToText(ctx);
    if (parse.complete && !parse.tooMany)
        return LoadOutcome::Loaded;
    reportDamage(ctx, parse, mode);
    return parse.tooMany ? LoadOutcome::TooMany : LoadOutcome::Damaged;
}

} // namespace kelvaro
