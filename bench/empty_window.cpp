// The yardstick for the start-up: an empty Qt window, shown and ended at its first paint.
//
//   bench_empty_window            quiet
//   bench_empty_window --split    with where the time went on standard error
//   bench_empty_window --stay     stays open: the yardstick for memory and for idle time
//   bench_empty_window --clock    stays open with a read-only line edit showing the time, set every
//                                 second: what any Qt window with a ticking clock pays when idle
//   bench_empty_window --clock-box  the same with the program's own clock box
//   bench_empty_window --tick     stays open with a timer waking it every second to do nothing
#include "EndAtThePaint.h"
#include "gui/widgets/ClockBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QElapsedTimer sinceMain;

void mark(bool on, const char* what)
{
    if (on)
        std::fprintf(stderr, "%8.2f ms  %s\n", double(sinceMain.nsecsElapsed()) / 1e6, what);
}

class EmptyWindow final : public QWidget {
public:
    EmptyWindow(bool split, bool stay) : m_split(split), m_done(stay) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_done)
            return;
        m_done = true;
        mark(m_split, "first paint");
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

private:
    bool m_split;
    bool m_done = false;
};

} // namespace

int main(int argc, char* argv[])
{
    sinceMain.start();
    const bool split = argc > 1 && qstrcmp(argv[1], "--split") == 0;
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool clock = mode == "--clock" || mode == "--clock-box";
    const bool tickOnly = mode == "--tick";
    const bool stay = mode == "--stay" || clock || tickOnly;
    QApplication app(argc, argv);
    mark(split, "application (display connection)");
    EmptyWindow window(split, stay);
    // Named before it is shown, so that its mapping can be told by its title.
    window.setWindowTitle(QStringLiteral("Empty window"));
    // The main window's size, so both draw and send the same number of pixels.
    window.resize(638, 407);
    QTimer tick;
    if (clock) {
        // The main window's time box: its place, its size and its read-only line edit, set every
        // second by a precise timer as the program's own clock is.
        QLineEdit* time =
            mode == "--clock-box" ? new kelvaro::ClockBox(&window) : new QLineEdit(&window);
        time->setReadOnly(true);
        time->setFocusPolicy(Qt::NoFocus);
        time->setGeometry(5, 17, 60, 19);
        time->setText(kelvaro::clockText(QTime::currentTime()));
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, time,
                         [time] { time->setText(kelvaro::clockText(QTime::currentTime())); });
        tick.start(1000);
    } else if (tickOnly) {
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &window, [] {});
        tick.start(1000);
    }
    window.show();
    mark(split, "shown");
    const int result = QApplication::exec();
    mark(split, "event loop left");
    kelvaro::bench::endAtThePaint(result);
}
