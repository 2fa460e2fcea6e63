/*
 * Paints the digits of the captcha answer as seven-segment strokes over slanted background lines,
 * encodes the image as a Base64 PNG and serves it on request.
 */
#include "devserver/DevCaptcha.h"

#include "devserver/DevServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {
// Segments a..g of a seven-segment digit, as bits 0..6.
constexpr int segmentsOf[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Drawn with lines only: the program may run without fonts or a GUI application.
void drawDigit(QPainter &p, int digit, QPointF origin, qreal w, qreal h)
{
    const QPointF tl = origin, tr = origin + QPointF(w, 0), ml = origin + QPointF(0, h / 2),
                  mr = origin + QPointF(w, h / 2), bl = origin + QPointF(0, h), br = origin + QPointF(w, h);
    // The order must match the bits of segmentsOf: top, upper right, lower right, bottom, lower
    // left, upper left, middle. Digit 1 is 0x06, bits 1 and 2, the two right-hand strokes.
    const QLineF segments[7] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}};
    for (int s = 0; s < 7; ++s)
        if (segmentsOf[digit] & (1 << s))
            p.drawLine(segments[s]);
}
} // namespace

QString devCaptchaImageBase64()
{
    QImage image(120, 48, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xEE, 0xF4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xB0, 0xBE, 0xCC), 1));
    for (int x = -48; x < 120; x += 12)
        p.drawLine(x, 48, x + 48, 0);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 3, Qt::SolidLine, Qt::RoundCap));
    // The answer may hold decimal digits only, since digitValue() indexes the segment table. Four
    // fit: the last spans x = 88 to 102, while a fifth would reach 126 in a 120 pixel image.
    for (int i = 0; i < devCaptchaAnswer.size(); ++i)
        drawDigit(p, devCaptchaAnswer.at(i).digitValue(), QPointF(16 + i * 24, 10 + (i % 2) * 4), 14, 24);
    p.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

void installCaptchaHandler(DevServer &server)
{
    server.setHandler(QStringLiteral("GetImageCode"), [](DevConnection &connection, const NetSocketMessage &request) {
        // Drawn at the first request and reused for all later ones.
        static const QString picture = devCaptchaImageBase64();
        connection.reply(request, true, QJsonValue(picture));
    });
}
