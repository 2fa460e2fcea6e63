#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

class AdminPagedList;
class AdminStateView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class UserTableModel;

// Module "5": the users' accounts, searched by phone or nickname, sorted by
// a header (descending, ascending, none: the server sorts) and paged as the
// table scrolls. Each row opens the user editor or the user's edit log.
class UserManagementPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 56;
    static constexpr int rowHeight = 44;
    static constexpr int searchWidth = 220;

    explicit UserManagementPage(QWidget *parent = nullptr);

    void loadFirstPage();
    void loadNextPage();
    // A press on the header of a sortable column.
    void changeSort(const QString &key);
    void editRow(int row);
    void showHistory(int row);

    AdminPagedList *list() const { return m_list; }
    UserTableModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    AdminStateView *body() const { return m_body; }
    QLabel *title() const { return m_title; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *refreshButton() const { return m_refresh; }
    // The footer's text; empty while it shows the spinner or nothing.
    QString footerText() const;
    bool footerShowsSpinner() const;
    QPushButton *rowButton(int row, const QString &label) const;
    const std::optional<QString> &sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }

private:
    QWidget *buildTopBar();
    QWidget *buildTable();
    void addRowActions(int from, int count);
    void placeFooter();
    void updateState();

    AdminPagedList *m_list;
    UserTableModel *m_model;
    std::optional<QString> m_sortKey;
    bool m_ascending = false;

    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_refresh = nullptr;
    QTableView *m_table = nullptr;
    AdminStateView *m_body = nullptr;
    QPointer<QWidget> m_footer;
    QPointer<QLabel> m_footerText;
    QPointer<QWidget> m_footerSpinner;
};
