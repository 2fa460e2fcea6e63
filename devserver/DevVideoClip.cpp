/*
 * Draws the clip's frames as JPEG pictures and packs them by hand into the RIFF layout of an AVI
 * file. make renders the frames first, because the headers need the size of the largest one, and
 * then builds from the inside out, since a chunk's length stands before its finished data. The
 * header list, the frames and the index end up in one outer chunk. bytes keeps one such clip in
 * memory for the callers.
 */
#include "devserver/DevVideoClip.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QtEndian>

namespace {
// RIFF numbers are little-endian, so the byte order is fixed here whatever the host uses.
void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// The length leaves out the padding byte that keeps chunks on even offsets: 5 bytes of data are
// written as length 5 and take 4 + 4 + 5 + 1 = 14 bytes.
QByteArray chunk(const char *fourcc, const QByteArray &data)
{
    QByteArray out(fourcc, 4);
    putU32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// The type counts as data, so the list's length includes its four bytes.
QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

QByteArray frame(int index, int frames, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x05, 0x0B, 0x14));
    QPainter p(&image);
    p.setPen(QPen(QColor(0x1E, 0x30, 0x48), 1));
    for (int x = 0; x < width; x += 32)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 30)
        p.drawLine(0, y, width, y);
    p.setRenderHint(QPainter::Antialiasing);
    // Runs from 0 at the first frame to 1 at the last; the max keeps a single frame from dividing
    // by zero.
    const double t = double(index) / std::max(1, frames - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(int(200 + 160 * t) % 360, 200, 240));
    // At 320 by 180 the centre goes from x 20 to 300, so the radius of 16 stays inside, while y
    // rises from 90 to 60 at half time and sinks back to 90.
    p.drawEllipse(QPointF(20 + (width - 40) * t, height / 2.0 + (height / 3.0) * (t < 0.5 ? -t : t - 1)), 16, 16);
    p.setBrush(QColor(0x21, 0x96, 0xF3));
    p.drawRect(QRectF(0, height - 8, width * t, 8));
    // The painter must be finished before the image is read for saving.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return jpeg;
}
} // namespace

const QByteArray &DevVideoClip::bytes()
{
    // A function-local static is initialised on the first call, even with several threads; here it
    // takes 10 * 8 = 80 frames.
    static const QByteArray clip = make(width, height, framesPerSecond, framesPerSecond * seconds);
    return clip;
}

QByteArray DevVideoClip::make(int width, int height, int framesPerSecond, int frames)
{
    QList<QByteArray> jpegs;
    qsizetype largest = 0;
    for (int i = 0; i < frames; ++i) {
        jpegs.append(frame(i, frames, width, height));
        largest = std::max(largest, jpegs.last().size());
    }

    QByteArray avih;
    // framesPerSecond must not be 0; 10 gives 100000.
    putU32(avih, quint32(1000000 / framesPerSecond)); // microseconds per frame
    putU32(avih, quint32(largest * framesPerSecond)); // max bytes per second
    putU32(avih, 0);                                   // padding granularity
    putU32(avih, 0x10);                                // has an index
    putU32(avih, quint32(frames));
    putU32(avih, 0); // initial frames
    putU32(avih, 1); // streams
    putU32(avih, quint32(largest));
    putU32(avih, quint32(width));
    putU32(avih, quint32(height));
    for (int i = 0; i < 4; ++i)
        putU32(avih, 0);

    QByteArray strh("vidsMJPG", 8);
    putU32(strh, 0);                       // flags
    putU16(strh, 0);                       // priority
    putU16(strh, 0);                       // language
    putU32(strh, 0);                       // initial frames
    putU32(strh, 1);                       // scale
    putU32(strh, quint32(framesPerSecond)); // rate: frames per second = rate / scale
    putU32(strh, 0);                       // start
    putU32(strh, quint32(frames));         // length in frames
    putU32(strh, quint32(largest));
    putU32(strh, 0xFFFFFFFF); // quality: default
    putU32(strh, 0);          // sample size: varies
    // The frame rectangle as four 16-bit numbers: left, top, right, bottom. They bring the stream
    // header to its 56 bytes.
    putU16(strh, 0);
    putU16(strh, 0);
    putU16(strh, quint16(width));
    putU16(strh, quint16(height));

    QByteArray strf;
    // The size of this format header itself, which the fields below must add up to.
    putU32(strf, 40);
    putU32(strf, quint32(width));
    putU32(strf, quint32(height));
    putU16(strf, 1);  // planes
    putU16(strf, 24); // bits per pixel
    strf.append("MJPG", 4);
    putU32(strf, quint32(width * height * 3));
    for (int i = 0; i < 4; ++i)
        putU32(strf, 0);

    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

    QByteArray movi;
    QByteArray index;
    for (const QByteArray &jpeg : jpegs) {
        index.append("00dc", 4);
        putU32(index, 0x10); // key frame
        // Taken before the frame is appended, so it is the offset of this frame's chunk. The first
        // is 4; after a JPEG of 1001 bytes, which takes 1010 with header and padding, the next is
        // 1014.
        putU32(index, quint32(4 + movi.size())); // from the "movi" type
        putU32(index, quint32(jpeg.size()));
        movi.append(chunk("00dc", jpeg));
    }
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}
