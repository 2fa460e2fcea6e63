#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class AdminPagedList;
class AdminStateView;
class AdminVideoCard;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Module "2": the users' videos in the server's order, paged as the list
// scrolls and searched by title. A card is dragged by its handle to another
// place (each move saves the whole loaded order), plays on a press, and is
// reviewed, edited or deleted by its buttons; "上传视频" opens the upload dialog.
class VideoManagementPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchWidth = 200;

    explicit VideoManagementPage(QWidget *parent = nullptr);

    void loadFirstPage();
    void loadNextPage();
    // A row taken from oldIndex and dropped at newIndex, both counted before
    // it is taken out (a drop after the last row is rows().size()); the drop
    // is clamped into the list.
    void moveRow(int oldIndex, int newIndex);
    void reviewVideo(int index);
    void editVideo(int index);
    void deleteVideo(int index);
    void playVideo(int index);
    void openUploadDialog();

    AdminPagedList *list() const { return m_list; }
    const QList<AdminVideoCard *> &cards() const { return m_cards; }
    AdminVideoCard *card(int index) const { return m_cards.value(index); }
    // The progress item keyed "loader" after the cards, while more remain.
    QWidget *loader() const { return m_loader; }
    QLabel *title() const { return m_title; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *uploadButton() const { return m_upload; }
    QPushButton *floatingUploadButton() const { return m_floatingUpload; }
    QPushButton *refreshButton() const { return m_refresh; }
    QScrollArea *scrollArea() const { return m_scroll; }
    AdminStateView *body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildList();
    void rebuildCards();
    void appendCards(qsizetype from, qsizetype count);
    AdminVideoCard *makeCard(const QJsonObject &row);
    void updateState();
    void placeFloatingButton();

    // The drag of a card by its handle.
    void startDrag(AdminVideoCard *card);
    void moveDrag(QPoint global);
    void endDrag(QPoint global);
    // The gap a point falls into: 0 before the first card, n after the last,
    // n + 1 past the loader.
    int dropGap(QPoint global) const;

    QCoro::Task<> runReorder(QList<qint64> vids);
    QCoro::Task<> runReview(QJsonObject row);
    QCoro::Task<> runDelete(qint64 vid);

    AdminPagedList *m_list;

    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_upload = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_floatingUpload = nullptr;
    AdminStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<AdminVideoCard *> m_cards;
    QWidget *m_loader = nullptr;
    QWidget *m_dropMarker = nullptr;
    int m_dragFrom = -1;
};
