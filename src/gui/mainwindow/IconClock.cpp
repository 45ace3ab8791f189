#include "gui/mainwindow/IconClock.h"

#include "gui/mainwindow/ClockIconText.h"
#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"
#include "store/Settings.h"
#include "store/StoreEvents.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 1740;
constexpr int ClientHeight = 315;
// Kept free above the bottom edge for a panel there.
constexpr int BottomPanel = 425;
const QColor Cyan(0, 255, 255);

QLabel* textBox(QWidget* parent, const QString& name, const QString& text, int minimumWidth)
{
    auto* box = new QLabel(text, parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(minimumWidth);
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, Cyan);
    box->setPalette(p);
    return box;
}

// The widest date the icon can show in this font: every weekday and month name of the locale,
// with a two-digit day.
int widestDate(const QFontMetrics& metrics)
{
    const QLocale locale;
    int day = 0, month = 0;
    for (int i = 1; i <= 7; ++i)
        day = std::max(day, metrics.horizontalAdvance(locale.dayName(i, QLocale::ShortFormat)));
    for (int i = 1; i <= 12; ++i)
        month =
            std::max(month, metrics.horizontalAdvance(locale.monthName(i, QLocale::ShortFormat)));
    return day + month + metrics.horizontalAdvance(QStringLiteral(",  00"));
}

} // namespace

IconClock::IconClock(StoreContext& ctx, std::function<void()> restoreMainWindow, QWidget* parent)
    // A tool window stays out of the taskbar; the icon has no frame to drag, so it is dragged by
    // its face.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_ctx(ctx),
      m_restoreMainWindow(std::move(restoreMainWindow))
{
    setObjectName(QStringLiteral("IconClock"));
    setWindowTitle(QStringLiteral("Kelvaro v1.0 Beta"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    const Twips twips(logicalDpiY());
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QSize picture = twips.size(270, 285);
    Image1->setPixmap(ProgramIcon().pixmap(std::min(picture.width(), picture.height())));
    Image1->setFixedSize(picture);
    Image1->installEventFilter(this);

    QFont bold = font;
    bold.setBold(true);
    Text1 = textBox(this, QStringLiteral("Text1"), QStringLiteral("00:00"),
                    std::max(twips.toPixels(615),
                             QFontMetrics(bold).horizontalAdvance(QStringLiteral("00:00")) + 4));
    Text1->setFont(bold);
    Text2 = textBox(this, QStringLiteral("Text2"), QStringLiteral("xx, xxx xx"),
                    std::max(twips.toPixels(840), widestDate(QFontMetrics(font)) + 4));

    auto* layout = new QHBoxLayout(this);
    const int margin = twips.toPixels(15);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    layout->addWidget(Image1);
    layout->addWidget(Text1);
    layout->addWidget(Text2);
    // At least the icon's own size, and wide enough for its texts in the face this system has.
    setFixedSize(twips.size(ClientWidth, ClientHeight).expandedTo(layout->sizeHint()));
    placeOnScreen();

    // On the screen, the icon keeps to "Clock icon always on top" as the settings say now.
    if (m_ctx.events)
        connect(m_ctx.events, &StoreEvents::settingsChanged, this, [this] {
            if (isVisible())
                SetOnTop(this, m_ctx.state.ClockOnTop);
        });
}

void IconClock::placeOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const Twips twips(logicalDpiY());
    const QRect area = screen->geometry();
    const int screenWidth = twips.fromPixels(area.width());
    const int screenHeight = twips.fromPixels(area.height());
    const int width = twips.fromPixels(this->width());
    const int height = twips.fromPixels(this->height());
    SharedState& s = m_ctx.state;
    if (s.ClockLeft > screenWidth - width)
        s.ClockLeft = screenWidth - width;
    else if (s.ClockLeft < 0)
        s.ClockLeft = 0;
    if (s.ClockTop > screenHeight - height)
        s.ClockTop = screenHeight - (height + BottomPanel);
    else if (s.ClockTop < 0)
        s.ClockTop = 0;
    move(area.topLeft() + twips.point(s.ClockLeft, s.ClockTop));
}

void IconClock::setTexts(const QString& time, const QString& date)
{
    Text1->setText(time);
    Text2->setText(date);
}

QString IconClock::timeText() const
{
    return Text1->text();
}

QString IconClock::dateText() const
{
    return Text2->text();
}

void IconClock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void IconClock::Form_Activate()
{
    const QDateTime now = m_ctx.clock.now();
    setTexts(iconTimeText(now.time(), QString(), false), iconDateText(now.date(), m_ctx.locale));
    raise();
    SetOnTop(this, m_ctx.state.ClockOnTop);
}

void IconClock::Image1_DblClick()
{
    m_ctx.state.AutoClose = false;
    close();
}

void IconClock::discard()
{
    m_discarded = true;
    close();
}

void IconClock::closeEvent(QCloseEvent* event)
{
    // Where the icon stands, read while it is still on the screen: once hidden, the window system
    // may report another place for it (the corner), which would then be stored.
    const QPoint place = pos() - (screen() ? screen()->geometry().topLeft() : QPoint());
    // Gone from the screen first: bringing the main window back closes a shown clock icon.
    hide();
    // However the icon goes, the main window comes back: without the icon it may be out of reach.
    if (m_restoreMainWindow)
        m_restoreMainWindow();
    event->accept();
    if (m_discarded || !windowPlacesKnown())
        return;
    SharedState& s = m_ctx.state;
    const Twips twips(logicalDpiY());
    if (place == twips.point(s.ClockLeft, s.ClockTop))
        return;
    updateOptions(m_ctx, [&](SharedState& settings) {
        settings.ClockLeft = twips.fromPixels(place.x());
        settings.ClockTop = twips.fromPixels(place.y());
    });
}

bool IconClock::eventFilter(QObject* watched, QEvent* event)
{
    // The picture restores the main window and takes no part in dragging.
    if (watched == Image1) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            Image1_DblClick();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void IconClock::keyPressEvent(QKeyEvent* event)
{
    // The way back from the keyboard, for a user who reached the icon without a mouse.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return Image1_DblClick();
    QWidget::keyPressEvent(event);
}

void IconClock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Where the desktop moves windows itself (Wayland), it is asked to; elsewhere the icon
    // follows the mouse.
    if (!windowPlacesKnown() && windowHandle() && windowHandle()->startSystemMove())
        return;
    Dragging = true;
    m_grab = event->position().toPoint();
}

void IconClock::mouseMoveEvent(QMouseEvent* event)
{
    if (Dragging)
        move(event->globalPosition().toPoint() - m_grab);
}

void IconClock::mouseReleaseEvent(QMouseEvent* event)
{
    Dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace kelvaro
