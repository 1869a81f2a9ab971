#pragma once
// A region of an atlas image in pixels.
#include <cstdint>

namespace dragonBones {

struct Rectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Rectangle() = default;
    Rectangle(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    bool operator==(const Rectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace dragonBones
