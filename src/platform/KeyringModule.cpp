/*
 * Hands each password call to the keyring made by a loaded module, or queues a NoKeyring answer
 * when there is none.
 */
#include "platform/KeyringModule.h"

#include "platform/ModuleLoader.h"

namespace kelvaro {

KeyringModule::KeyringModule(QStringList folders) : m_folders(std::move(folders)) {}

KeyringModule::~KeyringModule() = default;

Keyring* KeyringModule::keyring()
{
    if (m_tried)
        return m_keyring.get();
    // Set before the load, so a failed try counts too: later calls get null at once and the
    // warning is not repeated.
    m_tried = true;
    using Make = Keyring* (*)();
    // A null from make() ends like a failed load, in NoKeyring answers, but without the loader's
    // warning.
    if (const auto make = reinterpret_cast<Make>(
            loadModuleEntry(m_folders, KeyringModuleFile, KeyringModuleEntry, "the keyring module",
                            "the sync's password is asked for")))
        m_keyring.reset(make());
    return m_keyring.get();
}

void KeyringModule::answerNoKeyring(Answer answer)
{
    // Queued although the result is already known, so the callback does not run inside the
    // caller's own call.
    QMetaObject::invokeMethod(
        &m_answers, [answer = std::move(answer)] { answer(Result::NoKeyring, QString()); },
        Qt::QueuedConnection);
}

void KeyringModule::readPassword(const QString& account, Answer answer)
{
    if (Keyring* loaded = keyring())
        loaded->readPassword(account, std::move(answer));
    else
        answerNoKeyring(std::move(answer));
}

void KeyringModule::writePassword(const QString& account, const QString& password, Answer answer)
{
    if (Keyring* loaded = keyring())
        loaded->writePassword(account, password, std::move(answer));
    else
        answerNoKeyring(std::move(answer));
}

void KeyringModule::deletePassword(const QString& account, Answer answer)
{
    if (Keyring* loaded = keyring())
        loaded->deletePassword(account, std::move(answer));
    else
        answerNoKeyring(std::move(answer));
}

} // namespace kelvaro
