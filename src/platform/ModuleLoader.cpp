/*
 * Tries the folders in order until one yields the entry, and prints the collected errors only if
 * none does.
 */
#include "platform/ModuleLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace kelvaro {

QFunctionPointer loadModuleEntry(const QStringList& folders, const char* file, const char* entry,
                                 const char* what, const char* without)
{
    QStringList errors;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QLatin1String(file));
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the library, so the returned pointer outlives this
        // local.
        QLibrary module(path);
        if (const QFunctionPointer found = module.resolve(entry))
            return found;
        errors << module.errorString();
    }
    // Still empty only if no folder held the file, since each failed resolve adds an error.
    if (errors.isEmpty())
        errors << QStringLiteral("no %1 in %2").arg(QLatin1String(file), folders.join(u", "));
    std::fprintf(stderr, "Kelvaro: %s cannot be loaded (%s); %s\n", what,
                 qPrintable(errors.join(u"; ")), without);
    return nullptr;
}

} // namespace kelvaro
