#pragma once

#include <QObject>

namespace kelvaro {

struct StoreContext;

// Tells the windows that what they show of the store has changed, so that each one follows by
// itself rather than being told by whoever made the change. One instance lives as long as the
// shared state and reaches the routines and the windows through the store's context; programs
// without windows do without one.
class StoreEvents final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A command wrote the settings: the settings in memory are the ones to follow now, whether
    // or not the file could be written.
    void settingsChanged();
    // The message table was replaced by the message file's new version, written by another
    // program: rows a window took from the table before are no longer the ones it holds.
    void messagesChanged();
    // The message file was written with the table's changes: something for the calendar sync.
    void messagesSaved();
};

// The announcements of the store's routines; nothing happens for a context without events.
void announceSettingsChanged(const StoreContext& ctx);
void announceMessagesChanged(const StoreContext& ctx);
void announceMessagesSaved(const StoreContext& ctx);

} // namespace kelvaro
