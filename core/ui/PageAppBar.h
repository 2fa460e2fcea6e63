#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The top bar of a page pushed over another: a back arrow, the title and
// actions at the end.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;

    explicit PageAppBar(const QString &title, QWidget *parent = nullptr);

    // The action goes to the end of the bar; the bar takes ownership.
    void addAction(QWidget *action);

    QToolButton *backButton() const { return m_back; }
    QLabel *title() const { return m_title; }

signals:
    void backPressed();

private:
    QToolButton *m_back;
    QLabel *m_title;
    QHBoxLayout *m_row;
};

// Closes the page when it is the top one and returns to the page below it;
// nothing when it is not on top or nothing is below it.
void goBackFrom(const QWidget *page);
