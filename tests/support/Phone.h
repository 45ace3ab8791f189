#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace kelvaro::test {

// Another calendar program on the same calendar, as a phone would be: tests/support/phone.py on
// Debian's python3-caldav. Each call runs it once and returns its JSON; on failure the JSON is
// null and problem() says why.
class Phone {
public:
    Phone(const QUrl& calendar, const QString& user, const QString& password,
          const QString& certificate = {})
        : m_calendar(calendar), m_user(user), m_password(password), m_certificate(certificate)
    {
    }

    // Every event, sorted by UID: uid, summary, description, dtstart, rrule, alarm, href.
    QJsonArray list() { return run({QStringLiteral("list")}).array(); }

    // Adds an event; start is "2026-05-01" (all day) or "2026-05-01T10:00". Returns its href, as
    // the decoded path.
    QString add(const QString& uid, const QString& summary, const QString& start,
                const QString& rrule = {}, bool alarm = false)
    {
        QStringList args{QStringLiteral("add"),
                         QStringLiteral("--uid"),
                         uid,
                         QStringLiteral("--summary"),
                         summary,
                         QStringLiteral("--start"),
                         start};
        if (!rrule.isEmpty())
            args << QStringLiteral("--rrule") << rrule;
        if (alarm)
            args << QStringLiteral("--alarm");
        return run(args).object().value(u"href").toString();
    }

    // Changes the summary of the event with uid; returns its href.
    QString editSummary(const QString& uid, const QString& summary)
    {
        return run({QStringLiteral("edit"), QStringLiteral("--uid"), uid,
                    QStringLiteral("--summary"), summary})
            .object()
            .value(u"href")
            .toString();
    }

    // Deletes the event with uid; returns the href it had.
    QString remove(const QString& uid)
    {
        return run({QStringLiteral("delete"), QStringLiteral("--uid"), uid})
            .object()
            .value(u"href")
            .toString();
    }

    QString problem() const { return m_problem; }

private:
    QJsonDocument run(const QStringList& command)
    {
        m_problem.clear();
        QStringList args{QStringLiteral(KELVARO_TEST_SUPPORT "/phone.py"), QStringLiteral("--url"),
                         m_calendar.toString(), QStringLiteral("--user"), m_user};
        if (!m_certificate.isEmpty())
            args << QStringLiteral("--ca") << m_certificate;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PHONE_PASSWORD"), m_password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/usr/bin/python3"), args + command);
        if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            m_problem = QStringLiteral("phone %1: %2")
                            .arg(command.join(u' '), QString::fromUtf8(p.readAllStandardError()));
            return {};
        }
        QJsonParseError error;
        QJsonDocument answer = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
        if (error.error != QJsonParseError::NoError)
            m_problem = QStringLiteral("phone %1: %2").arg(command.join(u' '), error.errorString());
        return answer;
    }

    QUrl m_calendar;
    QString m_user;
    QString m_password;
    QString m_certificate;
    QString m_problem;
};

} // namespace kelvaro::test
