#pragma once

#include "core/ui/OverlayDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

class CoverPicker;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class VideoManagementPage;

// The whole percent of an upload's progress: floor(progress × 100 + 1e-9),
// so that 0.29 (28.999… in floating point) reads 29, and 0.499 reads 49.
int uploadPercent(double progress);

// "上传视频": a title, an introduction, the video file (uploaded to object
// storage as soon as it is picked) and an optional cover; "保存" registers
// the uploaded video as waiting for review ("flag" 0). It closes only by its
// buttons (no press outside, no Escape), and while the video uploads its
// fields and "取消" are disabled.
class VideoUploadDialog : public OverlayDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 420;

    explicit VideoUploadDialog(VideoManagementPage *page);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *infoField() const { return m_info; }
    QPushButton *uploadButton() const { return m_upload; }
    QProgressBar *progressBar() const { return m_progressBar; }
    // The small text under the button: "N% - status" while uploading, else the status.
    QLabel *statusLabel() const { return m_statusLabel; }
    // The green box "视频上传成功", once the video is uploaded.
    QWidget *doneBox() const { return m_done; }
    CoverPicker *coverPicker() const { return m_cover; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    bool uploading() const { return m_uploading; }
    const std::optional<QString> &videoId() const { return m_videoId; }

    void uploadSelectedVideo();
    void saveNewVideo();

private:
    QCoro::Task<> runUpload();
    QCoro::Task<> runSave();
    void refresh();

    QPointer<VideoManagementPage> m_page;
    bool m_picking = false;
    bool m_uploading = false;
    bool m_saving = false;
    double m_progress = 0;
    QString m_status;
    std::optional<QString> m_videoId;

    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_info = nullptr;
    QWidget *m_fileBox = nullptr;
    QPushButton *m_upload = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QWidget *m_done = nullptr;
    CoverPicker *m_cover = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the upload dialog over the page's window; it reloads the page's
// first page after a save.
VideoUploadDialog *openVideoUploadDialog(VideoManagementPage *page);
