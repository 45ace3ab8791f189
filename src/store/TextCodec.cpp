/*
 * Reads bytes in the system's encoding, falling back to Windows-1252 or Latin-1 when they do not
 * fit; writing uses the system's encoding alone.
 */
#include "store/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kelvaro {

QString decodeFileText(const QByteArray& bytes)
{
    // Stateless makes a character cut off at the end count as an error.
    QStringDecoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString text = system.decode(bytes);
    if (!system.hasError())
        return text;
    QStringDecoder windows("Windows-1252");
    if (windows.isValid())
        return windows.decode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray encodeFileText(const QString& text)
{
    QStringEncoder system(QStringConverter::System);
    return system.encode(text);
}

} // namespace kelvaro
