#include "platform/QtKeychainKeyring.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <qt6keychain/keychain.h>

namespace kelvaro {

namespace {

const QString Service = QStringLiteral("Kelvaro");
const QString SecretService = QStringLiteral("org.freedesktop.secrets");

} // namespace

QtKeychainKeyring::QtKeychainKeyring() = default;
QtKeychainKeyring::~QtKeychainKeyring() = default;

void QtKeychainKeyring::readPassword(const QString& account, Answer answer)
{
    start(new QKeychain::ReadPasswordJob(Service), account, std::move(answer));
}

void QtKeychainKeyring::writePassword(const QString& account, const QString& password,
                                      Answer answer)
{
    auto* job = new QKeychain::WritePasswordJob(Service);
    job->setTextData(password);
    start(job, account, std::move(answer));
}

void QtKeychainKeyring::deletePassword(const QString& account, Answer answer)
{
    start(new QKeychain::DeletePasswordJob(Service), account, std::move(answer));
}

void QtKeychainKeyring::start(QKeychain::Job* job, const QString& account, Answer answer)
{
    job->setKey(account);
    // Without a keyring QtKeychain could keep the password in a settings file in plain text; the
    // caller asks the user instead.
    job->setInsecureFallback(false);
    // The job deletes itself once it has answered, also when the keyring is gone by then: a job
    // ended early would leave the keyring's own callback pointing at nothing.
    job->setAutoDelete(true);
    QObject::connect(
        job, &QKeychain::Job::finished, &m_answers,
        [this, answer = std::move(answer)](QKeychain::Job* done) { answerJob(done, answer); });
    job->start();
}

void QtKeychainKeyring::answerJob(QKeychain::Job* job, const Answer& answer)
{
    switch (job->error()) {
    case QKeychain::NoError: {
        const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job);
        answer(Result::Ok, read != nullptr ? read->textData() : QString());
        return;
    }
    case QKeychain::EntryNotFound:
        answer(Result::NotFound, QString());
        return;
    case QKeychain::NoBackendAvailable:
        answer(Result::NoKeyring, QString());
        return;
    case QKeychain::OtherError:
        answerFailure(answer);
        return;
    default: // locked and not unlocked, access denied
        answer(Result::Failed, QString());
        return;
    }
}

// Through the Secret Service, QtKeychain reports a bus without a keyring on it, and no bus at all,
// as any other error, in words of the bus library's that may be translated. Whether a keyring is
// there is asked of the bus instead: no bus, or nobody owning the Secret Service's name after the
// keyring library tried to start it, is no keyring; a keyring that is there and said no failed.
void QtKeychainKeyring::answerFailure(const Answer& answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(Result::NoKeyring, QString());
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << SecretService;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), &m_answers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_answers,
                     [answer](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<bool> owned = *call;
                         call->deleteLater();
                         const bool absent = !owned.isError() && !owned.value();
                         answer(absent ? Result::NoKeyring : Result::Failed, QString());
                     });
}

} // namespace kelvaro
