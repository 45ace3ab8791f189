#include "store/DateLocale.h"

namespace kelvaro {

namespace {

// Widens every two-digit year ("yy" not part of "yyyy") to four digits. By hand rather than with a
// regular expression: this runs at every start, and compiling one maps half a megabyte of PCRE.
QString withFourDigitYear(const QString& format)
{
    QString wide;
    wide.reserve(format.size() + 2);
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == u'y')
            ++run;
        if (run == 0) {
            wide += format[i++];
            continue;
        }
        wide += QString(run == 2 ? 4 : run, u'y');
        i += run;
    }
    return wide;
}

} // namespace

namespace {

constexpr qsizetype CacheLimit = 4096;

// Years whose text in a four-digit-year format has exactly four digits.
bool hasFourDigitYear(QDate date)
{
    return date.year() >= 1000 && date.year() <= 9999;
}

// Whether the locale writes dates in a form it reads back unchanged: day, month and the full year
// all in the text. A handful of telling dates decides it: different days, months and years, the
// end of a month, a leap day and the ends of the four-digit years.
bool readsBack(const QLocale& locale, const QString& format)
{
    static const QDate samples[] = {
        QDate(1000, 1, 1),   QDate(1900, 2, 28), QDate(1961, 10, 31), QDate(2000, 2, 29),
        QDate(2026, 12, 11), QDate(2027, 7, 4),  QDate(9999, 12, 31),
    };
    for (const QDate date : samples) {
        if (locale.toDate(locale.toString(date, format), format) != date)
            return false;
    }
    return true;
}

void appendNumber(QString& text, int number, int width)
{
    if (width == 2 || number >= 10)
        text += QChar(u'0' + number / 10 % 10);
    text += QChar(u'0' + number % 10);
}

} // namespace

DateLocale::DateLocale(const QLocale& locale)
    : m_locale(locale), m_shortFormat(withFourDigitYear(locale.dateFormat(QLocale::ShortFormat))),
      m_readsBack(readsBack(m_locale, m_shortFormat))
{
    if (m_locale.zeroDigit() == u"0")
        m_formatParts = formatParts(m_shortFormat);
    for (const DatePart& part : m_formatParts) {
        if (part.kind == DatePart::MonthName || part.kind == DatePart::LongMonthName) {
            const auto type =
                part.kind == DatePart::MonthName ? QLocale::ShortFormat : QLocale::LongFormat;
            for (int month = 1; month <= 12; ++month)
                m_monthNames << m_locale.monthName(month, type);
            break;
        }
    }
}

// The parts of a format made only of d, dd, M, MM, MMM or MMMM (one of the two names) and yyyy
// between characters that are no letter or quote; nothing for any other, such as "dd MMM yy",
// "ddd d/M/yyyy" or "d.MM.yy 'г'.".
std::vector<DateLocale::DatePart> DateLocale::formatParts(const QString& format)
{
    std::vector<DatePart> parts;
    bool names = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u'd' && run <= 2)
            parts.push_back({run == 1 ? DatePart::Day : DatePart::Day2, {}});
        else if (c == u'M' && run <= 2)
            parts.push_back({run == 1 ? DatePart::Month : DatePart::Month2, {}});
        else if (c == u'M' && run <= 4 && !names)
            parts.push_back({run == 3 ? DatePart::MonthName : DatePart::LongMonthName, {}});
        else if (c == u'y' && run == 4)
            parts.push_back({DatePart::Year4, {}});
        else if (c.isLetter() || c == u'\'')
            return {};
        else if (!parts.empty() && parts.back().kind == DatePart::Text)
            parts.back().text += format.mid(i, run);
        else
            parts.push_back({DatePart::Text, format.mid(i, run)});
        names = names || parts.back().kind == DatePart::MonthName ||
                parts.back().kind == DatePart::LongMonthName;
        i += run;
    }
    return parts;
}

QString DateLocale::writeByHand(QDate date) const
{
    QString text;
    text.reserve(m_shortFormat.size() + 2);
    for (const DatePart& part : m_formatParts) {
        switch (part.kind) {
        case DatePart::Day:
        case DatePart::Day2:
            appendNumber(text, date.day(), part.kind == DatePart::Day2 ? 2 : 1);
            break;
        case DatePart::Month:
        case DatePart::Month2:
            appendNumber(text, date.month(), part.kind == DatePart::Month2 ? 2 : 1);
            break;
        case DatePart::MonthName:
        case DatePart::LongMonthName:
            text += m_monthNames.at(date.month() - 1);
            break;
        case DatePart::Year4:
            appendNumber(text, date.year() / 100, 2);
            appendNumber(text, date.year() % 100, 2);
            break;
        case DatePart::Text:
            text += part.text;
            break;
        }
    }
    return text;
}

QString DateLocale::shortDate(QDate date) const
{
    const qint64 day = date.toJulianDay();
    if (const auto known = m_formatted.constFind(day); known != m_formatted.cend())
        return *known;
    if (m_formatted.size() >= CacheLimit)
        m_formatted.clear();
    // Years of other than four digits are written by QLocale, with its sign and padding.
    QString text = !m_formatParts.empty() && hasFourDigitYear(date)
                       ? writeByHand(date)
                       : m_locale.toString(date, m_shortFormat);
    m_formatted.insert(day, text);
    if (m_readsBack && hasFourDigitYear(date)) {
        // Reading a date text costs several times what writing it does.
        if (m_parsed.size() >= CacheLimit)
            m_parsed.clear();
        m_parsed.insert(text, date);
    }
    return text;
}

QDate DateLocale::parseShortDate(const QString& text) const
{
    if (const auto known = m_parsed.constFind(text); known != m_parsed.cend())
        return *known;
    QDate date = m_locale.toDate(text, m_shortFormat);
    if (!date.isValid()) {
        // Text kept from another format (a file's year-month-day form) still means its date.
        date = QDate::fromString(text, Qt::ISODate);
    }
    if (m_parsed.size() >= CacheLimit)
        m_parsed.clear();
    m_parsed.insert(text, date);
    return date;
}

QString DateLocale::dayName(QDate date) const
{
    return m_locale.toString(date, QStringLiteral("ddd"));
}

QDate DateLocale::parseTypedDate(const QString& typed) const
{
    const QString text = typed.simplified();
    if (text.isEmpty())
        return {};
    const QStringList ownFormats = {
        m_shortFormat,
        m_locale.dateFormat(QLocale::ShortFormat),
        m_locale.dateFormat(QLocale::LongFormat),
        m_locale.dateFormat(QLocale::NarrowFormat),
    };
    for (const QString& format : ownFormats) {
        const QDate date = m_locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    static const QStringList common = {
        QStringLiteral("yyyy-M-d"),         QStringLiteral("d-M-yyyy"),
        QStringLiteral("d.M.yyyy"),         QStringLiteral("d/M/yyyy"),
        QStringLiteral("MMM d yyyy"),       QStringLiteral("MMM d, yyyy"),
        QStringLiteral("MMMM d yyyy"),      QStringLiteral("MMMM d, yyyy"),
        QStringLiteral("d MMM yyyy"),       QStringLiteral("d MMMM yyyy"),
        QStringLiteral("d-MMM-yyyy"),       QStringLiteral("ddd MMM d yyyy"),
        QStringLiteral("dddd d MMMM yyyy"),
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const QLocale& names : {m_locale, english}) {
        for (const QString& format : common) {
            const QDate date = names.toDate(text, format);
            if (date.isValid())
                return date;
        }
    }
    return {};
}

} // namespace kelvaro
