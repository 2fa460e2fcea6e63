#include "bench/BenchFigures.h"
#include "core/api/VideoItem.h"
#include "core/ui/Theme.h"
#include "screens/videos/VideoCard.h"
#include "screens/videos/VideoCardGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

// The video list grown page by page as the user scrolls: ten pages of twenty
// cards appended to the grid in its scroll area (three columns at 1000 px),
// each followed by the layout and the frame it causes. A page must cost its
// own cards only, not the cards above it.

namespace {

constexpr int pageSize = 20;
constexpr int pages = 10;

QList<VideoItem> pageOf(int page)
{
    QList<VideoItem> items;
    for (int i = 0; i < pageSize; ++i) {
        VideoItem item;
        item.vid = qint64(page) * pageSize + i + 1;
        item.title = QStringLiteral("缠论实战第%1讲：笔、线段与中枢").arg(item.vid);
        item.videoId = QStringLiteral("v%1").arg(item.vid);
        item.playCount = 1000 + item.vid;
        item.good = item.vid % 37;
        items.append(item); // no cover: the picture loader is measured on its own
    }
    return items;
}

// Milliseconds of UI-thread time to append each page, one run.
std::vector<double> fillOnce()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *grid = new VideoCardGrid;
    grid->setColumns(3);
    area.setWidget(grid);
    area.resize(1000, 800);
    area.show();
    QApplication::processEvents();

    std::vector<double> costs;
    for (int page = 0; page < pages; ++page) {
        const QList<VideoItem> items = pageOf(page);
        QElapsedTimer timer;
        timer.start();
        QList<VideoCard *> cards;
        for (const VideoItem &item : items)
            cards.append(new VideoCard(item, true));
        grid->append(cards);
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
        QApplication::processEvents();
        area.viewport()->repaint();
        costs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return costs;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::apply(app);

    fillOnce(); // warm up fonts and styles
    constexpr int runs = 7;
    std::vector<std::vector<double>> perPage(pages);
    for (int r = 0; r < runs; ++r) {
        const std::vector<double> costs = fillOnce();
        for (int p = 0; p < pages; ++p)
            perPage[p].push_back(costs[p]);
    }
    std::vector<double> medians;
    std::printf("video list, %d pages of %d cards in 3 columns, UI-thread ms per appended page (median of %d):\n",
                pages, pageSize, runs);
    for (int p = 0; p < pages; ++p) {
        std::sort(perPage[p].begin(), perPage[p].end());
        medians.push_back(perPage[p][runs / 2]);
        std::printf("  page %2d: %.2f ms\n", p + 1, medians.back());
    }
    printRatio("video list page 10 / page 1", medians.back() / medians.front(), 2);
    return 0;
}
