#pragma once

#include <thread>

namespace kelvaro {

// Reads the desktop's font configuration on a thread of its own while the program makes its icon
// and its services. The first text the main window measures would otherwise wait for it — parsing
// the configuration and its caches is the largest single step of a start-up that an empty window
// does not pay. The font library keeps one configuration for the process and is safe to call
// from any thread; Qt finds it read and takes it as it is. It reads the environment as it goes,
// so it is started only once nothing changes the environment any more: a variable set meanwhile
// can move the environment's table under the reader and end the program.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the configuration, so that Qt's first font does not read a second copy of it
    // alongside: called before the first window is built.
    void wait();

private:
    std::thread m_reader;
};

} // namespace kelvaro
