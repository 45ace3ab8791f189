#pragma once

#include "platform/Keyring.h"

#include <QStringList>
#include <memory>

namespace kelvaro {

// The file of the module that holds the desktop's keyring through QtKeychain, and the name of the
// function it makes its Keyring with.
inline constexpr char KeyringModuleFile[] = "kelvaro-keyring.so";
inline constexpr char KeyringModuleEntry[] = "kelvaroMakeKeyring1";

// The desktop's keyring, loaded from its module at the first call: only a program that syncs with
// a calendar server maps QtKeychain. A module that cannot be found or loaded leaves a warning on
// standard error, and every call answers NoKeyring, as on a desktop without a keyring: the caller
// then asks the user for the password.
class KeyringModule final : public Keyring {
public:
    // folders: where the module may lie, in order.
    explicit KeyringModule(QStringList folders);
    ~KeyringModule() override;
    KeyringModule(const KeyringModule&) = delete;
    KeyringModule& operator=(const KeyringModule&) = delete;

    void readPassword(const QString& account, Answer answer) override;
    void writePassword(const QString& account, const QString& password, Answer answer) override;
    void deletePassword(const QString& account, Answer answer) override;

    // Whether the module has been loaded.
    bool isLoaded() const { return m_keyring != nullptr; }

private:
    // The module's keyring, loaded at the first call; null when it could not be loaded.
    Keyring* keyring();
    // Answers NoKeyring later, from the event loop, as a keyring answers.
    void answerNoKeyring(Answer answer);

    QStringList m_folders;
    bool m_tried = false;
    std::unique_ptr<Keyring> m_keyring;
    // The receiver of the answers without a module: with it, they die with the keyring.
    QObject m_answers;
};

} // namespace kelvaro
