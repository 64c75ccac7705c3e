#pragma once

// Window layouts are measured in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

// The pixels of a twips measure, cut down to a whole pixel.
constexpr int twips_px(int twips) { return twips / kTwipsPerPixel; }
// The pixels of a twips measure, to the nearest whole pixel.
constexpr int twips_px_round(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
