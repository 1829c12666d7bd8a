/*
 * Turns decibel gain into mixer volume: -6 dB gives round(128 * 0.501) = 64.
 */
#include "platform/sound.h"

#include <cmath>

namespace quelm {

int db_to_volume(double db, bool muted) {
    if (muted || std::isnan(db)) return 0;
    if (db >= 0.0) return 128;
    const double v = std::round(128.0 * std::pow(10.0, db / 20.0));  // -inf gives 0
    return v <= 0.0 ? 0 : static_cast<int>(v);
}

}  // namespace quelm
