#pragma once
// The driver's trace channel "TK51", made when the image is loaded and gone when it is unloaded.
#include "kit/trace.h"

extern kit::Trace trace;
