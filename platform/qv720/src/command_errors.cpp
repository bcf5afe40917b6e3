#include "sim/firmware.h"

namespace sim {

void NoteRejectedCommand(Firmware&, const Command&) {}

} // namespace sim
