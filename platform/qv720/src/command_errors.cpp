#include "sim/firmware.h"

namespace sim {

// The command status word tells the host which command was refused last; the axis selected
// at the time shows the host command error.
void NoteRejectedCommand(Firmware& firmware, const Command& command) {
    firmware.axes.commandStatus = command.code;
    firmware.axes.Selected().status |= qv720::kStsHostCommandError;
}

}  // namespace sim
