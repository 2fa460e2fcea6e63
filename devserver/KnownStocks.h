#pragma once

#include <QList>
#include <QString>

// The stocks the devserver knows by name; other six-digit codes get a synthetic one.
struct KnownStock {
    QString code; // server form, "sh600519"
    QString name;
    double previousClose = 0;
};

namespace knownStocks {
const QList<KnownStock> &all();
const KnownStock *find(const QString &code);
// The real name of a known stock, else "模拟" and the code's last four digits.
QString nameOf(const QString &code);
} // namespace knownStocks
