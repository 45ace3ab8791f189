/*
 * Lets the mouse choose which button has the focus and Enter click it: an event filter moves the
 * focus to the button under the pointer, and dialog helpers remove default buttons and handle the
 * key.
 */
#include "gui/widgets/DialogButtons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace kelvaro {

namespace {

class FocusOnEnter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled() && button->isVisible())
                button->setFocus(Qt::MouseFocusReason);
        }
        // False passes the event on, so the button still gets its own hover handling.
        return false;
    }
};

} // namespace

void focusFollowsMouse(QPushButton* button)
{
    // The button is the filter's parent, so the filter is deleted with it.
    button->installEventFilter(new FocusOnEnter(button));
}

void withoutDefaultButton(QWidget* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

bool pressFocusedButton(QWidget* dialog, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget())) {
        if (button->isEnabled())
            button->click();
    }
    // Taken even when no enabled button has the focus.
    event->accept();
    return true;
}

} // namespace kelvaro
