/*
 * Defines the single trace channel that the driver's sources write to.
 */
#include "tk51_trace.h"

kit::Trace trace("TK51");
