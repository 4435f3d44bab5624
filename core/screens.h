#pragma once

// What every screen's unit includes: the screen base, the screen operations and the guard
// that its handlers are connected through.
#include "form.h"
#include "guard.h"
#include "navigation.h"
