#pragma once

#include "core/ui/LoadStateStack.h"
#include "core/api/MarketBroadcast.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

class BroadcastTimelineItem;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class Router;

// "大盘播报": the operators' market commentary as a timeline, newest as the
// server orders it, with likes and a screenshot of the body into the photo
// album. A full-screen page over the one that opened it; no route.
class MarketBroadcastScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal screenshotPixelRatio = 3.0;

    explicit MarketBroadcastScreen(QWidget *parent = nullptr);

    QCoro::Task<> loadBroadcasts();
    QCoro::Task<> saveBroadcastScreenshot();

    bool loading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_errorText; }
    const QList<MarketBroadcast> &broadcasts() const { return m_broadcasts; }

    QToolButton *closeButton() const { return m_close; }
    QToolButton *screenshotButton() const { return m_camera; }
    // The region the screenshot captures: everything below the app bar.
    QWidget *screenshotRegion() const { return m_body; }
    QWidget *progressView() const { return m_body->progressView(); }
    QLabel *errorLabel() const { return m_body->errorLabel(); }
    QPushButton *retryButton() const { return m_body->retryButton(); }
    QLabel *emptyLabel() const { return m_empty; }
    QScrollArea *list() const { return m_list; }
    QLabel *footerLabel() const { return m_footerText; }
    QList<BroadcastTimelineItem *> items() const { return m_items; }

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildListView();
    void render();
    void openImages(int itemIndex, int imageIndex);

    bool m_loading = true;
    std::optional<QString> m_errorText;
    QList<MarketBroadcast> m_broadcasts;
    bool m_started = false;
    quint64 m_loadGeneration = 0;

    QToolButton *m_close = nullptr;
    QToolButton *m_camera = nullptr;
    LoadStateStack *m_body = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_listView = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_footerText = nullptr;
    QList<BroadcastTimelineItem *> m_items;
};

// Pushes the broadcasts over the current page; their close button pops them.
MarketBroadcastScreen *openMarketBroadcasts(Router &router);
