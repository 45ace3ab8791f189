#include "gui/help/HelpMain.h"

#include "gui/help/HelpPage.h"
#include "gui/help/TopicLabel.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <optional>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 5550;
constexpr int ClientHeight = 6600;
constexpr int IndentStep = 360;
constexpr int Margin = 120;
const QColor LinkBlue(0, 0, 0xFF);

enum class Look {
    Title,     // bold 18 pt, centred
    Intro,     // plain black, centred
    MainTopic, // a link in bold 12 pt
    MainHead,  // a heading in blue bold 12 pt that opens its first topic
    Topic,     // a link
    Head,      // a heading in blue that opens its first topic
};

struct Entry {
    const char* name;
    const char* text;
    Look look;
    int indent;
    std::optional<HelpTopic> topic;
};

// From top to bottom. A heading opens the page of the first topic under it.
const Entry Entries[] = {
    {"Label1", "Contents", Look::Title, 0, {}},
    {"Label4", "Click any topic below for help:", Look::Intro, 0, {}},
    {"What_is", "What is Kelvaro?", Look::MainTopic, 0, HelpTopic::WhatIsKelvaro},
    {"Label3", "The user interface", Look::MainHead, 0, HelpTopic::General},
    {"General", "General", Look::Topic, 1, HelpTopic::General},
    {"New_Entry", "Entering a new message", Look::Topic, 1, HelpTopic::NewMessage},
    {"Label8", "Listing and editing existing messages", Look::Topic, 1, HelpTopic::ListAndEdit},
    {"Label9", "Using \"Simple Alarm\"", Look::Topic, 1, HelpTopic::SimpleAlarm},
    {"Label10", "Using \"Notes\"", Look::Topic, 1, HelpTopic::Notes},
    {"Label2", "Setting \"Options\"", Look::Head, 1, HelpTopic::MessageDefaults},
    {"Label11", "Message defaults", Look::Topic, 2, HelpTopic::MessageDefaults},
    {"Label7", "Program options", Look::Topic, 2, HelpTopic::ProgramOptions},
    {"Label12", "The menu bar", Look::Topic, 1, HelpTopic::MenuBar},
    {"ClockIconItem", "The clock icon", Look::Topic, 1, HelpTopic::ClockIcon},
    {"SyncItem", "Syncing with a calendar", Look::Topic, 1, HelpTopic::Sync},
    {"Label6", "Contacting the author", Look::MainTopic, 0, HelpTopic::ContactingTheAuthor},
};

void applyLook(QLabel* label, Look look)
{
    QFont font = label->font();
    QPalette palette = label->palette();
    switch (look) {
    case Look::Title:
        font.setPointSize(18);
        font.setBold(true);
        break;
    case Look::Intro:
        break;
    case Look::MainTopic:
    case Look::MainHead:
        font.setPointSize(12);
        font.setBold(true);
        break;
    case Look::Topic:
    case Look::Head:
        break;
    }
    if (look != Look::Title && look != Look::Intro)
        palette.setColor(QPalette::WindowText, LinkBlue);
    // Underlined are the links; the headings look like links without being underlined.
    font.setUnderline(look == Look::MainTopic || look == Look::Topic);
    label->setFont(font);
    label->setPalette(palette);
}

} // namespace

HelpMain::HelpMain(QWidget* parent)
    // A fixed size: nothing to enlarge.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HelpMain"));
    setWindowTitle(QStringLiteral("Kelvaro Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    const Twips twips(logicalDpiY());
    auto* layout = new QVBoxLayout(this);
    const int margin = twips.toPixels(Margin);
    layout->setContentsMargins(margin, margin, margin, margin);
    for (const Entry& entry : Entries) {
        const QString text = QString::fromUtf8(entry.text);
        QLabel* label = nullptr;
        if (entry.topic) {
            auto* topic = new TopicLabel(text, this);
            connect(topic, &TopicLabel::clicked, this, [this, t = *entry.topic] { openTopic(t); });
            label = topic;
        } else {
            label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
        }
        label->setObjectName(QString::fromUtf8(entry.name));
        applyLook(label, entry.look);
        // Rows share the height evenly; each label is only as wide as its text, so only the text
        // is a link.
        layout->addStretch(1);
        if (entry.look == Look::Title || entry.look == Look::Intro) {
            layout->addWidget(label, 0, Qt::AlignHCenter);
            continue;
        }
        auto* row = new QHBoxLayout;
        row->addSpacing(entry.indent * twips.toPixels(IndentStep));
        row->addWidget(label);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);

    setFixedSize(twips.size(ClientWidth, ClientHeight).expandedTo(sizeHint()));
}

void HelpMain::openTopic(HelpTopic topic)
{
    // A page closed a moment ago is still waiting to be deleted; it cannot be shown again.
    if (!page())
        m_page = new HelpPage(this);
    m_page->showTopic(topic);
    // A page not shown yet has no frame: it will get one like this window's.
    const QSize frame = frameGeometry().size() - size();
    const QSize pageFrame =
        m_page->isVisible() ? m_page->frameGeometry().size() : m_page->size() + frame;
    const Twips twips(logicalDpiX());
    m_page->move(helpPagePlace(pageFrame, screen()->availableGeometry(), twips.point(2000, 100)));
    bringForward(m_page);
}

HelpPage* HelpMain::page() const
{
    return m_page && m_page->isVisible() ? m_page.data() : nullptr;
}

void HelpMain::closeEvent(QCloseEvent* event)
{
    if (HelpPage* open = page())
        open->close();
    QWidget::closeEvent(event);
}

void HelpMain::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!focusWidget())
        findChild<QWidget*>(QStringLiteral("What_is"))->setFocus();
}

QPoint helpPagePlace(const QSize& pageFrame, const QRect& screen, const QPoint& offset)
{
    QPoint place(screen.x() + (screen.width() - pageFrame.width()) / 2,
                 screen.y() + (screen.height() - pageFrame.height()) / 2);
    place += offset;
    // Right and bottom first: on a screen too small for the page its top left stays visible.
    place.setX(qMax(screen.left(), qMin(place.x(), screen.right() + 1 - pageFrame.width())));
    place.setY(qMax(screen.top(), qMin(place.y(), screen.bottom() + 1 - pageFrame.height())));
    return place;
}

HelpMain* openHelp(WindowOpener<HelpMain>& contents)
{
    HelpMain* help = contents.windowOrNew();
    // Out of the taskbar first: a minimized window is not moved.
    help->setWindowState(help->windowState() & ~Qt::WindowMinimized);
    CenterForm(help);
    const Twips twips(help->logicalDpiX());
    help->move(help->pos() - twips.point(1500, 100));
    bringForward(help);
    return help;
}

} // namespace kelvaro
