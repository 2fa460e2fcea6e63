#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

// Reads typed values off the front of a fuzzer's input. Past the end every
// read gives zeros, so a target never needs to check the length itself.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t remaining() const { return m_pos < m_size ? m_size - m_pos : 0; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    bool flag() { return u8() & 1; }
    // 0 .. bound-1 (0 for a bound of 0).
    int below(int bound) { return bound > 0 ? int(u16() % unsigned(bound)) : 0; }

    // A number as a bar list would carry it: mostly plain prices and small
    // values, and from some bytes the far-off ones (huge, tiny, negative,
    // infinite, NaN) that JSON or a broken server can bring.
    double number();

    // The next count bytes (fewer at the end).
    QByteArrayView bytes(size_t count);
    // A frame: a little-endian 16-bit length, then that many bytes.
    QByteArrayView frame() { return bytes(u16()); }
    QByteArrayView rest() { return bytes(remaining()); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Writes what FuzzInput reads; the seed corpus writer builds inputs with it.
class FuzzInputWriter {
public:
    FuzzInputWriter &u8(uint8_t v);
    FuzzInputWriter &u16(uint16_t v);
    FuzzInputWriter &u32(uint32_t v);
    FuzzInputWriter &flag(bool v) { return u8(v ? 1 : 0); }
    FuzzInputWriter &below(int v) { return u16(uint16_t(v)); }
    // Written so that FuzzInput::number() reads back the same value.
    FuzzInputWriter &number(double v);
    FuzzInputWriter &bytes(QByteArrayView v);
    FuzzInputWriter &frame(QByteArrayView v);

    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};
