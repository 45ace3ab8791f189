#include "gui/widgets/ProgramIcon.h"

namespace kelvaro {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace kelvaro
