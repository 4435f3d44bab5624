#pragma once

// Start-up of the kiosk: the twelve screens created hidden in their fixed order, each
// screen's start-up failures shown in the error box before the next screen is built.
// A screen that cannot be built at all raises out of createScreens.
void createScreens();

// Shows the main screen for the first time; from here on the screens take input.
void startRunning();

// Destroys the screens, the last created first.
void destroyScreens();

// The whole program: start-up, the event loop until the main screen closes, the end.
int runKiosk();
