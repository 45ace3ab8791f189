/*
 * Stores the notebook text as one quoted item and reads it back, tolerating files that were
 * written by hand or cut short. Writing goes through formatNotes and an atomic replace, while
 * reading decodes the bytes and hands them to parseNotes. notesReadWhole compares the two
 * directions to tell whether a save would drop something.
 */
#include "store/NotesFile.h"

#include "store/FileSafety.h"
#include "store/ItemFormat.h"
#include "store/TextCodec.h"

#include <QFile>

namespace kelvaro {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QByteArray formatNotes(const QString& text)
{
    return encodeFileText(formatItem(Value(text)) + QStringLiteral("\r\n"));
}

QString parseNotes(QStringView contents)
{
    qsizetype start = 0;
    while (start < contents.size() && isBlank(contents[start]))
        ++start;
    const QStringView rest = contents.mid(start);

    if (rest.startsWith(u'"')) {
        ItemReader reader(rest);
        if (std::optional<Value> item = reader.next())
            return item->string();
        // A file cut short after its opening quote: keep all of it rather than lose the notes.
        QStringView open = rest.mid(1);
        // Only the one line end that formatNotes adds is dropped; earlier line breaks belong to
        // the notes.
        if (open.endsWith(u"\r\n"))
            open.chop(2);
        return open.toString();
    }

    // Unquoted text such as "  milk , eggs" yields "milk": leading blanks are already skipped, and
    // the one before the comma is cut below.
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u',' && rest[end] != u'\r' && rest[end] != u'\n')
        ++end;
    QStringView text = rest.first(end);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text.toString();
}

bool notesReadWhole(QStringView contents)
{
    // For "milk, eggs" the parsed text is "milk", which matches neither the item nor its quoted
    // form, so the result is false. An unclosed quote also gives false, since formatting adds the
    // closing one.
    const QStringView item = contents.trimmed();
    const QString text = parseNotes(contents);
    // A hand-written text without a comma or line break reads whole too.
    return item.isEmpty() || item == text || item == formatItem(Value(text));
}

bool writeNotes(StoreContext& ctx, const QString& text)
{
    const QString& path = ctx.state.NotesFile;
    QString error;
    if (writeFileAtomically(path, formatNotes(text), &error))
        return true;
    ctx.ui.messageBox(QStringLiteral("Error: the notes could not be saved to \"%1\" (%2). The file "
                                     "on disk is unchanged.")
                          .arg(path, error),
                      UserInterface::Critical);
    return false;
}

bool CreateNotesFile(StoreContext& ctx)
{
    return writeNotes(ctx, DefaultNotesText.toString());
}

std::optional<QString> readNotes(const StoreContext& ctx, FileIdentity* seen)
{
    QFile file(ctx.state.NotesFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The identity is built from the same bytes that are parsed below, so it matches the text
    // returned; when the file cannot be opened, *seen stays as it was.
    if (seen)
        *seen = FileIdentity::of(ctx.state.NotesFile, bytes);
    return parseNotes(decodeFileText(bytes));
}

} // namespace kelvaro
