#pragma once
// Command codes of the card-wide settings and I/O and of the coordinate system, shared by the
// motion library and the simulated firmware so that each code stands in one place.
#include <cstdint>

namespace qv720 {

// Card settings and general I/O.
inline constexpr uint16_t kCmdOutputs = 0x05;
inline constexpr uint16_t kCmdSampleTime = 0x06;
inline constexpr uint16_t kCmdAdcChannel = 0x90;
inline constexpr uint16_t kCmdArmEncoderCapture = 0x92;
inline constexpr uint16_t kCmdClearEncoder = 0x93;
inline constexpr uint16_t kCmdHandwheelFrequency = 0x94;
inline constexpr uint16_t kReadInputs = 0xD0;
inline constexpr uint16_t kReadSampleTime = 0xD3;
inline constexpr uint16_t kReadHandwheel = 0xE9;
inline constexpr uint16_t kReadEncoderPosition = 0xF0;
inline constexpr uint16_t kReadEncoderVelocity = 0xF1;
inline constexpr uint16_t kReadEncoderCapture = 0xF2;
inline constexpr uint16_t kReadEncoderStatus = 0xF3;
inline constexpr uint16_t kReadAdc = 0xF4;

// Axis map and the axis commands that carry the coordinate point along.
inline constexpr uint16_t kCmdZeroPos = 0x25;
inline constexpr uint16_t kCmdSetActualPos = 0x26;
inline constexpr uint16_t kCmdSynchPos = 0x27;
inline constexpr uint16_t kCmdAccLimit = 0x49;
inline constexpr uint16_t kCmdMapAxis = 0x80;

// Segments: lines with 2, 3 or 4 axes are kCmdLineXY + 0, 1, 2; arcs per plane.
inline constexpr uint16_t kCmdLineXY = 0x60;
inline constexpr uint16_t kCmdLineXYZA = 0x62;
inline constexpr uint16_t kCmdArcXY = 0x63;
inline constexpr uint16_t kCmdArcYZ = 0x64;
inline constexpr uint16_t kCmdArcZX = 0x65;
inline constexpr uint16_t kCmdMove = 0x69;

// Coordinate motion control.
inline constexpr uint16_t kCmdSynVel = 0x70;
inline constexpr uint16_t kCmdSynAcc = 0x71;
inline constexpr uint16_t kCmdOverride = 0x72;
inline constexpr uint16_t kCmdCrdAutoStop = 0x81;
inline constexpr uint16_t kCmdStartMotion = 0x82;
inline constexpr uint16_t kCmdStopMotion = 0x83;
inline constexpr uint16_t kCmdEmergencyStop = 0x84;
inline constexpr uint16_t kCmdStartList = 0x85;
inline constexpr uint16_t kCmdAddList = 0x86;
inline constexpr uint16_t kCmdEndList = 0x87;
inline constexpr uint16_t kCmdArcRadiusErrorLimit = 0x88;
inline constexpr uint16_t kReadCrdStatus = 0xE0;
inline constexpr uint16_t kReadMotionNumber = 0xE1;
inline constexpr uint16_t kReadBreakPoint = 0xE2;
inline constexpr uint16_t kReadProfilePoint = 0xE3;
inline constexpr uint16_t kReadAxisActualPoint = 0xE6;
inline constexpr uint16_t kReadAxisProfilePoint = 0xE7;
inline constexpr uint16_t kReadAxisPoint = 0xEA;
inline constexpr uint16_t kReadProfilePositions = 0xC9;

// Buffered commands, which travel through the segment list.
inline constexpr uint16_t kCmdBufSetTime = 0x100;
inline constexpr uint16_t kCmdBufProfileVG = 0x101;
inline constexpr uint16_t kCmdBufProfileT = 0x102;
inline constexpr uint16_t kCmdBufDelay = 0x110;

// Coordinate status word (CrdSts) bits the library and the firmware both rely on.
inline constexpr uint16_t kCrdMotionDone = 1u << 0;
inline constexpr uint16_t kCrdListClosed = 1u << 1;
inline constexpr uint16_t kCrdSegmentDone = 1u << 4;
inline constexpr uint16_t kCrdAutoStop = 1u << 6;
inline constexpr uint16_t kCrdImmediate = 1u << 7;
inline constexpr uint16_t kCrdNoMap = 1u << 8;
inline constexpr uint16_t kCrdAxisError = 1u << 9;

}  // namespace qv720
