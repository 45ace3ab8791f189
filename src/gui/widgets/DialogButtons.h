#pragma once

#include <QObject>

class QKeyEvent;
class QPushButton;
class QWidget;

namespace kelvaro {

// Moving the mouse over button gives it the keyboard focus, so Enter then presses the button the
// pointer is on.
void focusFollowsMouse(QPushButton* button);

// A dialog without a default button: Enter presses the button that has the focus and nothing
// else. Every button of dialog stops being a default candidate; keyPressEvent calls
// pressFocusedButton for Enter and Return. Returns true when the key was taken.
void withoutDefaultButton(QWidget* dialog);
bool pressFocusedButton(QWidget* dialog, QKeyEvent* event);

} // namespace kelvaro
