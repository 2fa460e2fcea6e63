#pragma once

#include "core/ui/OverlayDialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <functional>

class CoverPicker;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "编辑视频": the title, the introduction, the video id (read only) and the
// cover of one row. "保存" sends the whole entry with its "vid" and keeps the
// dialog open on a failure; a second press while a save runs starts nothing.
class VideoEditDialog : public OverlayDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;

    // page: where the messages show; onSaved runs after a successful save.
    VideoEditDialog(QWidget *page, const QJsonObject &row, std::function<void()> onSaved);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *infoField() const { return m_info; }
    CoverPicker *coverPicker() const { return m_cover; }
    QPushButton *saveButton() const { return m_save; }

    void saveVideoEdits();

private:
    QCoro::Task<> runSave();

    QPointer<QWidget> m_page;
    std::function<void()> m_onSaved;
    qint64 m_vid;
    QString m_videoId;
    qint64 m_flag;
    bool m_saving = false;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_info = nullptr;
    CoverPicker *m_cover = nullptr;
    QPushButton *m_save = nullptr;
};
