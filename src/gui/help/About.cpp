/*
 * Lays out a small fixed-size window from an icon and a bold line of text, and opens it through an
 * opener that can hand back an existing window. openAbout restores, centres and raises the window
 * in the same way whether it is new or was already open.
 */
#include "gui/help/About.h"

#include "gui/widgets/ProgramIcon.h"
#include "gui/widgets/Twips.h"
#include "gui/widgets/WindowRoutines.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace kelvaro {

namespace {

constexpr int ClientWidth = 4320;
constexpr int ClientHeight = 1080;
constexpr int IconPixels = 48;

} // namespace

About::About(QWidget* parent)
    // Only a close button: nothing to minimize or enlarge.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_image1(new QLabel(this)), m_label1(new QLabel(this))
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About Kelvaro"));
    // Closing destroys the window, so a pointer from openAbout must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(ProgramIcon().pixmap(IconPixels, IconPixels));
    m_image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setText(QStringLiteral("Kelvaro version 1.0 Beta"));
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);

    const Twips twips(logicalDpiY());
    auto* layout = new QHBoxLayout(this);
    const int margin = twips.toPixels(240);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(m_image1, 0, Qt::AlignTop);
    layout->addWidget(m_label1, 1, Qt::AlignLeft | Qt::AlignVCenter);

    // The twips size is a minimum. At 96 dpi 1080 twips are 72 pixels, less than a 48 pixel icon
    // with two margins of 16, so the layout's hint then sets the height.
    setFixedSize(twips.size(ClientWidth, ClientHeight).expandedTo(sizeHint()));
}

void About::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

About* openAbout(WindowOpener<About>& box)
{
    About* about = box.windowOrNew();
    // The minimized state goes first, so that the centring applies to a normal window.
    about->setWindowState(about->windowState() & ~Qt::WindowMinimized);
    CenterForm(about);
    bringForward(about);
    return about;
}

} // namespace kelvaro
