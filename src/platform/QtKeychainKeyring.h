#pragma once

#include "platform/Keyring.h"

#include <QObject>

namespace QKeychain {
class Job;
}

namespace kelvaro {

// The keyring through QtKeychain: the Secret Service (GNOME Keyring, KeePassXC, KWallet's) over
// the session bus. Passwords are kept under the service "Kelvaro", keyed by the account. Never a
// plain-text file instead of a keyring: without one the caller hears NoKeyring.
//
// Constructing it touches nothing: the keyring is reached at the first call, so that a start-up
// that does not sync does not wait for it. Answers arrive from the event loop; none arrives after
// the keyring object is gone.
class QtKeychainKeyring final : public Keyring {
public:
    QtKeychainKeyring();
    ~QtKeychainKeyring() override;
    QtKeychainKeyring(const QtKeychainKeyring&) = delete;
    QtKeychainKeyring& operator=(const QtKeychainKeyring&) = delete;

    void readPassword(const QString& account, Answer answer) override;
    void writePassword(const QString& account, const QString& password, Answer answer) override;
    void deletePassword(const QString& account, Answer answer) override;

private:
    void start(QKeychain::Job* job, const QString& account, Answer answer);
    void answerJob(QKeychain::Job* job, const Answer& answer);
    void answerFailure(const Answer& answer);

    // The receiver of the jobs' and the bus's answers: with it, they die with the keyring.
    QObject m_answers;
};

} // namespace kelvaro
