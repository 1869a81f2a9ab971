#include "CarouselSnap.h"

int CarouselSnap::cellUnderCentre(float containerX, float windowWidth) {
    const int b = static_cast<int>(-containerX) + static_cast<int>(windowWidth / 2);
    return b / static_cast<int>(kCellWidth);
}

float CarouselSnap::snapOffset(int cell, float windowWidth) {
    return -cell * kCellWidth + windowWidth / 2 - kCellWidth / 2;
}

float CarouselSnap::centreCellAt(float cellX, float windowWidth) {
    return (windowWidth - kCellWidth) / 2 - cellX;
}

bool CarouselSnap::isCentred(float x, float windowWidth) {
    return x >= windowWidth / 2 - 160 && x <= windowWidth / 2 - 70;
}

bool CarouselSnap::leftCentre(float x, float windowWidth) {
    return x <= windowWidth / 2 - kCellWidth || x >= windowWidth / 2;
}

int CarouselSnap::endCells(float windowWidth) {
    return static_cast<int>(windowWidth / 460);
}
