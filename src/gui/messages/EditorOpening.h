#pragma once

#include "store/StoreContext.h"

#include <functional>

class QWidget;

namespace kelvaro {

class Editor;
class Sound;

// Shows a filled editor and returns when it has closed: exec() in the program; tests put their
// own in its place to look at the filled editor or to press its buttons.
using ShowEditor = std::function<void(Editor&)>;
void execEditor(Editor& editor);

// Opens the editor on record CurrentMessage (the caller has set it and cleared NewMessage) and
// returns when the editor has closed.
void LoadEditor(StoreContext& ctx, Sound& sound, QWidget* parent,
                const ShowEditor& show = execEditor);

// Opens the editor on a new message, with the defaults last saved in the settings file, and
// returns when the editor has closed.
void openNewMessage(StoreContext& ctx, Sound& sound, QWidget* parent,
                    const ShowEditor& show = execEditor);

} // namespace kelvaro
