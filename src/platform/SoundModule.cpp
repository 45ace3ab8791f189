#include "platform/SoundModule.h"

#include "platform/ModuleLoader.h"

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
    using Make = Sound* (*)();
    if (const auto make =
            reinterpret_cast<Make>(loadModuleEntry(m_folders, SoundModuleFile, SoundModuleEntry,
                                                   "the sound module", "only the beep sounds")))
        m_sound.reset(make());
    return m_sound.get();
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
