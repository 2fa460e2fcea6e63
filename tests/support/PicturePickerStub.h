#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// Stands in for the file picker while it lives: a pick of several pictures
// hands over picksPerClick generated PNG files on disk, each a picture of its
// own named prefix + its number + ".png" ("pick1.png", "pick2.png", ...).
class PicturePickerStub {
public:
    explicit PicturePickerStub(QString prefix, int picksPerClick, QSize size = {400, 300});
    ~PicturePickerStub();
    PicturePickerStub(const PicturePickerStub &) = delete;
    PicturePickerStub &operator=(const PicturePickerStub &) = delete;

    int picksPerClick;

private:
    QVariantMap pictureFile();

    QString m_prefix;
    QSize m_size;
    QTemporaryDir m_dir;
    int m_count = 0;
};
