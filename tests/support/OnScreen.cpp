#include "tests/support/OnScreen.h"

#include <QHash>
#include <QTest>
#include <QWidget>
#include <QWindow>

QImage shownPixels(const QWidget *widget)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

int shownTextLines(const QWidget *widget)
{
    const QImage image = shownPixels(widget).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    const auto inked = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(background)) + qAbs(qGreen(p) - qGreen(background)) + qAbs(qBlue(p) - qBlue(background)) > 60)
                return true;
        }
        return false;
    };
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = inked(y);
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

void pullDown(QWidget *widget)
{
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    QPoint at = widget->mapTo(window, QPoint(std::min(100, widget->width() / 2), 40));
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    for (int step = 0; step < 25; ++step) {
        at.ry() += 12;
        QTest::mouseMove(handle, at, 10);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at, 10);
}
