#pragma once
// The assistant's units: what the user enters in millimetres and seconds, converted to the
// card's pulses and servo periods for the test axis (Kn pulses per mm) and the card's sample
// time (T microseconds).
#include <cstdint>

struct CardUnits {
    double pulsesPerMm = 1.0;   // Kn; 1 converts a length to millimetres per servo period
    double sampleTimeUs = 0.0;  // T

    // v (mm/s) x Kn x T / 1,000,000: pulses per servo period.
    double Velocity(double mmPerS) const;
    // a (mm/s²) x Kn x T / 1,000,000 x T / 1,000,000: pulses per servo period².
    double Acceleration(double mmPerS2) const;
    // j (mm/s³) x Kn x T³ / 10^18: pulses per servo period³.
    double Jerk(double mmPerS3) const;
    // mm x Kn truncated toward zero, held within 32 bits.
    int32_t Pulses(double mm) const;
};

// A double truncated toward zero into 32 bits, held at the ends of the range (0 for NaN).
int32_t TruncToInt32(double value);

// What the card receives of a value in card units, by the form it travels in: velocities and
// accelerations with 16 fraction bits, the jerk with 32, the coordinate system's values as
// card floats (nothing up to 1e-12 in magnitude). A value too small for its form arrives as 0.
double AsFix16(double value);
// The smallest velocity or acceleration the card receives as more than 0.
inline constexpr double kFix16Step = 1.0 / 65536;
double AsFrac32(double value);
double AsCardFloat(double value);
