// The module the program loads at its first keyring call: the desktop's keyring through
// QtKeychain.
#include "platform/KeyringModule.h"
#include "platform/QtKeychainKeyring.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kelvaro::Keyring* kelvaroMakeKeyring1()
{
    return new kelvaro::QtKeychainKeyring;
}
