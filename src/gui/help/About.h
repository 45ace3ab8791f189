#pragma once

#include "gui/widgets/WindowOpener.h"

#include <QWidget>

class QKeyEvent;
class QLabel;

namespace kelvaro {

// The About box: the program icon (Image1) and the version line (Label1). It has no buttons; the
// title bar's close button closes it, and so does Escape, for a user at the keyboard.
class About final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(About)
public:
    explicit About(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_image1;
    QLabel* m_label1;
};

// Opens the About box centred on the screen, or brings forward the one about keeps open, centred
// again. The main window's "&About..." and the tray's "&About Kelvaro" come here.
About* openAbout(WindowOpener<About>& about);

} // namespace kelvaro
