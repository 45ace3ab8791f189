#include "gui/widgets/ProgramIcon.h"

#include <QGuiApplication>

namespace kelvaro {

namespace {

constexpr int LargestSize = 256;
constexpr int LargestStartupSize = 64;

QIcon iconUpTo(int largest)
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        if (size <= largest)
            icon.addFile(QStringLiteral(":/icons/kelvaro-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

bool holdsEverySize(const QIcon& icon)
{
    return icon.availableSizes().contains(QSize(LargestSize, LargestSize));
}

} // namespace

QIcon ProgramIcon()
{
    // Once the program has made it its windows' icon, the tray shares that one: every size is
    // decoded when the icon is made, a megabyte of pixmaps for each copy.
    if (QIcon made = QGuiApplication::windowIcon(); holdsEverySize(made))
        return made;
    return iconUpTo(LargestSize);
}

QIcon StartupProgramIcon()
{
    return iconUpTo(LargestStartupSize);
}

void completeProgramIcon()
{
    if (!holdsEverySize(QGuiApplication::windowIcon()))
        QGuiApplication::setWindowIcon(iconUpTo(LargestSize));
}

} // namespace kelvaro
