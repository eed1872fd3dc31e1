#pragma once

#include <QRect>

// Window layouts are given in twips (1/20 point). At 96 dpi 15 twips make one pixel; Qt's logical
// pixels already scale with the screen, so a twip is always 1/15 of a logical pixel here.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}
