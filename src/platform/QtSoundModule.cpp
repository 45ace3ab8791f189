// The module the program loads at its first sound: the machine's sound through Qt Multimedia.
#include "platform/QtSound.h"
#include "platform/SoundModule.h"

#include <QtGlobal>

// The beep is the program's own (SoundModule); the module's sound never beeps.
extern "C" Q_DECL_EXPORT kelvaro::Sound* kelvaroMakeSound1()
{
    return new kelvaro::QtSound(nullptr);
}
