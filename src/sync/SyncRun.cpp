#include "sync/SyncRun.h"

#include "ical/CalendarExport.h"
#include "ical/CalendarImport.h"
#include "store/MessageFile.h"
#include "store/Recurrence.h"
#include "sync/SyncPlan.h"

#include <QFile>
#include <QSet>
#include <map>

namespace kelvaro::sync {

namespace {

using Row = MessageTable::Row;

// A round more than the first is needed when a write met a newer version, when a message changed
// on both sides was taken in as a message of its own and waits to be sent, and to take the token
// after writes. A server that keeps changing under the sync ends it after these many rounds; the
// next sync goes on.
constexpr int MaxRounds = 4;

std::vector<Row> messagesOf(const SharedState& s)
{
    std::vector<Row> rows;
    for (int i = 1; i <= s.MessageCount && i <= MessageTable::rows; ++i) {
        if (!isPlaceholder(s.Messages.row(i)))
            rows.push_back(s.Messages.row(i));
    }
    return rows;
}

RemoteEvent readEvent(const RemoteItem& item, const ImportDefaults& defaults)
{
    RemoteEvent event{item.etag, QString(), std::nullopt};
    const CalendarReading reading = readCalendar(item.data, defaults);
    if (reading.problem == CalendarReading::Problem::None && !reading.messages.empty()) {
        event.uid = reading.messages.front().uid;
        event.record = reading.messages.front().record;
    }
    return event;
}

class Round {
public:
    Round(StoreContext& ctx, CalDavClient& client, SyncState& state, SyncOutcome& outcome)
        : m_ctx(ctx), m_client(client), m_state(state), m_outcome(outcome)
    {
    }

    // One round: what changed on the server, the plan, the message file, the writes. Returns
    // whether another round is needed.
    bool run()
    {
        RemoteChanges remote;
        QByteArray token;
        if (!readServer(&remote, &token))
            return false;
        int journalLines = 0;
        const std::vector<SyncEdit> edits = readSyncEdits(m_ctx.state.MessageFile, &journalLines);
        const SyncPlan plan = planSync(messagesOf(m_ctx.state), m_state, edits, remote,
                                       m_ctx.locale, m_ctx.clock.today());
        m_outcome.unreadable = plan.unreadable;
        m_outcome.notes << plan.bothChanged;
        if (!saveLocally(plan.localChanges))
            return false;
        // The journal now holds the edits just saved as well, which the state already follows.
        for (const MessageChange& change : plan.localChanges)
            journalLines += change.kind == MessageChange::Kind::Replace ? 1 : 0;

        std::vector<SyncedItem> items = plan.settled;
        const bool conflict = send(plan, &items);
        if (m_outcome.error)
            return false;
        m_state.items = std::move(items);
        m_state.token = token;
        if (!saveState())
            return false;
        forgetSyncEdits(m_ctx.state.MessageFile, journalLines);
        // After writes, one more round takes the calendar's new token, seeing only the writes
        // themselves: the next sync then starts where this one ended and, with nothing changed,
        // changes nothing.
        return conflict || !plan.bothChanged.isEmpty() || !plan.writes.empty();
    }

private:
    bool fail(const SyncError& error)
    {
        m_outcome.error = error;
        return false;
    }

    bool readServer(RemoteChanges* remote, QByteArray* token)
    {
        CollectionChanges changes;
        if (const SyncError error = m_client.changesSince(m_state.token, &changes))
            return fail(error);
        *token = changes.token;
        std::map<QString, QByteArray> known;
        for (const SyncedItem& item : m_state.items)
            known.emplace(item.href, item.etag);
        std::vector<QString> wanted;
        QSet<QString> listed;
        for (const RemoteItem& item : changes.changed) {
            listed.insert(item.href);
            const auto seen = known.find(item.href);
            if (seen == known.end() || seen->second != item.etag || item.etag.isEmpty())
                wanted.push_back(item.href);
        }
        for (const auto& [href, etag] : known) {
            if (changes.complete ? !listed.contains(href)
                                 : std::find(changes.removed.begin(), changes.removed.end(),
                                             href) != changes.removed.end())
                remote->removed.push_back(href);
        }
        std::vector<RemoteItem> fetched;
        if (!wanted.empty()) {
            if (const SyncError error = m_client.fetch(wanted, &fetched))
                return fail(error);
        }
        const ImportDefaults defaults{m_ctx.clock.today(), m_ctx.state.DefaultAdvanceDays,
                                      m_ctx.state.AlarmSoundFile};
        QSet<QString> arrived;
        for (const RemoteItem& item : fetched) {
            arrived.insert(item.href);
            remote->changed.emplace(item.href, readEvent(item, defaults));
        }
        // Gone between the listing and the fetch.
        for (const QString& href : wanted) {
            if (!arrived.contains(href) && known.count(href))
                remote->removed.push_back(href);
        }
        return true;
    }

    bool saveLocally(const std::vector<MessageChange>& changes)
    {
        if (changes.empty())
            return true;
        SharedState& s = m_ctx.state;
        m_outcome.notes << replayChanges(s, m_ctx.locale, changes);
        s.UnsavedChanges = changes;
        if (!SaveMessages(m_ctx)) {
            return fail({SyncError::Kind::Server,
                         QStringLiteral("The message file \"%1\" could not be saved; nothing "
                                        "was sent.")
                             .arg(s.MessageFile),
                         0});
        }
        m_outcome.received += static_cast<int>(changes.size());
        return true;
    }

    QByteArray eventText(const RemoteWrite& write) const
    {
        const Row& record = write.record;
        const QDate stored = record[Field::Date - 1].toDate(m_ctx.locale);
        const QDate date = rollForward(stored, record[Field::Repeat - 1].toText(m_ctx.locale),
                                       m_ctx.clock.today());
        return eventCalendar(record, date, write.uid, m_ctx.clock.now());
    }

    // Sends the writes in order. Items written join *items; an item whose write did not happen
    // keeps its state as it was. Returns whether a write met a newer version.
    bool send(const SyncPlan& plan, std::vector<SyncedItem>* items)
    {
        std::vector<bool> done(plan.writes.size(), false);
        bool conflict = false;
        for (std::size_t w = 0; w < plan.writes.size() && !m_outcome.error; ++w) {
            const RemoteWrite& write = plan.writes[w];
            SyncError error;
            QByteArray etag;
            QString href = write.href;
            switch (write.kind) {
            case RemoteWrite::Kind::Create:
                href = m_client.hrefForUid(write.uid);
                error = m_client.put(href, eventText(write), QByteArray(), &etag);
                break;
            case RemoteWrite::Kind::Update:
                error = m_client.put(href, eventText(write), write.etag, &etag);
                break;
            case RemoteWrite::Kind::Delete:
                error = m_client.remove(href, write.etag);
                break;
            }
            if (error.kind == SyncError::Kind::Conflict) {
                conflict = true;
                continue;
            }
            if (error) {
                m_outcome.error = error;
                break;
            }
            done[w] = true;
            ++m_outcome.sent;
            if (write.kind != RemoteWrite::Kind::Delete)
                items->push_back({href, etag, write.uid, write.record});
        }
        // What was not written stays as the last sync left it, to be tried again.
        QSet<int> kept;
        for (std::size_t w = 0; w < plan.writes.size(); ++w) {
            const int base = plan.writes[w].base;
            if (!done[w] && base >= 0 && !kept.contains(base)) {
                kept.insert(base);
                items->push_back(m_state.items[static_cast<std::size_t>(base)]);
            }
        }
        if (m_outcome.error) {
            // Keep what was written before the failure.
            m_state.items = *items;
            saveState();
        }
        return conflict;
    }

    bool saveState()
    {
        QString error;
        if (!writeSyncStateIfChanged(m_ctx.state.MessageFile, m_state, &error)) {
            return fail({SyncError::Kind::Server,
                         QStringLiteral("The sync state \"%1\" could not be written: %2")
                             .arg(syncStatePath(m_ctx.state.MessageFile), error),
                         0});
        }
        return true;
    }

    StoreContext& m_ctx;
    CalDavClient& m_client;
    SyncState& m_state;
    SyncOutcome& m_outcome;
};

} // namespace

SyncOutcome syncMessages(StoreContext& ctx, CalDavClient& client, const Account& account)
{
    SyncOutcome outcome;
    SyncState state;
    if (readSyncState(ctx.state.MessageFile, &state) == StateRead::Damaged) {
        outcome.notes << QStringLiteral("The sync state of \"%1\" could not be read; it was kept "
                                        "aside, and this sync adds each side to the other.")
                             .arg(ctx.state.MessageFile);
    }
    // Another account or calendar: what the state says of the old one means nothing here.
    if (state.server != account.server || state.user != account.user)
        state = SyncState{account.server, account.user, QUrl(), QByteArray(), {}};
    if (state.calendar.isValid()) {
        client.setCalendarUrl(state.calendar);
    } else {
        if (const SyncError error = client.discover()) {
            outcome.error = error;
            return outcome;
        }
        state.calendar = client.calendarUrl();
    }
    for (int round = 0; round < MaxRounds; ++round) {
        if (!Round(ctx, client, state, outcome).run())
            break;
    }
    return outcome;
}

} // namespace kelvaro::sync
