#pragma once

#include <QString>
#include <QStringList>

// One line per event, bracketed tag first, to standard error.
// Tests install a LogCapture to read what was written.
void logLine(const QString &line);

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return m_lines; }
    // Lines that begin with the given text.
    QStringList linesStartingWith(const QString &prefix) const;
    int count(const QString &prefix) const { return linesStartingWith(prefix).size(); }
    bool contains(const QString &fragment) const;
    void clear() { m_lines.clear(); }

private:
    friend void logLine(const QString &line);
    QStringList m_lines;
    LogCapture *m_previous = nullptr;
};
