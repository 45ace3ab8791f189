#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace kelvaro {

// The desktop's keyring (Secret Service, KWallet), where the sync's password is kept: never in a
// file of Kelvaro's, never in a log. Every call answers later through its callback, on the
// caller's thread, since a keyring may ask the user to unlock it.
class Keyring {
public:
    enum class Result {
        Ok,
        NotFound,     // no password kept for that account
        NoKeyring,    // no keyring on this desktop: the caller asks the user each start
        Failed        // the keyring refused (locked and not unlocked, denied, ...)
    };
    using Answer = std::function<void(Result result, const QString& password)>;

    virtual ~Keyring() = default;

    // account: "user@host" of the calendar server.
    virtual void readPassword(const QString& account, Answer answer) = 0;
    virtual void writePassword(const QString& account, const QString& password,
                               Answer answer) = 0;
    virtual void deletePassword(const QString& account, Answer answer) = 0;
};

} // namespace kelvaro
