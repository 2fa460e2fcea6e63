#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QIODevice>
#include <QString>

// Reads a multipart/form-data body as it arrives, without holding it: text
// fields are kept (each up to a bound), the one file part goes straight to
// the given device. Broken framing or an oversized field fails the parse.
class DevFormParser {
public:
    DevFormParser(const QByteArray &boundary, QIODevice *fileSink);

    // False once the body is known to be malformed.
    bool feed(const QByteArray &bytes);
    // All parts read up to the closing delimiter.
    bool complete() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }

    QHash<QString, QByteArray> fields() const { return m_fields; }
    bool hasFile() const { return m_hasFile; }
    QString fileName() const { return m_fileName; }
    qint64 fileSize() const { return m_fileSize; }

    // The boundary parameter of a multipart/form-data content type; empty when none.
    static QByteArray boundaryOf(const QByteArray &contentType);

    static constexpr qsizetype maxFieldBytes = 64 * 1024;

private:
    enum class State { Body, Headers, AfterDelimiter, Done, Failed };
    bool step();
    void emitBody(const QByteArray &bytes);
    bool startPart(const QByteArray &headers);

    QByteArray m_delimiter;
    QIODevice *m_fileSink;
    QByteArray m_buffer;
    State m_state = State::Body;
    bool m_inPreamble = true;
    QString m_partName;
    bool m_partIsFile = false;
    QByteArray m_partValue;
    QHash<QString, QByteArray> m_fields;
    bool m_hasFile = false;
    QString m_fileName;
    qint64 m_fileSize = 0;
};
