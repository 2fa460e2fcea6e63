#pragma once

#include <QByteArray>
#include <optional>

// DEFLATE streams as the server link uses them: raw (no header, no checksum)
// or wrapped in the zlib format, both with a 32 KiB window.
namespace compression {

enum class Format { Raw, Zlib };

// One complete stream at the given level, memory level 8, default strategy.
QByteArray deflate(const QByteArray &data, Format format, int level = 6);

// The inflated bytes of one complete stream; none when the data is not such a
// stream (bad data, cut short). Throws AppError when it inflates to more than
// maxSize bytes. The result keeps at least tailRoom bytes of capacity after its
// end, so that a parser that reads past the end can take it as it is.
std::optional<QByteArray> inflate(QByteArrayView data, Format format, qsizetype maxSize, qsizetype tailRoom = 0);

} // namespace compression
