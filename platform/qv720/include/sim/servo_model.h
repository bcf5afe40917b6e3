#pragma once
// How an axis's actual position follows its profile position each servo period. A card
// without a type option has an ideal servo; a servo card (option r1) closes its loop
// through a motor model driven by the servo filter's values.
namespace sim {

class Firmware;

void FollowProfiles(Firmware& firmware);

} // namespace sim
