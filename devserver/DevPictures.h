#pragma once

#include <QByteArray>
#include <QColor>

// A small chart-like PNG for seeded pictures (drawn once per process): a gradient, a grid and a
// zigzag in the tone, no text; the seed moves the line and the box.
QByteArray devChartPicture(int seed, QColor tone);
