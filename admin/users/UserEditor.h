#pragma once

#include "admin/users/UserRequests.h"

#include "core/ui/OverlayDialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class SocketService;

// What the editor changes of one user: the values it was opened with and
// those the controls hold now.
struct UserEdits {
    qint64 personId = 0;
    qint64 loadedQuota = 0;
    qint64 quota = 0;
    qint64 loadedMultiDevice = 0;
    qint64 multiDevice = 0;
    qint64 loadedInvite = 0;
    qint64 invite = 0;

    static UserEdits fromUser(const QJsonObject &user);
};

// Sends each changed field's request in order, each awaited, then writes
// the changes to the edit log (a failure of that write is ignored). A failed
// change stops the save and is passed on, after the fields already changed
// are written to the log; their loaded values become the new ones, so that
// another save sends only what is left. Gives the changes made.
QCoro::Task<QList<UserChange>> saveUserEdits(SocketService &socket, UserEdits &edits);

// "编辑用户: account": the quota, multi-device and invitation rights of a user.
class UserEditorDialog : public OverlayDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 420;

    UserEditorDialog(QWidget *context, const QJsonObject &user, std::function<void()> onSaved);

    QLineEdit *quotaField() const { return m_quota; }
    QComboBox *multiDeviceBox() const { return m_multiDevice; }
    QComboBox *inviteBox() const { return m_invite; }
    QPushButton *historyButton() const { return m_history; }
    QPushButton *saveButton() const { return m_save; }
    const UserEdits &edits() const { return m_edits; }
    QString phone() const { return m_phone; }
    bool isSaving() const { return m_saving; }

    void save();
    // Closes, then pushes the user's edit log.
    void openHistory();

private:
    QWidget *buildContent();
    QCoro::Task<> runSave();

    QPointer<QWidget> m_context;
    std::function<void()> m_onSaved;
    UserEdits m_edits;
    QString m_phone;
    bool m_saving = false;
    QLineEdit *m_quota = nullptr;
    QComboBox *m_multiDevice = nullptr;
    QComboBox *m_invite = nullptr;
    QPushButton *m_history = nullptr;
    QPushButton *m_save = nullptr;
};

// Shows the editor over the context's window and returns when it closes;
// onSaved runs after a save while the context still exists.
QCoro::Task<> openUserEditor(QWidget *context, QJsonObject user, std::function<void()> onSaved = {});
