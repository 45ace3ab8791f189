#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QWidget>
#include <initializer_list>

namespace kelvaro {

// Colour settings are kept as 0xBBGGRR (red in the low byte), the way the settings file has
// always written them: &HE0E0E0 is light grey, &HFF is red.
inline QColor colourFromBgr(qint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Gives the text boxes the background colour bgr (TextBackColor).
inline void setTextBackground(std::initializer_list<QWidget*> boxes, qint32 bgr)
{
    const QColor back = colourFromBgr(bgr);
    for (QWidget* box : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        box->setPalette(p);
    }
}

// Gives read-only boxes the background colour bgr (TextBackColor) and black text, set rather
// than inherited: a frame around them may colour its caption, and the desktop's own text colour
// may be light.
inline void setTextColours(const QList<QWidget*>& boxes, qint32 bgr)
{
    const QColor back = colourFromBgr(bgr);
    for (QWidget* box : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Text, Qt::black);
        box->setPalette(p);
    }
}

} // namespace kelvaro
