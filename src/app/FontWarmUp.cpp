/*
 * Runs fontconfig's initialisation on a thread that is joined before the object goes.
 */
#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace kelvaro {

FontWarmUp::FontWarmUp() : m_reader([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace kelvaro
