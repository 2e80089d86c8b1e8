/*
 * Merges D-pad and left stick into one set of bits. A lean of 12000 is still rest, 12001 counts,
 * and a diagonal sets two bits.
 */
#include "platform/pad_bits.h"

#include "platform/keys.h"

namespace platform {

int padBits(const PadReading& r) {
    int bits = 0;
    if (r.down || r.axisY > kStickDeadZone) bits |= PAD_INPUT_DOWN;
    if (r.left || r.axisX < -kStickDeadZone) bits |= PAD_INPUT_LEFT;
    if (r.right || r.axisX > kStickDeadZone) bits |= PAD_INPUT_RIGHT;
    if (r.up || r.axisY < -kStickDeadZone) bits |= PAD_INPUT_UP;
    if (r.a) bits |= PAD_INPUT_2;
    if (r.b) bits |= PAD_INPUT_3;
    return bits;
}

}  // namespace platform
