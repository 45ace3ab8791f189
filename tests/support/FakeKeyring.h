#pragma once

#include "platform/Keyring.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <map>

namespace kelvaro::test {

// A keyring in memory that answers a moment later, as a real one does (after the event loop has
// turned), never within the call. `result` is what it answers: NoKeyring for a desktop without
// one, Failed for one that stays locked. `calls` records "read user@host", "write user@host" and
// "delete user@host", without the password.
class FakeKeyring final : public Keyring {
public:
    Result result = Result::Ok;
    std::map<QString, QString> passwords;
    QStringList calls;

    void readPassword(const QString& account, Answer answer) override
    {
        calls << QStringLiteral("read ") + account;
        later([this, account, answer] {
            if (result != Result::Ok)
                return answer(result, {});
            const auto found = passwords.find(account);
            if (found == passwords.end())
                return answer(Result::NotFound, {});
            answer(Result::Ok, found->second);
        });
    }

    void writePassword(const QString& account, const QString& password, Answer answer) override
    {
        calls << QStringLiteral("write ") + account;
        later([this, account, password, answer] {
            if (result == Result::Ok)
                passwords[account] = password;
            answer(result, {});
        });
    }

    void deletePassword(const QString& account, Answer answer) override
    {
        calls << QStringLiteral("delete ") + account;
        later([this, account, answer] {
            if (result == Result::Ok)
                passwords.erase(account);
            answer(result, {});
        });
    }

private:
    template <typename F> void later(F f) { QTimer::singleShot(0, &m_context, std::move(f)); }
    QObject m_context;
};

} // namespace kelvaro::test
