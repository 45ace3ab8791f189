#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of type T named name in window: controls carry the program's names as object names.
// A control that is not there ends the test at once, naming it, instead of crashing on a null.
template <typename T> T* controlOf(const QObject* window, const QString& name)
{
    T* widget = window ? window->findChild<T*>(name) : nullptr;
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}
