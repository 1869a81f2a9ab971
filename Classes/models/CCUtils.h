#pragma once
// Byte-order helpers of the reply decoder: the replies' header length is a 16-bit
// big-endian number, read into host order in place.
#include <cstdint>

class CCUtils {
public:
    // Reverses the `size` bytes at `p` in place; an odd middle byte stays. Sizes below 2
    // change nothing.
    static void EndianSwitch(int size, void* p);

    // Converts the N-byte value at `p` between host order and big-endian, in place: a swap
    // on a little-endian host, nothing on a big-endian one. The host order is tested at run
    // time.
    template <int N>
    static void NativeToBigEndian(void* p) {
        if (hostIsLittleEndian()) EndianSwitch(N, p);
    }

private:
    static bool hostIsLittleEndian();
};
