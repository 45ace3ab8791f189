#pragma once

#include "platform/Sound.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace kelvaro {

// The file of the module that holds the machine's sound through Qt Multimedia, and the name
// of the function it makes its Sound with.
inline constexpr char SoundModuleFile[] = "kelvaro-sound.so";
inline constexpr char SoundModuleEntry[] = "kelvaroMakeSound1";

// The machine's sound, loaded from its module at the first sound or the first question about the
// output devices. Qt Multimedia and the sound server's libraries under it (some twenty libraries,
// about 3 MB of resident memory) are then mapped only by a program that sounds, not by every
// start-up: most start-ups have no message due today and play nothing.
//
// A module that cannot be found or loaded leaves a warning on standard error, and the program as
// one on a machine without a sound card: no output device, the beep alone.
class SoundModule final : public Sound {
public:
    // folders: where the module may lie, in order. beep sounds the desktop's own warning, which
    // needs no module.
    SoundModule(QStringList folders, std::function<void()> beep);
    ~SoundModule() override;
    SoundModule(const SoundModule&) = delete;
    SoundModule& operator=(const SoundModule&) = delete;

    int outputDeviceCount() const override;
    void play(const QString& path) override;
    void beep() override;

    // Whether the module has been loaded.
    bool isLoaded() const { return m_sound != nullptr; }

private:
    // The module's sound, loaded at the first call; null when it could not be loaded.
    Sound* sound() const;

    QStringList m_folders;
    std::function<void()> m_beep;
    mutable bool m_tried = false;
    mutable std::unique_ptr<Sound> m_sound;
};

} // namespace kelvaro
