#include "sync/SyncPlan.h"

#include "ical/CalendarRules.h"
#include "store/DateLocale.h"
#include "store/Recurrence.h"

#include <QSet>
#include <array>

namespace kelvaro::sync {

namespace {

using Row = MessageTable::Row;

// The fields that make a message what it is, in the order compared. The reserved fields carry
// nothing, and the kind of a cell (a date or its text) is the file's business, not the user's.
constexpr std::array<int, 8> KeyFields = {Field::Date,      Field::Title,     Field::Body,
                                          Field::Repeat,    Field::BirthYear, Field::AdvanceDays,
                                          Field::AlarmTime, Field::AlarmSound};
constexpr std::size_t DateKey = 0;
constexpr std::size_t TitleKey = 1;
using Key = std::array<QString, KeyFields.size()>;

const Value& cell(const Row& record, int field)
{
    return record[static_cast<std::size_t>(field - 1)];
}

QString keyText(const Row& record, int field, const DateLocale& locale, QDate today)
{
    const Value& value = cell(record, field);
    switch (field) {
    case Field::Date: {
        const QDate date = value.toDate(locale);
        if (!date.isValid())
            return value.toText(locale);
        // A repeating date rolled forward is the same message: the board does that every day.
        return rollForward(date, cell(record, Field::Repeat).toText(locale), today)
            .toString(Qt::ISODate);
    }
    case Field::Repeat:
        return value.toText(locale).trimmed().toUpper();
    case Field::AdvanceDays:
        return QString::number(value.leadingNumber());
    case Field::AlarmSound:
        // A sound without an alarm time rings nowhere.
        return cell(record, Field::AlarmTime).isBlank() ? QString() : value.toText(locale);
    default:
        return value.toText(locale);
    }
}

Key keyOf(const Row& record, const DateLocale& locale, QDate today)
{
    Key key;
    for (std::size_t i = 0; i < KeyFields.size(); ++i)
        key[i] = keyText(record, KeyFields[i], locale, today);
    return key;
}

struct LocalMessage {
    Row record;
    Key key;
    bool paired = false;
};

struct Merge {
    Row record;
    bool conflict = false;
};

// The fields each side changed since base, taken together; a field both changed differently is
// a conflict.
Merge mergeFields(const Row& base, const Row& local, const Row& remote, const DateLocale& locale,
                  QDate today)
{
    Merge merge{local, false};
    for (const int field : KeyFields) {
        const QString b = keyText(base, field, locale, today);
        const QString l = keyText(local, field, locale, today);
        const QString r = keyText(remote, field, locale, today);
        if (l == b && r != b)
            merge.record[static_cast<std::size_t>(field - 1)] = cell(remote, field);
        else if (l != b && r != b && l != r)
            merge.conflict = true;
    }
    return merge;
}

class Planner {
public:
    Planner(const std::vector<Row>& local, const SyncState& state,
            const std::vector<SyncEdit>& edits, const RemoteChanges& remote,
            const DateLocale& locale, QDate today)
        : m_state(state), m_edits(edits), m_remote(remote), m_locale(locale), m_today(today)
    {
        for (const Row& record : local)
            m_local.push_back({record, keyOf(record, locale, today), false});
        for (const SyncedItem& item : state.items)
            m_uids.insert(item.uid);
        for (const auto& [href, event] : remote.changed)
            m_uids.insert(event.uid);
    }

    SyncPlan run()
    {
        const std::vector<int> pairs = pairWithState();
        const QSet<QString> removed(m_remote.removed.begin(), m_remote.removed.end());
        for (std::size_t i = 0; i < m_state.items.size(); ++i)
            settle(static_cast<int>(i), pairs[i], removed.contains(m_state.items[i].href));
        takeNewEvents();
        sendNewMessages();
        return std::move(m_plan);
    }

private:
    Key key(const Row& record) const { return keyOf(record, m_locale, m_today); }

    int findLocal(const auto& matches) const
    {
        int found = -1;
        for (std::size_t j = 0; j < m_local.size(); ++j) {
            if (m_local[j].paired || !matches(m_local[j].key))
                continue;
            if (found >= 0)
                return -2; // more than one: the content does not tell which
            found = static_cast<int>(j);
        }
        return found;
    }

    // Finds each synced message among the messages now: unchanged, then followed through the
    // edits noted since, then by date and title, then by title alone, where only one fits.
    std::vector<int> pairWithState()
    {
        const std::size_t n = m_state.items.size();
        std::vector<int> pairs(n, -1);
        std::vector<Key> bases;
        for (const SyncedItem& item : m_state.items)
            bases.push_back(key(item.record));
        const auto pairIf = [&](std::size_t i, int j) {
            if (j < 0)
                return;
            pairs[i] = j;
            m_local[static_cast<std::size_t>(j)].paired = true;
        };
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < m_local.size() && pairs[i] < 0; ++j) {
                if (!m_local[j].paired && m_local[j].key == bases[i])
                    pairIf(i, static_cast<int>(j));
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (pairs[i] >= 0)
                continue;
            Key now = bases[i];
            for (const SyncEdit& edit : m_edits) {
                if (key(edit.before) == now)
                    now = key(edit.after);
            }
            if (now != bases[i])
                pairIf(i, findLocal([&now](const Key& k) { return k == now; }));
        }
        const auto byFields = [&](std::initializer_list<std::size_t> fields) {
            for (std::size_t i = 0; i < n; ++i) {
                if (pairs[i] >= 0)
                    continue;
                const auto same = [&](const Key& a, const Key& b) {
                    for (const std::size_t f : fields) {
                        if (a[f] != b[f])
                            return false;
                    }
                    return true;
                };
                // Unique on the synced side as well, or the pairing would be a guess.
                int others = 0;
                for (std::size_t k = 0; k < n; ++k)
                    others += (k != i && pairs[k] < 0 && same(bases[k], bases[i])) ? 1 : 0;
                if (others == 0)
                    pairIf(i, findLocal([&](const Key& k) { return same(k, bases[i]); }));
            }
        };
        byFields({DateKey, TitleKey});
        byFields({TitleKey});
        return pairs;
    }

    // A record as the state keeps it: its date a date, whether the table held it as a date or
    // as the text of one, so that an unchanged message leaves the state file unchanged too.
    Row stored(Row record) const
    {
        Value& date = record[Field::Date - 1];
        if (const QDate d = date.toDate(m_locale); d.isValid())
            date = d;
        return record;
    }

    void keep(SyncedItem item)
    {
        item.record = stored(item.record);
        m_plan.settled.push_back(std::move(item));
    }

    void write(RemoteWrite::Kind kind, const SyncedItem& item, const Row& record, int base)
    {
        m_plan.writes.push_back({kind, item.href, item.etag, item.uid, stored(record), base});
        if (base >= 0)
            m_plan.pending.push_back(base);
    }

    void settle(int i, int j, bool remoteRemoved)
    {
        const SyncedItem& base = m_state.items[static_cast<std::size_t>(i)];
        const Row* local = j >= 0 ? &m_local[static_cast<std::size_t>(j)].record : nullptr;
        const bool localChanged = local && key(*local) != key(base.record);
        const auto changed = m_remote.changed.find(base.href);
        if (!remoteRemoved && changed != m_remote.changed.end() && !changed->second.record) {
            // Unreadable now: left as it is on both sides until it can be read again.
            ++m_plan.unreadable;
            keep(base);
            return;
        }
        const bool remoteChanged = !remoteRemoved && changed != m_remote.changed.end() &&
                                   key(*changed->second.record) != key(base.record);
        SyncedItem now = base;
        if (changed != m_remote.changed.end() && !remoteRemoved)
            now.etag = changed->second.etag;

        if (remoteRemoved) {
            if (local && localChanged)
                write(RemoteWrite::Kind::Create, base, *local, i); // an edit outlives the deletion
            else if (local)
                m_plan.localChanges.push_back(MessageChange::remove(*local));
            return;
        }
        if (!local) {
            if (!remoteChanged) {
                write(RemoteWrite::Kind::Delete, base, base.record, i);
                return;
            }
            // Deleted here, changed there: the change is kept.
            const Row& theirs = *changed->second.record;
            m_plan.localChanges.push_back(MessageChange::append(theirs));
            now.record = theirs;
            keep(now);
            return;
        }
        if (!remoteChanged) {
            now.record = *local;
            if (localChanged) {
                write(RemoteWrite::Kind::Update, base, *local, i);
            } else {
                keep(now);
            }
            return;
        }
        const Row& theirs = *changed->second.record;
        if (!localChanged) {
            m_plan.localChanges.push_back(MessageChange::replace(*local, theirs));
            now.record = theirs;
            keep(now);
            return;
        }
        const Merge merge = mergeFields(base.record, *local, theirs, m_locale, m_today);
        if (merge.conflict) {
            // Both kept: this computer's version on the event, the server's as a message of its
            // own, which the next round sends as an event of its own.
            m_plan.localChanges.push_back(MessageChange::append(theirs));
            write(RemoteWrite::Kind::Update, now, *local, i);
            m_plan.bothChanged << QStringLiteral("\"%1\" was changed both here and on the server; "
                                                 "both versions are kept.")
                                      .arg(cell(*local, Field::Title).toText(m_locale));
            return;
        }
        if (key(merge.record) != key(*local))
            m_plan.localChanges.push_back(MessageChange::replace(*local, merge.record));
        now.record = merge.record;
        if (key(merge.record) != key(theirs))
            write(RemoteWrite::Kind::Update, now, merge.record, i);
        else
            keep(now);
    }

    // Events the server has that no message has yet: paired with a new message of the same date
    // and title (the same message made on both sides, counted once), or taken in.
    void takeNewEvents()
    {
        QSet<QString> known;
        for (const SyncedItem& item : m_state.items)
            known.insert(item.href);
        for (const auto& [href, event] : m_remote.changed) {
            if (known.contains(href))
                continue;
            if (!event.record) {
                ++m_plan.unreadable;
                continue;
            }
            const Key theirs = key(*event.record);
            const int j = findLocal([&theirs](const Key& k) {
                return k[DateKey] == theirs[DateKey] && k[TitleKey] == theirs[TitleKey];
            });
            SyncedItem item{href, event.etag, event.uid, *event.record};
            if (j >= 0) {
                // Each side keeps its own version; an edit on either later goes across.
                m_local[static_cast<std::size_t>(j)].paired = true;
                item.record = m_local[static_cast<std::size_t>(j)].record;
            } else {
                m_plan.localChanges.push_back(MessageChange::append(*event.record));
            }
            keep(item);
        }
    }

    void sendNewMessages()
    {
        for (const LocalMessage& message : m_local) {
            if (message.paired)
                continue;
            const QDate date = QDate::fromString(message.key[DateKey], Qt::ISODate);
            const QString base = ical::messageUid(message.record, date);
            QString uid = base;
            for (int n = 2; m_uids.contains(uid); ++n)
                uid = QString(base).insert(base.indexOf(u'@'), QStringLiteral("-%1").arg(n));
            m_uids.insert(uid);
            m_plan.writes.push_back({RemoteWrite::Kind::Create, QString(), QByteArray(), uid,
                                     stored(message.record), -1});
        }
    }

    const SyncState& m_state;
    const std::vector<SyncEdit>& m_edits;
    const RemoteChanges& m_remote;
    const DateLocale& m_locale;
    const QDate m_today;
    std::vector<LocalMessage> m_local;
    QSet<QString> m_uids;
    SyncPlan m_plan;
};

} // namespace

SyncPlan planSync(const std::vector<Row>& local, const SyncState& state,
                  const std::vector<SyncEdit>& edits, const RemoteChanges& remote,
                  const DateLocale& locale, QDate today)
{
    return Planner(local, state, edits, remote, locale, today).run();
}

bool sameMessage(const Row& a, const Row& b, const DateLocale& locale, QDate today)
{
    return keyOf(a, locale, today) == keyOf(b, locale, today);
}

} // namespace kelvaro::sync
