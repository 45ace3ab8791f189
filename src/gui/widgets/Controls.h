#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <utility>

namespace kelvaro {

// A control of a window: made on its parent, named as the program names its controls (tests and
// the tab order find it by that name) and placed where the window's own plan puts it, in pixels.
// The arguments after place go to the control's constructor before its parent (a caption).
template <typename Control, typename... Args>
Control* placed(QWidget* parent, const QString& name, const QRect& place, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(place);
    return control;
}

} // namespace kelvaro
