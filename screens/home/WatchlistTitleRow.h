#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// "我的订阅 (n)" with the chip that switches the rows between view and edit mode.
class WatchlistTitleRow : public QWidget {
    Q_OBJECT
public:
    explicit WatchlistTitleRow(std::function<void()> onToggleEdit, QWidget *parent = nullptr);

    void setState(int rowCount, bool editMode);

    QLabel *titleLabel() const { return m_title; }
    QPushButton *editChip() const { return m_editChip; }

private:
    QLabel *m_title;
    QPushButton *m_editChip;
};
