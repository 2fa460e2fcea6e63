#pragma once

#include <QString>
#include <QStringList>

// The text with every occurrence of each non-empty secret replaced by "***":
// object storage echoes tokens, policies and signatures in its error bodies.
QString maskSecrets(QString text, const QStringList &secrets);
