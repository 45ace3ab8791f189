#pragma once

#include "gui/help/HelpTexts.h"
#include "gui/widgets/WindowOpener.h"

#include <QPointer>
#include <QWidget>

namespace kelvaro {

class HelpPage;

// The contents of the built-in help: white, with its topics as blue, underlined labels that act
// as links, and two blue headings that open the first page below them. A click opens the topic in
// the page window (HelpPage), placed beside this window on its right every time.
//
// Keyboard: the topics take the focus in their order from the top (Tab, Shift+Tab, or the Up and
// Down keys), "What is Kelvaro?" first; Enter or Space opens the focused topic. Escape closes
// this window together with the page.
//
// Labels carry the program's names as object names ("What_is", "Label3", "ClockIconItem").
class HelpMain final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpMain)
public:
    explicit HelpMain(QWidget* parent = nullptr);

    // Shows topic in the page window, made when none is open, at its place to the right.
    void openTopic(HelpTopic topic);
    // The page window while it is open.
    HelpPage* page() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<HelpPage> m_page;
};

// Where the page window goes: centred on the screen, then 2000 twips (`offset`, in pixels) to the
// right and 100 down, so that it lies over the right part of the contents window, which is placed
// left of the centre; moved back onto the screen where it would leave it. Frame and screen in
// pixels; the result is the top left corner of the page's frame.
QPoint helpPagePlace(const QSize& pageFrame, const QRect& screen, const QPoint& offset);

// Opens the help's contents window, or brings forward the one help keeps open, and places it in
// either case: centred on the screen, then 1500 twips to the left and 100 twips up. The main
// window's "&Help..." (F1) comes here.
HelpMain* openHelp(WindowOpener<HelpMain>& help);

} // namespace kelvaro
