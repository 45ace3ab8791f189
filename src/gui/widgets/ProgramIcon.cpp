#include "gui/widgets/ProgramIcon.h"

#include <QGuiApplication>

namespace kelvaro {

QIcon ProgramIcon()
{
    // Once the program has made it its windows' icon, the tray shares that one: every size is
    // decoded when the icon is made, a megabyte of pixmaps for each copy.
    if (QIcon made = QGuiApplication::windowIcon(); !made.isNull())
        return made;
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace kelvaro
