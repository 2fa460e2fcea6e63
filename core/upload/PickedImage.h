#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

// A picture the user picked: its name and where it lies. The bytes stay on
// disk until asked for; a picker that delivered contents without a file keeps
// them here.
struct PickedImage {
    QString name;
    QString path;
    qint64 size = 0;
    QByteArray data; // only when there is no file to read

    // The contents: the delivered ones, else read from the path now (empty when unreadable).
    QByteArray bytes() const;
};

// Asks the file-picker plug-in for pictures (several when allowed), in the
// order picked; empty when the user cancels. A file without contents is skipped.
QCoro::Task<QList<PickedImage>> pickImages(bool allowMultiple);
