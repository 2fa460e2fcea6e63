/*
 * Paints a picture from a seed and a colour, encodes it as PNG in memory and keeps the bytes in a
 * process-wide table, so the same seed and colour are painted once.
 */
#include "devserver/DevPictures.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
QByteArray draw(int seed, QColor tone)
{
    QImage image(640, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 400);
    sky.setColorAt(0, tone.darker(300));
    sky.setColorAt(1, QColor(0x05, 0x0B, 0x14));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < 640; x += 64)
        p.drawLine(x, 0, x, 400);
    for (int y = 0; y < 400; y += 50)
        p.drawLine(0, y, 640, y);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    for (int i = 0; i <= 16; ++i) {
        // Even points swing up to 120 around the height 200 and odd ones up to 72, so the line
        // stays between 80 and 320. The last point, i = 16, lands on x = 640, the right edge.
        const double y = 200 + 120 * std::sin(i * 0.7 + seed) * ((i % 2) ? 0.6 : 1.0);
        if (i == 0)
            line.moveTo(0, y);
        else
            line.lineTo(i * 40, y);
    }
    p.setPen(QPen(tone, 4));
    p.drawPath(line);
    p.setBrush(QColor(tone.red(), tone.green(), tone.blue(), 60));
    p.setPen(QPen(tone.lighter(130), 2));
    // The remainder keeps the box in the picture for large seeds: seed 19 shifts it by 180, to x =
    // 380 through 560.
    p.drawRect(QRectF(200 + (seed % 10) * 20, 140, 180, 110));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

QByteArray devChartPicture(int seed, QColor tone)
{
    // Every devserver of a test program seeds the same pictures: drawn once.
    static QHash<QPair<int, QRgb>, QByteArray> drawn;
    const QPair<int, QRgb> key(seed, tone.rgba());
    auto it = drawn.constFind(key);
    if (it == drawn.constEnd())
        it = drawn.insert(key, draw(seed, tone));
    return *it;
}
