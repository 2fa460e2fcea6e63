/*
 * Decodes typed values at a moving position in a byte buffer, and writes the same layout back.
 * Wider integers are joined from narrower reads, low part first, so the zero that u8() gives past
 * the end carries through. Both sides must change together, or stored seeds decode differently.
 */
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <limits>

uint8_t FuzzInput::u8()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

uint16_t FuzzInput::u16()
{
    // Read in its own statement, as the operands of | have no fixed order of evaluation.
    const uint16_t lo = u8();
    return uint16_t(lo | (uint16_t(u8()) << 8));
}

uint32_t FuzzInput::u32()
{
    const uint32_t lo = u16();
    return lo | (uint32_t(u16()) << 16);
}

double FuzzInput::number()
{
    // Selector: 0-159 a price in cents, 160-223 a signed small value,
    // 224-247 a raw double, 248-255 a special value.
    const uint8_t kind = u8();
    // Kind 10 with 1050 gives 10.50. Past the end kind is 0, so the result is 0.
    if (kind < 160)
        return double(u32()) / 100.0;
    if (kind < 224)
        return double(int16_t(u16()));
    if (kind < 248) {
        const uint64_t lo = u32();
        const uint64_t bits = lo | (uint64_t(u32()) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    switch (kind) {
    case 248: return std::numeric_limits<double>::infinity();
    case 249: return -std::numeric_limits<double>::infinity();
    case 250: return std::numeric_limits<double>::quiet_NaN();
    case 251: return 1e9;
    case 252: return -1e12;
    case 253: return 1e307;
    case 254: return std::numeric_limits<double>::denorm_min();
    default: return 0;
    }
}

QByteArrayView FuzzInput::bytes(size_t count)
{
    // The cut keeps m_pos within m_size. The view points into the input without copying.
    const size_t n = std::min(count, remaining());
    const QByteArrayView view(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
    m_pos += n;
    return view;
}

FuzzInputWriter &FuzzInputWriter::u8(uint8_t v)
{
    m_data.append(char(v));
    return *this;
}

FuzzInputWriter &FuzzInputWriter::u16(uint16_t v)
{
    return u8(uint8_t(v & 0xff)).u8(uint8_t(v >> 8));
}

FuzzInputWriter &FuzzInputWriter::u32(uint32_t v)
{
    return u16(uint16_t(v & 0xffff)).u16(uint16_t(v >> 16));
}

FuzzInputWriter &FuzzInputWriter::number(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof v);
    // 224 selects the raw double, which keeps the bits; the price form would round to cents.
    u8(224);
    return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
}

FuzzInputWriter &FuzzInputWriter::bytes(QByteArrayView v)
{
    m_data.append(v);
    return *this;
}

FuzzInputWriter &FuzzInputWriter::frame(QByteArrayView v)
{
    // The length field has 16 bits, so longer data is cut to 65535 bytes.
    const qsizetype n = std::min<qsizetype>(v.size(), 0xffff);
    return u16(uint16_t(n)).bytes(v.first(n));
}
