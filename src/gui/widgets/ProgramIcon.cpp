/*
 * Builds the icons from PNG resources, one file for each size up to a limit: 64 adds 16, 32, 48
 * and 64.
 */
#include "gui/widgets/ProgramIcon.h"

namespace kelvaro {

namespace {

QIcon iconUpTo(int largest)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        if (size <= largest)
            icon.addFile(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace

QIcon ProgramIcon()
{
    return iconUpTo(256);
}

QIcon WindowIcon()
{
    return iconUpTo(64);
}

} // namespace kelvaro
