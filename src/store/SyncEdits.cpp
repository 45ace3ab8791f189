/*
 * Keeps a journal of edited messages beside the message file, one JSON object per line holding the
 * record before and after the edit. noteEditsForSync appends to it, readSyncEdits returns the
 * edits with the number of lines, and forgetSyncEdits takes that number off the front, so lines
 * appended between those two calls survive.
 */
#include "store/SyncEdits.h"

#include "store/FileSafety.h"
#include "store/ItemFormat.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelvaro {

namespace {

// A file that is missing or cannot be opened reads as empty, which callers treat as a journal
// without edits.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Drops empty pieces, such as the one after the final newline, so that reading and forgetting
// count the same lines.
QList<QByteArray> journalLines(const QString& messageFile)
{
    QList<QByteArray> lines = readAll(syncEditsPath(messageFile)).split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

QString syncStatePath(const QString& messageFile)
{
    return messageFile + QStringLiteral(".sync");
}

QString syncEditsPath(const QString& messageFile)
{
    return messageFile + QStringLiteral(".sync-edits");
}

QJsonArray recordToJson(const MessageTable::Row& record)
{
    QJsonArray fields;
    for (const Value& value : record)
        fields.append(formatItem(value));
    return fields;
}

std::optional<MessageTable::Row> recordFromJson(const QJsonArray& fields)
{
    if (fields.size() != MessageTable::fields)
        return std::nullopt;
    MessageTable::Row record;
    // Counts from 0, as Row is a plain array, unlike the table's own 1-based fields.
    for (int f = 0; f < MessageTable::fields; ++f) {
        const QString text = fields.at(f).toString();
        if (text.isEmpty())
            continue; // the empty value
        ItemReader reader(text);
        std::optional<Value> value = reader.next();
        // The text has to be exactly one item; anything left over rejects the whole record.
        if (!value || !reader.atEnd())
            return std::nullopt;
        record[static_cast<std::size_t>(f)] = std::move(*value);
    }
    return record;
}

void noteEditsForSync(const QString& messageFile, const std::vector<SyncEdit>& edits)
{
    if (edits.empty() || !QFile::exists(syncStatePath(messageFile)))
        return;
    const QString path = syncEditsPath(messageFile);
    QByteArray journal = readAll(path);
    // Without this, a last line lacking its newline would run into the next edit and neither could
    // be read.
    if (!journal.isEmpty() && !journal.endsWith('\n'))
        journal += '\n';
    for (const SyncEdit& edit : edits) {
        const QJsonObject line{{QStringLiteral("before"), recordToJson(edit.before)},
                               {QStringLiteral("after"), recordToJson(edit.after)}};
        // Compact JSON escapes line breaks inside a message's body, so each edit stays on one
        // line.
        journal += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }
    QString error;
    writeFileAtomically(path, journal, &error);
}

std::vector<SyncEdit> readSyncEdits(const QString& messageFile, int* lines)
{
    std::vector<SyncEdit> edits;
    const QList<QByteArray> journal = journalLines(messageFile);
    *lines = static_cast<int>(journal.size());
    for (const QByteArray& line : journal) {
        // Broken JSON ends up as empty arrays, which recordFromJson refuses for their size; the
        // line is skipped but still counted.
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const auto before = recordFromJson(object.value(QStringLiteral("before")).toArray());
        const auto after = recordFromJson(object.value(QStringLiteral("after")).toArray());
        if (before && after)
            edits.push_back({*before, *after});
    }
    return edits;
}

void forgetSyncEdits(const QString& messageFile, int count)
{
    if (count <= 0)
        return;
    QList<QByteArray> lines = journalLines(messageFile);
    // Asked for five lines when three are left, it removes three.
    lines.remove(0, std::min<qsizetype>(count, lines.size()));
    const QString path = syncEditsPath(messageFile);
    if (lines.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QString error;
    writeFileAtomically(path, lines.join('\n') + '\n', &error);
}

} // namespace kelvaro
