#pragma once

// Where the main chart was last painted, so a y position can be turned back into a price.
struct ChartGeometry {
    double top = 0;
    double mainHeight = 0;
    double minPrice = 0;
    double maxPrice = 0;

    bool operator==(const ChartGeometry &) const = default;
};
