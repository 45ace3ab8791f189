/*
 * Sets an environment variable for Qt's start and later unsets it.
 */
#include "app/SocketPainting.h"

#include <QByteArray>
#include <QtGlobal>

namespace kelvaro {

namespace {
const char* const NoSharedMemory = "QT_XCB_NO_MITSHM";
}

bool paintOverTheSocket()
{
    // Set but empty counts as set too.
    if (qEnvironmentVariableIsSet(NoSharedMemory))
        return false;
    qputenv(NoSharedMemory, QByteArrayLiteral("1"));
    return true;
}

void forgetSocketPaintingChoice(bool madeHere)
{
    // Unconditional, this would drop the user's own value.
    if (madeHere)
        qunsetenv(NoSharedMemory);
}

} // namespace kelvaro
