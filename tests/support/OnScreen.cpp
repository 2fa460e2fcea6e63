/*
 * Reads a widget's pixels out of a grab of its whole window, counts text lines in them by colour,
 * and sends mouse drags to the window's native handle, mapping widget points to window points
 * first.
 */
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
    // When two colours are equally common, the first one met in the hash wins. An image without
    // pixels leaves the loops idle and gives 0 lines.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), background = it.key();
    const auto inked = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The three channel differences are summed: on white, a grey of 235 gives 60 and is
            // still background, 234 gives 63 and counts.
            if (qAbs(qRed(p) - qRed(background)) + qAbs(qGreen(p) - qGreen(background)) + qAbs(qBlue(p) - qBlue(background)) > 60)
                return true;
        }
        return false;
    };
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool ink = inked(y);
        // A line is counted at its first inked row, so rows of ink, ink, blank, ink give 2.
        if (ink && !inLine)
            ++lines;
        inLine = ink;
    }
    return lines;
}

void mouseDrag(QWidget *widget, QPoint from, QPoint by, int steps)
{
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    const QPoint start = widget->mapTo(window, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int step = 1; step <= steps; ++step) {
        QTest::qWait(16);
        // Each position is worked out from the start, so rounding does not add up and the last
        // step lands exactly on the full distance.
        QTest::mouseMove(handle, start + by * step / steps);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + by);
}

void pullDown(QWidget *widget)
{
    // A widget 150 wide is pressed at x = 75, one 400 wide at 100. The 25 moves are 12 pixels each
    // and take about 400 ms.
    mouseDrag(widget, QPoint(std::min(100, widget->width() / 2), 40), QPoint(0, 300), 25);
}
