#pragma once

#include <QString>

class QImage;

// Writes the picture as <name>.png into the screenshots folder next to the
// test programs (the build folder), for a look by eye. Gives the file's path
// once it is written, is not empty and reads back at the same size; else the
// empty text.
QString saveScreenshot(const QImage &image, const QString &name);
