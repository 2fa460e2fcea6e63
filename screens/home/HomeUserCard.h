#pragma once

#include "core/session/UserInfo.h"

#include <QWidget>
#include <functional>
#include <optional>

class NewBadge;
class QLabel;
class QPushButton;

// The account facts at the top of the home page: name and masked phone with
// the message link, the subscription quota with the broadcasts chip, and for
// users who may invite, the invitation code with the ranking link. Shows
// nothing when no user is held.
class HomeUserCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openMessages;
        std::function<void()> openBroadcasts;
        std::function<void()> openRanking;
    };

    explicit HomeUserCard(Actions actions, QWidget *parent = nullptr);

    void setUser(const std::optional<UserInfo> &user, bool hasNewReply);

    // "account", else "用户" and the person id.
    static QString displayNameOf(const UserInfo &user);

    QLabel *nameLabel() const { return m_name; }
    QLabel *phoneLabel() const { return m_phone; }
    QLabel *quotaLabel() const { return m_quota; }
    QLabel *invitationCodeLabel() const { return m_invitationCode; }
    QWidget *invitationLine() const { return m_invitationLine; }
    QPushButton *messageLink() const { return m_messageLink; }
    QPushButton *broadcastChip() const { return m_broadcastChip; }
    QPushButton *rankingLink() const { return m_rankingLink; }
    NewBadge *newBadge() const { return m_newBadge; }

private:
    QWidget *buildNameLine();
    QWidget *buildQuotaLine();
    QWidget *buildInvitationLine();

    Actions m_actions;
    QLabel *m_name = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_quota = nullptr;
    QLabel *m_invitationCode = nullptr;
    QWidget *m_invitationLine = nullptr;
    QPushButton *m_messageLink = nullptr;
    QPushButton *m_broadcastChip = nullptr;
    QPushButton *m_rankingLink = nullptr;
    NewBadge *m_newBadge = nullptr;
};
