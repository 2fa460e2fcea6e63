/*
 * Picks the storage form for a text arriving as UTF-16 or UTF-8: assignInline takes it only if it
 * is all ASCII and short enough, and anything else becomes a heap QString.
 */
#include "chart/data/BarTimeText.h"

bool BarTimeText::assignInline(std::string_view ascii)
{
    // A 23-character text fills bytes 0 to 22 and leaves byte 23 for its length.
    if (ascii.size() > size_t(kTag))
        return false;
    for (const char c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    if (!ascii.empty())
        std::memcpy(m_bytes, ascii.data(), ascii.size());
    m_bytes[kTag] = char(ascii.size());
    return true;
}

void BarTimeText::assign(const QString &text)
{
    // Frees nothing, so the object must not own a heap text yet.
    clearInline();
    if (text.size() <= kTag) {
        char ascii[kTag];
        qsizetype n = 0;
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                break;
            ascii[n++] = char(c.unicode());
        }
        if (n == text.size() && assignInline(std::string_view(ascii, size_t(n))))
            return;
    }
    setHeap(new QString(text));
}

BarTimeText BarTimeText::fromUtf8(std::string_view utf8)
{
    BarTimeText out;
    if (!out.assignInline(utf8))
        out.setHeap(new QString(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))));
    return out;
}
