/*
 * Parses a multipart form piece by piece as its bytes arrive, so that a file needn't be held in
 * memory. feed() adds to a buffer and runs step() until that needs more bytes or the form has
 * ended or failed. The states go round from body to delimiter to headers and back; file content
 * goes to the sink, other parts become fields.
 */
#include "devserver/DevFormParser.h"

#include <QRegularExpression>

// The delimiter includes the line break before it. Priming the buffer with one lets a form that
// opens directly with its boundary match too.
DevFormParser::DevFormParser(const QByteArray &boundary, QIODevice *fileSink)
    : m_delimiter("\r\n--" + boundary), m_fileSink(fileSink), m_buffer("\r\n")
{
    if (boundary.isEmpty())
        m_state = State::Failed;
}

QByteArray DevFormParser::boundaryOf(const QByteArray &contentType)
{
    // Takes the boundary with or without quotes. Any other content type gives an empty result,
    // which the constructor turns into a failed parser.
    static const QRegularExpression pattern(QStringLiteral("^multipart/form-data\\s*;.*boundary=\"?([^\";]+)\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

bool DevFormParser::feed(const QByteArray &bytes)
{
    if (m_state == State::Failed)
        return false;
    if (m_state == State::Done)
        return true; // the epilogue is ignored
    m_buffer.append(bytes);
    while (step()) {
    }
    return m_state != State::Failed;
}

void DevFormParser::emitBody(const QByteArray &bytes)
{
    // Bytes before the first delimiter belong to no part and are dropped.
    if (bytes.isEmpty() || m_inPreamble)
        return;
    if (m_partIsFile) {
        if (m_fileSink->write(bytes) != bytes.size())
            m_state = State::Failed;
        m_fileSize += bytes.size();
        return;
    }
    // Checked before appending, so a value of exactly maxFieldBytes still passes.
    if (m_partValue.size() + bytes.size() > maxFieldBytes) {
        m_state = State::Failed;
        return;
    }
    m_partValue.append(bytes);
}

bool DevFormParser::startPart(const QByteArray &headers)
{
    static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(headers);
    QString disposition;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1String("content-disposition:"), Qt::CaseInsensitive))
            disposition = line;
    // "filename=" contains "name=", so it is cut out first; otherwise a header with the file name
    // in front would yield that as the field's name.
    const QRegularExpressionMatch n = name.match(disposition.remove(QRegularExpression(QStringLiteral("filename=\"[^\"]*\""))));
    const QRegularExpressionMatch f = file.match(text);
    if (!n.hasMatch())
        return false;
    m_partName = n.captured(1);
    m_partIsFile = f.hasMatch();
    m_partValue.clear();
    if (m_partIsFile) {
        if (m_hasFile)
            return false; // one file per form
        m_hasFile = true;
        m_fileName = f.captured(1);
    }
    return true;
}

bool DevFormParser::step()
{
    switch (m_state) {
    case State::Body: {
        const qsizetype at = m_buffer.indexOf(m_delimiter);
        if (at < 0) {
            // Keep what could be the start of a delimiter.
            const qsizetype safe = m_buffer.size() - (m_delimiter.size() - 1);
            // With a 10 byte delimiter and 100 bytes buffered, 91 go out and 9 stay, as they may
            // be the start of a delimiter completed by the next feed().
            if (safe > 0) {
                emitBody(m_buffer.left(safe));
                m_buffer.remove(0, safe);
            }
            return false;
        }
        emitBody(m_buffer.left(at));
        m_buffer.remove(0, at + m_delimiter.size());
        // A field's value is complete only once the delimiter after it is found.
        if (!m_inPreamble && !m_partIsFile)
            m_fields.insert(m_partName, m_partValue);
        m_inPreamble = false;
        if (m_state != State::Failed)
            m_state = State::AfterDelimiter;
        return m_state != State::Failed;
    }
    case State::AfterDelimiter:
        // Two bytes are needed to tell the closing "--" from the line break before another part.
        if (m_buffer.size() < 2)
            return false;
        if (m_buffer.startsWith("--")) {
            m_state = State::Done;
            // False only stops the loop; feed() judges success by the state.
            return false;
        }
        if (!m_buffer.startsWith("\r\n")) {
            m_state = State::Failed;
            return false;
        }
        m_buffer.remove(0, 2);
        m_state = State::Headers;
        return true;
    case State::Headers: {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Bounds the buffer while the blank line that ends the headers has not come.
            if (m_buffer.size() > maxFieldBytes)
                m_state = State::Failed;
            return false;
        }
        const bool ok = startPart(m_buffer.left(end));
        m_buffer.remove(0, end + 4);
        m_state = ok ? State::Body : State::Failed;
        return ok;
    }
    default:
        return false;
    }
}
