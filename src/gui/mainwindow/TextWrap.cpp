#include "gui/mainwindow/TextWrap.h"

#include <QFontMetrics>

namespace kelvaro {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u'-' || c == u'_' || c == u'.' || c == u',';
}

// Pieces of word, each as wide as width allows, the last one possibly narrower.
QStringList breakWord(const QString& word, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    QString rest = word;
    while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
        qsizetype fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        qsizetype cut = fits;
        // A cut right after a separator reads as a path or an address, not as a broken word;
        // but not at the price of a line left mostly empty.
        for (qsizetype i = fits; i > fits / 2; --i) {
            if (isSeparator(rest[i - 1])) {
                cut = i;
                break;
            }
        }
        // Never between the two halves of a character outside the basic plane.
        if (cut < rest.size() && rest[cut].isLowSurrogate())
            cut = cut > 1 ? cut - 1 : cut + 1;
        pieces << rest.left(cut);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

} // namespace

QStringList wrapToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (QString paragraph : text.split(u'\n')) {
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(longer) <= width) {
                line = longer;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            QStringList pieces = breakWord(word, metrics, width);
            line = pieces.takeLast();
            lines << pieces;
        }
        lines << line;
    }
    return lines;
}

} // namespace kelvaro
