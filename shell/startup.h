#pragma once

// Start-up of the kiosk, run by the event loop: the twelve screens created hidden in their
// fixed order, the main menu first, the other eleven while its opening animation plays; then
// the start-up error boxes in that order (the music's, the bill picture's, the price list's),
// each waiting for "OK"; then the main menu shown at the centre, taking input. A screen that
// cannot be built at all ends start-up after the boxes of the screens before it, with the
// "Application Error" box, and the event loop with status 1. A close of the main screen
// during start-up ends the loop with status 0 once start-up is through.
void beginStartUp();

// True once start-up is through: the screens take input, or start-up failed.
bool startUpEnded();
bool startUpFailed();

// Destroys the screens, the last created first.
void destroyScreens();

// The whole program: start-up, the event loop until the main screen closes, the end.
int runKiosk();
