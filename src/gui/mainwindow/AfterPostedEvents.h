#pragma once

#include <QObject>
#include <functional>

namespace kelvaro {

// Calls a function once the events posted before it have been delivered, the repaint a change of
// the controls asked for among them: Qt posts a repaint at low priority, and this call is posted
// after it at the same priority. A window that is not on the screen posts no repaint, and the
// call comes all the same. Dropped when context is deleted first.
void callAfterPostedEvents(QObject* context, std::function<void()> call);

} // namespace kelvaro
