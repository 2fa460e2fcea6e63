#pragma once

#include "admin/questions/QuestionEntry.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class LineLimitedLabel;
class QLabel;
class QPushButton;
class QuestionBubble;
class QPropertyAnimation;
class QVariantAnimation;
class TintedBadge;

// One question of the operators' list: a header (title, badge, the asker's
// account and phone, the date, an arrow) that opens and closes the card on a
// click, and, while open, the conversation with "回复" and "删除". A click on
// the account or the phone copies it without toggling the card; a double
// click on either asks for the user editor.
class QuestionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int animationMs = 200;

    explicit QuestionCard(const QJsonObject &entry, QWidget *parent = nullptr);

    const QuestionEntry &entry() const { return m_entry; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

    QWidget *header() const { return m_header; }
    LineLimitedLabel *titleLabel() const { return m_title; }
    TintedBadge *badge() const { return m_badge; } // null when none
    QLabel *accountLabel() const { return m_account; }
    QLabel *phoneLabel() const { return m_phone; }
    QLabel *dateLabel() const { return m_date; }
    QWidget *body() const { return m_body; }
    const QList<QuestionBubble *> &bubbles() const { return m_bubbles; }
    QPushButton *replyButton() const { return m_reply; }
    QPushButton *deleteButton() const { return m_delete; }

    // Puts a non-empty text on the clipboard and says so; an empty one does nothing.
    void copyText(const QString &text);

signals:
    void headerClicked();
    void editorRequested();
    void replyRequested();
    void deleteRequested();
    void pictureRequested(const QString &address);

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void fadeBody(bool in);

    QuestionEntry m_entry;
    bool m_expanded = false;
    QWidget *m_header = nullptr;
    LineLimitedLabel *m_title = nullptr;
    TintedBadge *m_badge = nullptr;
    QLabel *m_account = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_arrow = nullptr;
    QVariantAnimation *m_turn = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QWidget *m_body = nullptr;
    QList<QuestionBubble *> m_bubbles;
    QPushButton *m_reply = nullptr;
    QPushButton *m_delete = nullptr;
};
