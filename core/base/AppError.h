#pragma once

#include <QString>
#include <exception>

// A failure that carries the text shown to the user.
class AppError : public std::exception {
public:
    explicit AppError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The user text of any caught exception.
QString errorText(const std::exception &e);
QString errorText(std::exception_ptr e);

// A failure text as screens show it: its first "Exception: " removed.
QString withoutExceptionPrefix(QString text);
