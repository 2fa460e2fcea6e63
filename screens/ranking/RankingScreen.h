#pragma once

#include "core/link/InvitationRanking.h"

#include <QCoroTask>
#include <QWidget>

class PageAppBar;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RankingRow;

// "/ranking": the user's invitation code to copy, how many people the user
// invited, and the server's top ten inviters; the whole screen can be saved
// to the photo album as a picture.
class RankingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal screenshotRatio = 3;

    explicit RankingScreen(QWidget *parent = nullptr);

    // "GetRanking"; a failure keeps what is shown. Also the pull-to-refresh.
    QCoro::Task<> load();
    void copyCode();
    // Renders the screen, encodes it on a worker and saves it to the album.
    QCoro::Task<> saveScreenshot();

    // What a load shows: the count and the rows, in the server's order.
    void showResult(const RankingResult &result);

    bool isLoading() const { return m_loading; }
    QString invitationCode() const;

    PageAppBar *appBar() const { return m_appBar; }
    QToolButton *cameraButton() const { return m_camera; }
    QPushButton *copyButton() const { return m_copy; }
    QLabel *codeLabel() const { return m_code; }
    QLabel *myCountLabel() const { return m_myCount; }
    QScrollArea *list() const { return m_list; }
    QList<RankingRow *> rows() const { return m_rows; }
    // The spinner is the only thing shown while loading.
    bool showsSpinner() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCodeCard(QWidget *parent);
    QWidget *buildHeading(QWidget *parent);
    void setLoading(bool loading);

    PageAppBar *m_appBar;
    QToolButton *m_camera;
    QStackedWidget *m_body;
    QWidget *m_spinnerPage;
    QScrollArea *m_list;
    QPushButton *m_copy = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_myCount = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<RankingRow *> m_rows;
    bool m_loading = true;
    bool m_started = false;
};
