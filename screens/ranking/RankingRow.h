#pragma once

#include "core/link/InvitationRanking.h"

#include <QColor>
#include <QWidget>

class LineLimitedLabel;
class QLabel;

// One inviter of the ranking on a card: the rank badge (medals for 1 to 3),
// an avatar, the name with a "我" tag for the user, "邀请 N 人" and a trophy.
class RankingRow : public QWidget {
    Q_OBJECT
public:
    RankingRow(int rank, const RankingEntry &entry, QWidget *parent = nullptr);

    // #FFD700, #C0C0C0, #CD7F32 for ranks 1 to 3; none after them.
    static std::optional<QColor> medalColour(int rank);
    // The medal colours, then #E6C35C.
    static QColor trophyColour(int rank);

    int rank() const { return m_rank; }
    QString name() const;
    LineLimitedLabel *nameLabel() const { return m_name; }
    QLabel *countLabel() const { return m_count; }
    // Null unless the entry is the user's own.
    QLabel *meTag() const { return m_me; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rank;
    LineLimitedLabel *m_name;
    QLabel *m_count;
    QLabel *m_me = nullptr;
};
