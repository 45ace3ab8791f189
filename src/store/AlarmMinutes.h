#pragma once

#include <QHash>
#include <QString>
#include <QTime>

namespace kelvaro {

// The minute of each alarm time text, read once and then remembered: the clock asks for every one
// of today's alarms each second, and reading a time through a format costs far more than finding
// the text again. What a text reads as never changes, so nothing needs forgetting but old texts.
class AlarmMinutes {
public:
    // As alarmMinute(text): invalid when the text is no time.
    QTime operator()(const QString& text);

private:
    QHash<QString, QTime> m_known;
};

} // namespace kelvaro
