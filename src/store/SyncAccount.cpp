#include "store/SyncAccount.h"

#include "store/FileSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kelvaro {

namespace {

const QString AccountName = QStringLiteral("Sync.dat");
constexpr int DefaultInterval = 15;
constexpr int LongestInterval = 24 * 60;
// An account is a handful of short lines; anything this large is not one.
constexpr qint64 LargestFile = qint64{64} * 1024;

int intervalOf(const QString& value)
{
    bool ok = false;
    const int minutes = value.toInt(&ok);
    return ok && minutes >= 1 && minutes <= LongestInterval ? minutes : DefaultInterval;
}

// The address in a line, or nothing when the line holds no usable one.
std::optional<QUrl> addressOf(const QString& value)
{
    if (value.isEmpty())
        return QUrl();
    // Tolerant: an address typed into the file by hand with a blank in its path still reads.
    const QUrl url(value, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// The account the text holds; nothing when the text is not an account file.
std::optional<SyncAccount> parseAccount(const QString& text)
{
    SyncAccount account;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        const QStringView key = trimmed.first(equals).trimmed();
        const QString value = trimmed.sliced(equals + 1).trimmed().toString();
        if (key == u"server" || key == u"calendar") {
            const std::optional<QUrl> url = addressOf(value);
            if (!url)
                return std::nullopt;
            (key == u"server" ? account.server : account.calendar) = *url;
        } else if (key == u"user") {
            account.user = value;
        } else if (key == u"interval") {
            account.intervalMinutes = intervalOf(value);
        } else if (key == u"trust") {
            if (!value.isEmpty())
                account.trustedCertificates << value;
        }
        // Other keys may come from a later Kelvaro; this one has no use for them.
    }
    if (account.server.isEmpty())
        return std::nullopt;
    return account;
}

QString formatAccount(const SyncAccount& account)
{
    QString text = QStringLiteral(
        "# Kelvaro's calendar account. The password is kept in the desktop's keyring, not here.\n");
    // Encoded, an address is one line without blanks around it. A password typed into the address
    // stays out of the file: it belongs in the keyring.
    constexpr auto Written = QUrl::FullyEncoded | QUrl::RemovePassword;
    text += QStringLiteral("server=%1\n").arg(account.server.toString(Written));
    text += QStringLiteral("user=%1\n").arg(account.user);
    if (!account.calendar.isEmpty())
        text +=
            QStringLiteral("calendar=%1\n").arg(account.calendar.toString(QUrl::RemovePassword));
    text += QStringLiteral("interval=%1\n").arg(account.intervalMinutes);
    for (const QString& certificate : account.trustedCertificates)
        text += QStringLiteral("trust=%1\n").arg(certificate);
    return text;
}

// What makes the account impossible to write as lines that read back the same.
QString unwritable(const SyncAccount& account)
{
    if (account.server.isEmpty() || !addressOf(account.server.toString(QUrl::FullyEncoded)))
        return QStringLiteral("the server's address \"%1\" is not usable")
            .arg(account.server.toString(QUrl::RemoveUserInfo));
    if (!account.calendar.isEmpty() && !addressOf(account.calendar.toString(QUrl::FullyEncoded)))
        return QStringLiteral("the calendar's address \"%1\" is not usable")
            .arg(account.calendar.toString(QUrl::RemoveUserInfo));
    const auto oneLine = [](const QString& value) {
        return value.trimmed() == value && !value.contains(u'\n') && !value.contains(u'\r');
    };
    if (!oneLine(account.user))
        return QStringLiteral("the user name has a line break or blanks around it");
    for (const QString& certificate : account.trustedCertificates) {
        if (certificate.trimmed().isEmpty() || !oneLine(certificate))
            return QStringLiteral("a trusted certificate is not one line");
    }
    return {};
}

} // namespace

QString syncAccountPath(const QString& optionsFile)
{
    return QFileInfo(optionsFile).dir().filePath(AccountName);
}

AccountRead readSyncAccount(const QString& optionsFile, SyncAccount* account)
{
    QString ignored;
    return readSyncAccount(optionsFile, account, &ignored);
}

AccountRead readSyncAccount(const QString& optionsFile, SyncAccount* account, QString* keptAside)
{
    *account = SyncAccount();
    keptAside->clear();
    const QString path = syncAccountPath(optionsFile);
    QFile file(path);
    if (!file.exists())
        return AccountRead::Missing;
    std::optional<SyncAccount> read;
    if (file.open(QIODevice::ReadOnly) && file.size() <= LargestFile) {
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError() && !bytes.contains('\0'))
            read = parseAccount(text);
    }
    if (!read) {
        // Kept for the user to look at: the next account written replaces the file.
        *keptAside = keepCopyAside(path);
        return AccountRead::Damaged;
    }
    *account = *read;
    return AccountRead::Read;
}

bool writeSyncAccount(const QString& optionsFile, const SyncAccount& account, QString* error)
{
    if (const QString problem = unwritable(account); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    return writeFileAtomically(syncAccountPath(optionsFile), formatAccount(account).toUtf8(),
                               error);
}

bool removeSyncAccount(const QString& optionsFile, QString* error)
{
    QFile file(syncAccountPath(optionsFile));
    if (!file.exists() || file.remove())
        return true;
    *error = file.errorString();
    return false;
}

QString keyringAccountName(const SyncAccount& account)
{
    const QUrl& address = account.server.isEmpty() ? account.calendar : account.server;
    QString name = account.user + u'@' + address.host();
    if (address.port() != -1)
        name += u':' + QString::number(address.port());
    return name;
}

} // namespace kelvaro
