#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace kelvaro::test {

// Whether a desktop's title bar can show the whole caption of window: the caption in a bold face
// of the application's font, beside a window icon and three title-bar buttons of about 24 pixels
// each. A fixed-size window narrower than that shows its caption cut short.
inline bool captionFits(const QWidget& window)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    constexpr int IconAndButtons = 4 * 24;
    return window.width() >=
           QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + IconAndButtons;
}

} // namespace kelvaro::test
