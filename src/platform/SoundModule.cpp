#include "platform/SoundModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace kelvaro {

SoundModule::SoundModule(QStringList folders, std::function<void()> beep)
    : m_folders(std::move(folders)), m_beep(std::move(beep))
{
}

// The module stays loaded to the end: Qt Multimedia keeps threads and objects of its own once it
// has played.
SoundModule::~SoundModule() = default;

Sound* SoundModule::sound() const
{
    if (m_tried)
        return m_sound.get();
    m_tried = true;
    QStringList errors;
    for (const QString& folder : m_folders) {
        const QString path = QDir(folder).filePath(QLatin1String(SoundModuleFile));
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        using Make = Sound* (*)();
        if (const auto make = reinterpret_cast<Make>(module.resolve(SoundModuleEntry))) {
            m_sound.reset(make());
            return m_sound.get();
        }
        errors << module.errorString();
    }
    if (errors.isEmpty())
        errors << QStringLiteral("no %1 in %2")
                      .arg(QLatin1String(SoundModuleFile), m_folders.join(u", "));
    std::fprintf(stderr, "Kelvaro: the sound module cannot be loaded (%s); only the beep sounds\n",
                 qPrintable(errors.join(u"; ")));
    return nullptr;
}

int SoundModule::outputDeviceCount() const
{
    const Sound* loaded = sound();
    return loaded ? loaded->outputDeviceCount() : 0;
}

void SoundModule::play(const QString& path)
{
    if (Sound* loaded = sound())
        loaded->play(path);
}

void SoundModule::beep()
{
    if (m_beep)
        m_beep();
}

} // namespace kelvaro
