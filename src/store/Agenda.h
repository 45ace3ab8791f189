#pragma once

#include "store/StoreContext.h"

#include <QStringList>

namespace kelvaro {

// The board's display list for today as lines of text: the day label, a tab and the title of
// each shown message, or the single line "No messages found..." when nothing is shown.
QStringList agendaLines(StoreContext& ctx);

// One line of the agenda: the day label of row, a tab and its title on one line.
QString agendaLine(const ShownTable::Row& row, QDate today, const DateLocale& locale);

} // namespace kelvaro
