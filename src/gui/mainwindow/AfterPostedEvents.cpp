/*
 * Runs a function later by posting an event to a one-shot QObject, a child of the context, so that
 * deleting the context also discards the pending call.
 */
#include "gui/mainwindow/AfterPostedEvents.h"

#include <QCoreApplication>
#include <QEvent>

namespace kelvaro {

namespace {

class PostedCall final : public QObject {
public:
    PostedCall(std::function<void()> call, QObject* context)
        : QObject(context), m_call(std::move(call))
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_call();
        // Not a plain delete: this object's own event() is still running. The deferred delete
        // arrives here as another event type.
        deleteLater();
        return true;
    }

private:
    std::function<void()> m_call;
};

} // namespace

void callAfterPostedEvents(QObject* context, std::function<void()> call)
{
    QCoreApplication::postEvent(new PostedCall(std::move(call), context), new QEvent(QEvent::User),
                                Qt::LowEventPriority);
}

} // namespace kelvaro
