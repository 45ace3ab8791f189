#pragma once

#include <QStringList>
#include <QtGlobal>

namespace kelvaro {

// The function entry of the program's module file, from the first of folders that holds a module
// of that name which loads; null when none does, with what was tried and what the program does
// without it on standard error ("the sound module", "only the beep sounds"). A loaded module stays
// loaded to the program's end.
QFunctionPointer loadModuleEntry(const QStringList& folders, const char* file, const char* entry,
                                 const char* what, const char* without);

} // namespace kelvaro
