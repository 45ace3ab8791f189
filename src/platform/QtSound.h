#pragma once

#include "platform/Sound.h"

#include <functional>
#include <memory>

class QSoundEffect;

namespace kelvaro {

// The machine's sound through Qt Multimedia.
class QtSound final : public Sound {
public:
    // beep sounds the desktop's own warning: that belongs to the window system, which this library
    // does not reach.
    explicit QtSound(std::function<void()> beep);
    ~QtSound() override;
    QtSound(const QtSound&) = delete;
    QtSound& operator=(const QtSound&) = delete;

    int outputDeviceCount() const override;
    // A new sound replaces the one still playing, as the today warning and an alarm never need
    // to sound together.
    void play(const QString& path) override;
    void beep() override;

    // Whether the last file started is being heard now.
    bool isPlaying() const;

private:
    std::function<void()> m_beep;
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace kelvaro
