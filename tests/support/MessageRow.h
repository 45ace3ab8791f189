#pragma once

#include "store/Table.h"

#include <QDate>
#include <QString>

namespace kelvaro::test {

// A message record as the program writes one: the date a date, seven days of advance warning.
inline MessageTable::Row messageRow(QDate date, const QString& title, const QString& body = {},
                                    const QString& repeat = QStringLiteral("ONCE"),
                                    const QString& alarm = {})
{
    MessageTable::Row r;
    r.fill(QString());
    r[Field::Date - 1] = date;
    r[Field::Title - 1] = title;
    r[Field::Body - 1] = body;
    r[Field::Repeat - 1] = repeat;
    r[Field::AdvanceDays - 1] = QStringLiteral("7");
    r[Field::AlarmTime - 1] = alarm;
    return r;
}

} // namespace kelvaro::test
