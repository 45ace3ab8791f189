/*
 * Turns the state of a sync into a JSON file and back. Reading hands the bytes to parse, which
 * takes the file whole or not at all; *state is assigned only after a full parse, and a rejected
 * file is copied aside and reported as damaged. Writing builds the same keys parse looks up, so a
 * key changed on one side must change on the other, and replaces the file only when its bytes
 * would differ.
 */
#include "sync/SyncState.h"

#include "store/FileSafety.h"
#include "store/SyncEdits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelvaro::sync {

namespace {

// Written into the file and demanded back by parse: a file with another number, or with none
// (toInt then gives 0), counts as damaged.
constexpr int Format = 1;

QString str(const char* key)
{
    return QString::fromLatin1(key);
}

std::optional<SyncState> parse(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value(str("format")).toInt() != Format)
        return std::nullopt;
    SyncState state;
    state.server = QUrl(root.value(str("server")).toString());
    state.user = root.value(str("user")).toString();
    state.calendar = QUrl(root.value(str("calendar")).toString());
    state.token = root.value(str("token")).toString().toUtf8();
    const QJsonArray items = root.value(str("items")).toArray();
    for (const QJsonValue value : items) {
        const QJsonObject item = value.toObject();
        std::optional<MessageTable::Row> record =
            recordFromJson(item.value(str("record")).toArray());
        const QString href = item.value(str("href")).toString();
        // One bad item rejects the whole file. Dropped on its own, it would leave its event
        // unknown to the next sync, which would take it for a new one.
        if (!record || href.isEmpty())
            return std::nullopt;
        state.items.push_back({href, item.value(str("etag")).toString().toUtf8(),
                               item.value(str("uid")).toString(), std::move(*record)});
    }
    return state;
}

} // namespace

StateRead readSyncState(const QString& messageFile, SyncState* state)
{
    const QString path = syncStatePath(messageFile);
    QFile file(path);
    if (!file.exists())
        return StateRead::Missing;
    std::optional<SyncState> read;
    if (file.open(QIODevice::ReadOnly))
        read = parse(file.readAll());
    // A file that exists but cannot be opened ends here as well, since nothing was parsed.
    if (!read) {
        file.close();
        keepCopyAside(path);
        return StateRead::Damaged;
    }
    *state = std::move(*read);
    return StateRead::Read;
}

bool writeSyncStateIfChanged(const QString& messageFile, const SyncState& state, QString* error)
{
    QJsonArray items;
    for (const SyncedItem& item : state.items) {
        items.append(QJsonObject{{str("href"), item.href},
                                 {str("etag"), QString::fromUtf8(item.etag)},
                                 {str("uid"), item.uid},
                                 {str("record"), recordToJson(item.record)}});
    }
    const QJsonObject root{{str("format"), Format},
                           {str("server"), state.server.toString()},
                           {str("user"), state.user},
                           {str("calendar"), state.calendar.toString()},
                           {str("token"), QString::fromUtf8(state.token)},
                           {str("items"), items}};
    const QByteArray bytes = QJsonDocument(root).toJson();
    QFile file(syncStatePath(messageFile));
    // QJsonObject keeps its keys sorted, so equal states give equal bytes; the same items in
    // another order count as a change.
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    return writeFileAtomically(syncStatePath(messageFile), bytes, error);
}

} // namespace kelvaro::sync
