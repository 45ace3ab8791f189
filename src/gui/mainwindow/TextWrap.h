#pragma once

#include <QStringList>

class QFontMetrics;

namespace kelvaro {

// Breaks text into lines no wider than width: at its own line breaks, then at blanks. A word too
// long for a line of its own (a path, an address) is cut after a separator such as "/" or "\"
// when one lies in the second half of what fits, else where the line is full.
QStringList wrapToWidth(const QString& text, const QFontMetrics& metrics, int width);

} // namespace kelvaro
