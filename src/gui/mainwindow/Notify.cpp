#include "gui/mainwindow/Notify.h"

#include "gui/mainwindow/TextWrap.h"
#include "gui/widgets/WindowRoutines.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace kelvaro {

namespace {

constexpr int NoticeMs = 2000;
// The usual client area and the text's place in it, in twips; a longer notice makes both larger.
constexpr int ClientWidth = 4455;
constexpr int ClientHeight = 945;
constexpr int TextWidth = 3975;
constexpr int TextHeight = 495;

// The layout is drawn in twips (1440 to the inch) and placed at the screen's logical resolution.
class TwipScale {
public:
    explicit TwipScale(const QScreen* screen)
        : m_x(screen ? screen->logicalDotsPerInchX() : 96.0),
          m_y(screen ? screen->logicalDotsPerInchY() : 96.0)
    {
    }
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(x(left), y(top), x(width), y(height));
    }
    int x(int twips) const { return qRound(twips * m_x / 1440.0); }
    int y(int twips) const { return qRound(twips * m_y / 1440.0); }

private:
    qreal m_x;
    qreal m_y;
};

} // namespace

Notify::Notify(QWidget* parent)
    // A tool window has no taskbar entry; without minimize and maximize hints it has neither box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_frame1(new QFrame(this)), m_text1(new QLabel(m_frame1)),
      m_fakeButton(new QPushButton(this)), m_timer1(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Kelvaro"));
    setModal(true);

    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::Box);
    m_frame1->setFrameShadow(QFrame::Sunken);

    // A label rather than a text box: it shows no caret. setText() breaks the lines itself, so
    // that a path too long for a line is broken too rather than cut off.
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAlignment(Qt::AlignCenter);

    // Below the client area: never seen, only holds the focus. Pressing it does nothing.
    m_fakeButton->setObjectName(QStringLiteral("FakeButton"));
    m_fakeButton->setAutoDefault(false);
    const TwipScale twips(screen());
    placeControls(twips.x(TextWidth), twips.y(TextHeight));

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(NoticeMs);
    connect(m_timer1, &QTimer::timeout, this, &Notify::Timer1_Timer);
    // The two seconds count from the notice's making, whatever its text.
    m_timer1->start();
    m_fakeButton->setFocus();
}

void Notify::setText(const QString& text)
{
    const TwipScale twips(screen());
    const QFontMetrics metrics = m_text1->fontMetrics();
    // The window manager's frame is not known before the window is shown: leave it room.
    const int frameRoom = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect screenRoom = screen() ? screen()->availableGeometry() : QRect();
    const int maxHeight = screenRoom.height() - twips.y(ClientHeight - TextHeight) - frameRoom;
    const auto heightOf = [&](const QStringList& lines) {
        return int(lines.size()) * metrics.lineSpacing();
    };

    int width = twips.x(TextWidth);
    QStringList lines = wrapToWidth(text, metrics, width);
    if (!screenRoom.isEmpty() && heightOf(lines) > maxHeight) {
        // Too tall for the screen at the usual width: as wide as the screen allows instead.
        width = std::max(width, screenRoom.width() - twips.x(ClientWidth - TextWidth) - frameRoom);
        lines = wrapToWidth(text, metrics, width);
    }
    m_text1->setText(lines.join(u'\n'));
    int height = std::max(twips.y(TextHeight), m_text1->sizeHint().height());
    if (!screenRoom.isEmpty())
        height = std::min(height, maxHeight);
    placeControls(width, height);
}

void Notify::placeControls(int textWidth, int textHeight)
{
    // The frame and the window grow with the text, keeping their margins around it.
    const TwipScale twips(screen());
    const int wider = textWidth - twips.x(TextWidth);
    const int taller = textHeight - twips.y(TextHeight);
    setFixedSize(twips.x(ClientWidth) + wider, twips.y(ClientHeight) + taller);
    m_frame1->setGeometry(twips.rect(120, 0, 4215, 855).adjusted(0, 0, wider, taller));
    m_text1->setGeometry(twips.x(120), twips.y(240), textWidth, textHeight);
    m_fakeButton->setGeometry(twips.rect(480, 1200, 1935, 375).translated(0, taller));
}

void Notify::Timer1_Timer()
{
    m_timer1->stop();
    accept();
}

void Notify::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_fakeButton->setFocus();
    QDialog::changeEvent(event);
}

void Notify::keyPressEvent(QKeyEvent* event)
{
    // A dialog closes on Escape; a notice waits for its timer like for any other key.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Notify::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_fakeButton->setFocus();
}

void ShowNotice(const QString& text, QWidget* parent)
{
    // Guarded: the parent may go away while the notice waits, taking the notice with it.
    QPointer<Notify> notice = new Notify(parent);
    notice->setText(text);
    CenterForm(notice);
    notice->exec();
    delete notice;
}

} // namespace kelvaro
