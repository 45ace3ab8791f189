/*
 * Reads one table cell in the form a caller asks for, as text, date, number or flag, and compares
 * two cells. The methods branch on kind(), which casts the variant's index, so Kind and the
 * variant's list of types must keep the same order. A kind that does not fit gives a neutral
 * result, such as an empty text, 0 or an invalid date. leadingNumber and isNumeric share
 * scanNumber: the first takes a number at the start, the second wants nothing after it.
 */
#include "store/Value.h"

#include "store/DateLocale.h"

#include <algorithm>
#include <cmath>

namespace kelvaro {

bool Value::isBlank() const
{
    return isEmpty() || (isString() && std::get<QString>(m_data).isEmpty());
}

QString Value::toText(const DateLocale& locale) const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::String:
        return std::get<QString>(m_data);
    case Kind::Integer:
        return QString::number(std::get<qint16>(m_data));
    case Kind::Double:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
        return QString::number(std::get<double>(m_data), 'g', 15);
    case Kind::Date:
        return locale.shortDate(std::get<QDate>(m_data));
    case Kind::Boolean:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

QString Value::string() const
{
    return isString() ? std::get<QString>(m_data) : QString();
}

QDate Value::toDate(const DateLocale& locale) const
{
    if (isDate())
        return std::get<QDate>(m_data);
    if (isString())
        return locale.parseShortDate(std::get<QString>(m_data));
    return {};
}

namespace {

// Reads an optional sign, digits and an optional fraction from the start of text (after blanks).
// Returns the number of characters that form the number, 0 when there is none.
qsizetype scanNumber(QStringView text, qsizetype from, double* value)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double result = 0;
    bool anyDigit = false;
    // isDigit() also accepts the digits of other scripts, for which subtracting '0' gives no digit
    // value; the test below 128 leaves only 0 to 9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        result = result * 10 + (text[i].unicode() - '0');
        anyDigit = true;
        ++i;
    }
    // Both "5." and ".5" count as numbers; a lone "." leaves anyDigit false, so nothing is read.
    if (i < n && text[i] == u'.') {
        double scale = 0.1;
        qsizetype j = i + 1;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            result += (text[j].unicode() - '0') * scale;
            scale /= 10;
            anyDigit = true;
            ++j;
        }
        if (anyDigit)
            i = j;
    }
    if (!anyDigit)
        return 0;
    *value = negative ? -result : result;
    return i - from;
}

qsizetype skipBlanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    return i;
}

} // namespace

int Value::leadingNumber() const
{
    switch (kind()) {
    case Kind::Integer:
        return std::get<qint16>(m_data);
    case Kind::Double:
        return static_cast<int>(std::trunc(std::get<double>(m_data)));
    case Kind::Boolean:
        return std::get<bool>(m_data) ? -1 : 0;
    case Kind::String: {
        const QString& text = std::get<QString>(m_data);
        double value = 0;
        // "  14 days" gives 14: the two blanks are skipped and the scan stops after the 4.
        if (scanNumber(text, skipBlanks(text), &value) == 0)
            return 0;
        // Advance warnings are a few days; clamp so that a long digit string cannot overflow.
        return static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
    }
    default:
        return 0;
    }
}

bool Value::isNumeric() const
{
    switch (kind()) {
    case Kind::Integer:
    case Kind::Double:
        return true;
    case Kind::String: {
        const QString text = std::get<QString>(m_data).trimmed();
        double value = 0;
        // For "12 days" the scan ends after 2 of 7 characters, so it is not numeric; neither is
        // "1e5", where it ends after 1 of 3.
        return !text.isEmpty() && scanNumber(text, 0, &value) == text.size();
    }
    default:
        return false;
    }
}

qint16 Value::integer() const
{
    return kind() == Kind::Integer ? std::get<qint16>(m_data) : qint16(0);
}

double Value::number() const
{
    if (kind() == Kind::Double)
        return std::get<double>(m_data);
    return kind() == Kind::Integer ? std::get<qint16>(m_data) : 0.0;
}

QDate Value::date() const
{
    return isDate() ? std::get<QDate>(m_data) : QDate();
}

bool Value::boolean() const
{
    return kind() == Kind::Boolean && std::get<bool>(m_data);
}

bool operator==(const Value& a, const Value& b)
{
    using Kind = Value::Kind;
    if (a.isNull() || b.isNull())
        return false;
    const auto isNumber = [](const Value& v) {
        return v.kind() == Kind::Integer || v.kind() == Kind::Double;
    };
    // Two empty cells are equal, since other is then blank. A Boolean false is neither blank nor a
    // number, so it differs from the empty cell.
    if (a.isEmpty() || b.isEmpty()) {
        const Value& other = a.isEmpty() ? b : a;
        return other.isBlank() || (isNumber(other) && other.number() == 0);
    }
    if (isNumber(a) && isNumber(b))
        return a.number() == b.number();
    // Variants are equal only when they hold the same type: the string "3" and the Integer 3
    // differ.
    return a.m_data == b.m_data;
}

} // namespace kelvaro
