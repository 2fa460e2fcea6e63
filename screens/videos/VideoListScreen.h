#pragma once

#include "core/api/VideoItem.h"
#include "core/ui/LoadStateStack.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>

class EmptyState;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class VideoCard;
class VideoCardGrid;

// "/video": the published videos as cards, page by page (the next page
// within 100 px of the end, a reload by pulling past the top, the refresh
// button or "重试"); a card plays its video, its like group likes it.
class VideoListScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int loadMoreDistance = 100;

    explicit VideoListScreen(QWidget *parent = nullptr);

    // Columns at a window width: 1 up to 600, 2 up to 899, 3 up to 1200, then 4.
    static int columnsForWidth(int width);

    QCoro::Task<> reloadVideos();
    QCoro::Task<> loadMoreVideos();
    QCoro::Task<> likeVideoItem(qint64 vid);
    QCoro::Task<> playVideoItem(VideoItem item);

    const QList<VideoItem> &videos() const { return m_videos; }
    bool loading() const { return m_loading; }
    bool loadingMore() const { return m_loadingMore; }
    int page() const { return m_page; }
    bool hasMore() const { return m_hasMore; }
    std::optional<QString> errorText() const { return m_errorText; }

    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *errorLabel() const { return m_body->errorLabel(); }
    QPushButton *retryButton() const { return m_body->retryButton(); }
    EmptyState *emptyState() const { return m_empty; }
    QScrollArea *list() const { return m_list; }
    QList<VideoCard *> cards() const;
    int columns() const;
    QWidget *loadMoreIndicator() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAppBar();
    void render();
    void appendCards(const QList<VideoItem> &items);
    void onScrolled();

    QList<VideoItem> m_videos;
    bool m_loading = true;
    bool m_loadingMore = false;
    int m_page = 1;
    bool m_hasMore = true;
    std::optional<QString> m_errorText;
    bool m_started = false;
    quint64 m_generation = 0; // of the current reload; older replies are dropped
    QSet<QString> m_playing;  // video ids whose address request is under way
    int m_pull = 0;           // wheel steps past the top

    QToolButton *m_refresh = nullptr;
    LoadStateStack *m_body = nullptr;
    QWidget *m_emptyView = nullptr;
    EmptyState *m_empty = nullptr;
    QScrollArea *m_list = nullptr;
    VideoCardGrid *m_grid = nullptr;
};
