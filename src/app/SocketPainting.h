#pragma once

namespace kelvaro {

// Has Qt send the window's pixels to the X server over the connection instead of through shared
// memory. With shared memory, a repaint of a spot the server may still be reading waits for the
// server first: a round trip at every new second of a clock, which cost the idle program more
// than the painting itself. The clock's few hundred pixels copy over the socket in less time.
// Only Qt's X11 connection reads the choice, when the application object is made; a choice the
// user made is left as it is.
//
// Returns whether the choice was made here, for forgetSocketPaintingChoice().
bool paintOverTheSocket();

// Takes the choice out of the environment again once the application object exists, so that a
// program Kelvaro opens (a browser for the help's links) paints as it would by itself.
void forgetSocketPaintingChoice(bool madeHere);

} // namespace kelvaro
