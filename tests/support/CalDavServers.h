#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace kelvaro::test {

// A real calendar server for the sync tests, on 127.0.0.1 with a free port and a temporary folder
// of its own, ended with the test: Radicale (a users file, each user sees only their own
// calendars), Radicale over TLS with a self-signed certificate made for the test, or Xandikos.
// Xandikos checks no password: it serves one user, whose principal it is told, to anyone.
// Both run on Debian's Python (/usr/bin/python3), where their packages are.
class CalDavServer {
public:
    enum class Kind { Radicale, Xandikos, RadicaleTls };

    explicit CalDavServer(Kind kind) : m_kind(kind) {}
    CalDavServer(const CalDavServer&) = delete;
    CalDavServer& operator=(const CalDavServer&) = delete;
    ~CalDavServer() { stop(); }

    static QString name(Kind kind)
    {
        switch (kind) {
        case Kind::Radicale:
            return QStringLiteral("Radicale");
        case Kind::Xandikos:
            return QStringLiteral("Xandikos");
        case Kind::RadicaleTls:
            return QStringLiteral("Radicale over TLS");
        }
        return {};
    }

    // Starts the server (again on the same port and folder after stop()) and waits until its port
    // answers. Returns why it could not start; empty when it runs. The first start also makes the
    // calendar calendarUrl() names.
    QString start()
    {
        const bool first = m_port == 0;
        if (first) {
            if (!m_dir.isValid())
                return QStringLiteral("no temporary folder");
            m_port = freePort();
            if (m_port == 0)
                return QStringLiteral("no free port on 127.0.0.1");
            if (QString why = prepare(); !why.isEmpty())
                return why;
        }
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments(arguments());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("%1 did not start: %2")
                .arg(name(m_kind), m_process.errorString());
        if (QString why = waitForPort(); !why.isEmpty())
            return why;
        if (first && m_kind != Kind::Xandikos) {
            // Radicale makes the user's own collection on the first request; the calendar in it
            // is made here, as Xandikos makes its own.
            QString why;
            if (makeCalendar(QStringLiteral("calendar"), &why).isEmpty())
                return why;
        }
        return {};
    }

    // Ends the server; start() runs it again on the same port with the same calendars.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString user() const { return QStringLiteral("kelvaro"); }
    QString password() const { return QStringLiteral("tiger lily 7"); }
    quint16 port() const { return m_port; }
    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // Everything the server wrote to its output so far, for a failure's message.
    QString output() { return QString::fromUtf8(m_process.readAll()); }

    QUrl serverUrl() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                        .arg(m_kind == Kind::RadicaleTls ? u"https" : u"http")
                        .arg(m_port));
    }
    // The calendar the server starts with.
    QUrl calendarUrl() const
    {
        return serverUrl().resolved(QUrl(homePath() + QStringLiteral("calendar/")));
    }
    QString homePath() const
    {
        return m_kind == Kind::Xandikos ? u'/' + user() + QStringLiteral("/calendars/")
                                        : u'/' + user() + u'/';
    }

    // Makes an empty calendar collection named name (a fresh name when empty) and returns its
    // address; empty with *problem set when the server refused. components: what it may hold
    // ("VTODO"), when not the server's choice.
    QUrl makeCalendar(QString name, QString* problem, const QString& components = {})
    {
        if (name.isEmpty())
            name = QUuid::createUuid().toString(QUuid::Id128);
        QUrl url = serverUrl().resolved(QUrl(homePath() + name + u'/'));
        QByteArray body;
        if (!components.isEmpty()) {
            body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                   "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                   "<d:set><d:prop><c:supported-calendar-component-set><c:comp name=\"" +
                   components.toUtf8() +
                   "\"/></c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
        }
        const int status = request("MKCALENDAR", url, body);
        if (status != 201) {
            *problem = QStringLiteral("MKCALENDAR %1 answered %2: %3")
                           .arg(url.toString())
                           .arg(status)
                           .arg(output());
            return {};
        }
        return url;
    }

    // Sends one request as the user (trusting the test's certificate) and returns the HTTP
    // status, 0 when none came.
    int request(const QByteArray& method, const QUrl& url, const QByteArray& body = {})
    {
        QNetworkRequest request(url);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/xml"));
        request.setRawHeader("Authorization",
                             "Basic " + (user() + u':' + password()).toUtf8().toBase64());
        if (m_kind == Kind::RadicaleTls) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(certificatePath());
            request.setSslConfiguration(tls);
        }
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20'000, reply, &QNetworkReply::abort);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

private:

    QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(p.readAll()));
        return {};
    }

    QString write(const QString& file, const QString& text)
    {
        QFile f(m_dir.filePath(file));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            return QStringLiteral("cannot write %1").arg(f.fileName());
        return {};
    }

    QString prepare()
    {
        if (m_kind == Kind::Xandikos)
            return {};
        const bool tls = m_kind == Kind::RadicaleTls;
        if (tls) {
            QString why =
                run(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                     QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                     QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                     QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                     m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                     certificatePath()});
            if (!why.isEmpty())
                return why;
        }
        if (QString why = write(QStringLiteral("users"), user() + u':' + password() + u'\n');
            !why.isEmpty())
            return why;
        const QString config =
            QStringLiteral("[server]\nhosts = 127.0.0.1:%1\nssl = %2\n")
                .arg(m_port)
                .arg(tls ? u"True" : u"False") +
            (tls ? QStringLiteral("certificate = %1\nkey = %2\n")
                       .arg(certificatePath(), m_dir.filePath(QStringLiteral("key.pem")))
                 : QString()) +
            QStringLiteral("[auth]\ntype = htpasswd\nhtpasswd_filename = %1\n"
                           "htpasswd_encryption = plain\ndelay = 0\n"
                           "[rights]\ntype = owner_only\n"
                           "[storage]\nfilesystem_folder = %2\n"
                           "[web]\ntype = none\n"
                           "[logging]\nlevel = warning\n")
                .arg(m_dir.filePath(QStringLiteral("users")),
                     m_dir.filePath(QStringLiteral("collections")));
        return write(QStringLiteral("config"), config);
    }

    QStringList arguments() const
    {
        if (m_kind == Kind::Xandikos) {
            return {QStringLiteral("-m"),         QStringLiteral("xandikos.web"),
                    QStringLiteral("-d"),         m_dir.filePath(QStringLiteral("data")),
                    QStringLiteral("--defaults"), QStringLiteral("-l"),
                    QStringLiteral("127.0.0.1"),  QStringLiteral("-p"),
                    QString::number(m_port),      QStringLiteral("--current-user-principal"),
                    u'/' + user() + u'/'};
        }
        return {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"),
                m_dir.filePath(QStringLiteral("config"))};
    }

    // Tries the port until it takes a connection, for at most 20 s, and stops at once when the
    // server ends.
    QString waitForPort()
    {
        const QDeadlineTimer deadline(20'000);
        while (!deadline.hasExpired()) {
            if (m_process.state() == QProcess::NotRunning) {
                return QStringLiteral("%1 ended at start: %2")
                    .arg(name(m_kind), QString::fromUtf8(m_process.readAll()));
            }
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(100))
                return {};
            m_process.waitForFinished(50); // returns early when the server ends
        }
        return QStringLiteral("%1 did not open port %2 within 20 s: %3")
            .arg(name(m_kind))
            .arg(m_port)
            .arg(QString::fromUtf8(m_process.readAll()));
    }

    Kind m_kind;
    QTemporaryDir m_dir;
    QProcess m_process;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
};

} // namespace kelvaro::test
