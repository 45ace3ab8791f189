/*
 * Turns the board's display list into text lines, rebuilding the list first so that they match
 * today's date.
 */
#include "store/Agenda.h"

#include "store/Recurrence.h"

namespace kelvaro {

QStringList agendaLines(StoreContext& ctx)
{
    BuildShownList(ctx);
    const SharedState& s = ctx.state;
    // The notice for an empty list sits in row 1, though the count is 0.
    if (s.ShownCount == 0)
        return {s.Shown(1, ShownField::Title).string()};
    QStringList lines;
    const QDate today = ctx.clock.today();
    for (int r = 1; r <= s.ShownCount; ++r)
        lines << agendaLine(s.Shown.row(r), today, ctx.locale);
    return lines;
}

QString agendaLine(const ShownTable::Row& row, QDate today, const DateLocale& locale)
{
    const QString title = row[ShownField::Title - 1].toText(locale);
    // A title "a\r\nb" becomes "a b".
    return dayLabel(row, today, locale).caption + u'\t' +
           QString(title).replace(u'\n', u' ').remove(u'\r');
}

} // namespace kelvaro
