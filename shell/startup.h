#pragma once

// Start-up of the kiosk: the twelve screens created hidden in their fixed order, the main
// menu first, the other eleven while its opening animation plays; then the start-up error
// boxes in that order (the music's, the bill picture's, the price list's), each waiting for
// "OK". A screen that cannot be built at all raises out of createScreens, after the boxes of
// the screens before it.
void createScreens();

// Shows the main screen for the first time; from here on the screens take input.
void startRunning();

// Destroys the screens, the last created first.
void destroyScreens();

// The whole program: start-up, the event loop until the main screen closes, the end.
int runKiosk();
