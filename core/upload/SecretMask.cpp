#include "core/upload/SecretMask.h"

#include <algorithm>

QString maskSecrets(QString text, const QStringList &secrets)
{
    // Longer secrets first, so that one containing another is masked whole.
    QStringList ordered = secrets;
    std::sort(ordered.begin(), ordered.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : ordered)
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    return text;
}
