#pragma once

#include <QString>
#include <cstring>
#include <string_view>

// A bar's time text in 24 bytes: ASCII texts up to 23 characters (every date
// and date-time form the server sends) sit inline, anything else in a QString
// on the heap. A long history holds one per bar, so it must not cost a heap
// block each.
class BarTimeText {
public:
    BarTimeText() { clearInline(); }
    BarTimeText(const QString &text) { assign(text); }
    BarTimeText(const BarTimeText &other) { copyFrom(other); }
    BarTimeText(BarTimeText &&other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.clearInline();
    }
    BarTimeText &operator=(const BarTimeText &other)
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    BarTimeText &operator=(BarTimeText &&other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
            other.clearInline();
        }
        return *this;
    }
    ~BarTimeText() { release(); }

    // From UTF-8 bytes (valid UTF-8 expected).
    static BarTimeText fromUtf8(std::string_view utf8);

    QString toString() const
    {
        if (onHeap())
            return *heap();
        return QString::fromLatin1(m_bytes, m_bytes[kTag]);
    }
    operator QString() const { return toString(); }

    bool isEmpty() const { return onHeap() ? heap()->isEmpty() : m_bytes[kTag] == 0; }
    qsizetype size() const { return onHeap() ? heap()->size() : m_bytes[kTag]; }

    friend bool operator==(const BarTimeText &a, const BarTimeText &b)
    {
        if (!a.onHeap() && !b.onHeap())
            return a.m_bytes[kTag] == b.m_bytes[kTag] && std::memcmp(a.m_bytes, b.m_bytes, size_t(a.m_bytes[kTag])) == 0;
        return a.toString() == b.toString();
    }
    friend bool operator==(const BarTimeText &a, const QString &b) { return a.toString() == b; }

private:
    static constexpr int kTag = 23;        // inline length, or kHeapTag
    static constexpr char kHeapTag = char(0x7f);

    bool onHeap() const { return m_bytes[kTag] == kHeapTag; }
    QString *heap() const
    {
        QString *p;
        std::memcpy(&p, m_bytes, sizeof p);
        return p;
    }
    void clearInline() { m_bytes[kTag] = 0; }
    void setHeap(QString *p)
    {
        std::memcpy(m_bytes, &p, sizeof p);
        m_bytes[kTag] = kHeapTag;
    }
    void release()
    {
        if (onHeap())
            delete heap();
        clearInline();
    }
    void copyFrom(const BarTimeText &other)
    {
        if (other.onHeap())
            setHeap(new QString(*other.heap()));
        else
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    }
    void assign(const QString &text);
    bool assignInline(std::string_view ascii);

    char m_bytes[24];
};
static_assert(sizeof(BarTimeText) == 24);
