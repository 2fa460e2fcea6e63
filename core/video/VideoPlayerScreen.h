#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;
class Router;

// A network video full page over the host's video-player channel: plays at
// once without looping; a tap on the picture shows or hides the controls
// (play/pause, a slider in whole seconds, position and duration). Only
// absolute http(s) addresses are played. The player is disposed with the page.
class VideoPlayerScreen : public QWidget {
    Q_OBJECT
public:
    VideoPlayerScreen(QString url, QString title, QWidget *parent = nullptr);
    ~VideoPlayerScreen() override;

    QString url() const { return m_url; }
    bool initialised() const { return m_initialised; }
    bool hasError() const { return m_hasError; }
    QString errorText() const { return m_errorText; }
    bool showControls() const { return m_showControls; }
    // The player's id in the channel; none before one was created.
    std::optional<qint64> playerId() const { return m_playerId; }
    // The player's last value ("state" of the channel).
    QVariantMap value() const { return m_value; }
    // Width / height of the video; 1 until both sizes are known.
    double aspectRatio() const;

    void retry();
    void togglePlay();
    void toggleControls();
    // Seeks to the whole seconds of the value.
    void seekTo(double seconds);

    QToolButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *errorView() const { return m_errorView; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QLabel *errorUrlLabel() const { return m_errorUrl; }
    QPushButton *retryButton() const { return m_retry; }
    QWidget *progressView() const { return m_progress; }
    QWidget *videoView() const { return m_videoArea; }
    QWidget *videoFrame() const { return m_frame; }
    QWidget *controls() const { return m_controls; }
    QToolButton *playButton() const { return m_playButton; }
    QSlider *slider() const { return m_slider; }
    QLabel *positionLabel() const { return m_position; }
    QLabel *durationLabel() const { return m_duration; }

signals:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAppBar(const QString &title);
    QWidget *buildErrorView();
    QWidget *buildVideoView();
    QCoro::Task<> initPlayer();
    void fail(const QString &error);
    void disposePlayer();
    void invoke(const QString &method, QVariantMap args = {});
    void render();
    void placeVideo();

    QString m_url;
    bool m_initialised = false;
    bool m_hasError = false;
    QString m_errorText;
    bool m_showControls = true;
    std::optional<qint64> m_playerId;
    quint64 m_generation = 0; // which player is the page's
    QVariantMap m_value;
    QPointer<QWidget> m_view;
    QPointer<QObject> m_notifier;

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_errorUrl = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_videoArea = nullptr;
    QWidget *m_frame = nullptr; // the picture's box at the video's aspect ratio
    QWidget *m_controls = nullptr;
    QToolButton *m_playButton = nullptr;
    QWidget *m_bar = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_duration = nullptr;
};

// Pushes the player over the current page; its back button pops it.
VideoPlayerScreen *openVideoPlayer(Router &router, const QString &url, const QString &title);
