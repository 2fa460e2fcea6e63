#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

class QWidget;

// The widget drawn into an image of its size times the pixel ratio, on the
// page colour; a null image for an empty widget.
QImage renderWidget(QWidget *widget, qreal pixelRatio);

// PNG bytes of the image; empty when it cannot be encoded.
QByteArray encodePng(const QImage &image);
// The same on a background worker, which gets its own copy of the image.
QCoro::Task<QByteArray> encodePngInBackground(QImage image);

// "saveImage" on the photo-album channel: answers the saved file. An answer
// that names no file is a failure.
QCoro::Task<QString> saveToPhotoAlbum(QByteArray png, QString name);
