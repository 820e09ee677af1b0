#pragma once
// SubclassWindow lives with the rest of the subclassing that the program and
// its skinning library share.
#include "platform/window_subclass_win.h"
