#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPushButton;
class QToolButton;
class RemoteImage;
class ProgressSpinner;

// The cover of a video dialog: "选择封面", which picks one picture and
// uploads it (shown as "上传中…" with a spinner meanwhile), and, once there
// is a cover, its 160 × 90 preview with a small round cross that clears it.
// The cover is the picture's relative path as it is saved.
class CoverPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int previewWidth = 160;
    static constexpr int previewHeight = 90;

    // origin names the dialog in the log ("edit", "add"); screen is where
    // the messages show.
    CoverPicker(const QString &origin, QWidget *screen, QWidget *parent = nullptr);

    QString cover() const { return m_cover; }
    void setCover(const QString &cover);
    bool coverUploading() const { return m_uploading; }
    // While locked (the video itself uploads), the button is disabled.
    void setLocked(bool locked);

    QPushButton *pickButton() const { return m_button; }
    RemoteImage *preview() const { return m_preview; }
    QToolButton *clearButton() const { return m_clear; }

    // Picks and uploads a cover.
    void pickCover();

signals:
    void coverChanged(const QString &cover);

private:
    QCoro::Task<> runPick();
    void refresh();

    QString m_origin;
    QPointer<QWidget> m_screen;
    QString m_cover;
    bool m_uploading = false;
    bool m_locked = false;
    QPushButton *m_button;
    ProgressSpinner *m_spinner;
    QWidget *m_previewBox;
    RemoteImage *m_preview;
    QToolButton *m_clear;
};
