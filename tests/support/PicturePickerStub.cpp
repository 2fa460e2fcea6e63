/*
 * Answers the file picker channel with freshly drawn PNG files from construction to destruction;
 * the files lie in a temporary folder that goes with the object.
 */
#include "tests/support/PicturePickerStub.h"

#include "core/storage/PlatformChannels.h"

#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QPainter>

PicturePickerStub::PicturePickerStub(QString prefix, int picks, QSize size)
    : picksPerClick(picks), m_prefix(std::move(prefix)), m_size(size)
{
    PlatformChannels::instance().registerChannel(channels::filePicker, [this](QString, QVariantMap args) -> QCoro::Task<QVariant> {
        QVariantList files;
        // Other requests, such as a single pick or one that wants the data itself, get an empty
        // list.
        if (args.value("type").toString() == "image" && args.value("allowMultiple").toBool() && !args.value("withData").toBool())
            for (int i = 0; i < picksPerClick; ++i)
                files.append(pictureFile());
        co_return files;
    });
}

PicturePickerStub::~PicturePickerStub()
{
    PlatformChannels::instance().unregisterChannel(channels::filePicker);
}

QVariantMap PicturePickerStub::pictureFile()
{
    // The count runs on across picks, so after a pick of three the next starts at 4 and no file is
    // overwritten.
    const int n = ++m_count;
    const int h = m_size.height();
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 67) % 360, 180, 200));
    QPainter p(&image);
    p.setPen(QPen(Qt::white, h / 25));
    // The ellipse widens with the number: at height 300 its horizontal radius is 70 for picture 1
    // and 80 for picture 2.
    p.drawEllipse(QPoint(m_size.width() / 2, h / 2), h / 5 + n * h / 30, h / 5);
    p.end();
    const QString name = m_prefix + QString::number(n) + QStringLiteral(".png");
    const QString path = m_dir.filePath(name);
    image.save(path);
    return {{"name", name}, {"path", path}};
}
