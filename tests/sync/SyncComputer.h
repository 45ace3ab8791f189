#pragma once

#include "store/MessageFile.h"
#include "store/StoreContext.h"
#include "store/StoreEvents.h"
#include "store/SyncAccount.h"
#include "support/FakeClock.h"
#include "support/FakeUserInterface.h"
#include "support/MessageRow.h"
#include "support/ProgramCopy.h"

#include <QProcess>
#include <QTest>

namespace kelvaro::test {

// One computer with Kelvaro on it: a copy of the real program in a folder of its own with its
// message file, synced with `Kelvaro --sync`, and changes made to its messages the way its windows
// make them (the editor's edit, the list's deletion, the alarm window's snooze and dismissal).
class SyncComputer {
public:
    struct Run {
        int exitCode = -1; // -1: still running after two minutes; -2: it crashed
        QString out;
        QString err;
        // For a failed check: how it ended and what it said.
        QString describe() const
        {
            const QString end = exitCode == -1   ? QStringLiteral("still running after 2 minutes")
                                : exitCode == -2 ? QStringLiteral("crashed")
                                                 : QStringLiteral("exit %1").arg(exitCode);
            return end + QStringLiteral(": ") + err;
        }
    };

    SyncComputer() : m_copy(QStringLiteral(KELVARO_EXECUTABLE))
    {
        m_state.MessageFile = file();
        m_state.AppDir = m_copy.folder.path() + u'/';
        write({});
    }

    QString file() const { return m_copy.folder.filePath(QStringLiteral("Kelvaro.rmf")); }
    // The settings file of the program copy, beside which its calendar account is kept.
    QString settingsFile() const { return m_copy.folder.filePath(QStringLiteral("Kelvaro.dat")); }

    // The account the program's sync dialog would have saved.
    void setAccount(const SyncAccount& account)
    {
        QString error;
        QVERIFY2(writeSyncAccount(settingsFile(), account, &error), qPrintable(error));
    }
    QByteArray bytes() const { return m_copy.read(QStringLiteral("Kelvaro.rmf")); }
    QByteArray stateBytes() const { return m_copy.read(QStringLiteral("Kelvaro.rmf.sync")); }

    static MessageTable::Row message(QDate date, const QString& title,
                                     const QString& body = QString(),
                                     const QString& repeat = QStringLiteral("ONCE"),
                                     const QString& alarm = QString())
    {
        return messageRow(date, title, body, repeat, alarm);
    }

    // Replaces the whole message file, as a file brought from elsewhere.
    void write(const std::vector<MessageTable::Row>& records)
    {
        m_state.MessageCount = 0;
        for (const MessageTable::Row& r : records)
            m_state.Messages.row(++m_state.MessageCount) = r;
        m_state.MessageFileSeen = FileIdentity();
        QVERIFY(SaveMessages(m_ctx));
        QFile::remove(m_copy.folder.filePath(QStringLiteral("Kelvaro.rmf.bak")));
    }

    // The messages the file holds now.
    std::vector<MessageTable::Row> messages()
    {
        load();
        std::vector<MessageTable::Row> rows;
        for (int i = 1; i <= m_state.MessageCount; ++i)
            rows.push_back(m_state.Messages.row(i));
        return rows;
    }

    // The titles, sorted; without the placeholder an empty message file holds, which is no
    // message of the user's and is never synced.
    QStringList titles()
    {
        QStringList list;
        for (const MessageTable::Row& r : messages()) {
            if (r[Field::Title - 1].string() != QStringLiteral("Empty"))
                list << r[Field::Title - 1].string();
        }
        list.sort();
        return list;
    }

    // The first message of that title, or a row with an empty title.
    MessageTable::Row find(const QString& title)
    {
        for (const MessageTable::Row& r : messages()) {
            if (r[Field::Title - 1].string() == title)
                return r;
        }
        MessageTable::Row none;
        none.fill(QString());
        return none;
    }

    // The editor's OK on the message of that title, with one field changed.
    void edit(const QString& title, int field, const Value& value)
    {
        const int i = indexOf(title);
        QVERIFY2(i > 0, qPrintable(title));
        const MessageTable::Row before = m_state.Messages.row(i);
        m_state.Messages(i, field) = value;
        QVERIFY(saveMessageChange(m_ctx, MessageChange::replace(before, m_state.Messages.row(i))));
    }

    void add(const MessageTable::Row& record)
    {
        load();
        m_state.Messages.row(++m_state.MessageCount) = record;
        QVERIFY(saveMessageChange(m_ctx, MessageChange::append(record)));
    }

    // The list's Delete.
    void remove(const QString& title)
    {
        const int i = indexOf(title);
        QVERIFY2(i > 0, qPrintable(title));
        const MessageTable::Row gone = m_state.Messages.row(i);
        for (int k = i; k < m_state.MessageCount; ++k)
            m_state.Messages.row(k) = m_state.Messages.row(k + 1);
        --m_state.MessageCount;
        QVERIFY(saveMessageChange(m_ctx, MessageChange::remove(gone)));
    }

    // The alarm window's snooze (to time, on the first such message) or dismissal (time empty).
    void alarm(const QString& title, const QString& time)
    {
        const int i = indexOf(title);
        QVERIFY2(i > 0, qPrintable(title));
        const QDate date = m_state.Messages(i, Field::Date).toDate(m_locale);
        m_state.Messages(i, Field::AlarmTime) = time;
        QVERIFY(
            saveMessageChange(m_ctx, MessageChange::alarmTime(date, title, time, !time.isEmpty())));
    }

    Run sync(const QUrl& server, const QString& user, const QString& password)
    {
        QStringList arguments{QStringLiteral("--server"), server.toString()};
        if (!user.isEmpty())
            arguments << QStringLiteral("--user") << user;
        return run(arguments, password);
    }

    // `Kelvaro --sync FILE` with these arguments, the password (if any) in the environment.
    Run run(const QStringList& arguments, const QString& password)
    {
        QProcess process;
        QProcessEnvironment env = m_copy.environment();
        // A sync without a password asks the desktop's keyring: never the keyring of whoever
        // runs the tests.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=/nonexistent/kelvaro-no-bus"));
        if (!password.isEmpty())
            env.insert(QStringLiteral("KELVARO_SYNC_PASSWORD"), password);
        process.setProcessEnvironment(env);
        process.start(m_copy.program, QStringList{QStringLiteral("--sync"), file()} + arguments);
        Run run;
        if (!process.waitForFinished(120'000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Starts a sync and leaves it running.
    void startSync(QProcess& process, const QUrl& server, const QString& user,
                   const QString& password)
    {
        QProcessEnvironment env = m_copy.environment();
        env.insert(QStringLiteral("KELVARO_SYNC_PASSWORD"), password);
        process.setProcessEnvironment(env);
        process.start(m_copy.program, {QStringLiteral("--sync"), file(), QStringLiteral("--server"),
                                       server.toString(), QStringLiteral("--user"), user});
    }

    StoreContext& context()
    {
        load();
        return m_ctx;
    }

private:
    void load()
    {
        m_state.MessageFile = file();
        readMessageFile(m_ctx, ReadMode::Program);
    }

    int indexOf(const QString& title)
    {
        load();
        for (int i = 1; i <= m_state.MessageCount; ++i) {
            if (m_state.Messages(i, Field::Title).string() == title)
                return i;
        }
        return 0;
    }

    ProgramCopy m_copy;
    SharedState m_state;
    FakeClock m_clock{QDateTime::currentDateTime()};
    DateLocale m_locale;
    FakeUserInterface m_ui;
    StoreEvents m_events;
    StoreContext m_ctx{m_state, m_clock, m_locale, m_ui, &m_events};
};

} // namespace kelvaro::test
