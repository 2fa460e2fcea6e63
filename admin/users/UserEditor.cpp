/*
 * Edits three values of one user in a dialog and sends only those that differ from what was
 * loaded. The input fields write straight into m_edits; runSave() passes a copy to
 * saveUserEdits(), which sends the changes one after the other, moves each loaded value up once
 * its request succeeds, and then logs what was changed. openUserEditor() puts the dialog up and
 * finishes when it is destroyed.
 */
#include "admin/users/UserEditor.h"

#include "admin/common/AdminWidgets.h"
#include "admin/common/ScrollingDialogContent.h"
#include "admin/common/LooseInt.h"
#include "admin/users/UserEditLogPage.h"
#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/Log.h"
#include "core/base/SharedResult.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString rightText(qint64 value) { return value == 1 ? QStringLiteral("允许") : QStringLiteral("禁止"); }

QComboBox *choiceBox(const QString &refused, const QString &allowed, qint64 current, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItem(refused, 0);
    box->addItem(allowed, 1);
    // Any value other than 1 shows as refused. The index is set before the caller connects to the
    // box, so a stored 2 stays 2 in the edits, and counts as unchanged, until the operator picks
    // another choice.
    box->setCurrentIndex(current == 1 ? 1 : 0);
    return box;
}

QWidget *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(adminUi::plainLabel(label, Theme::font(13, QFont::Medium), Theme::textSecondary, holder));
    column->addWidget(field);
    return holder;
}

} // namespace

UserEdits UserEdits::fromUser(const QJsonObject &user)
{
    // Each wanted value starts equal to its loaded value, so a save without input sends nothing.
    UserEdits edits;
    edits.personId = toIntLoose(user.value(QLatin1String("personId")));
    edits.loadedQuota = edits.quota = toIntLoose(user.value(QLatin1String("subcodes")));
    edits.loadedMultiDevice = edits.multiDevice = toIntLoose(user.value(QLatin1String("multidevice")));
    edits.loadedInvite = edits.invite = toIntLoose(user.value(QLatin1String("yaoqin")));
    return edits;
}

// The edits are held by reference across the awaits, so the caller must keep them alive until the
// task ends. With nothing changed, no request and no log entry is made and the list comes back
// empty.
QCoro::Task<QList<UserChange>> saveUserEdits(SocketService &socket, UserEdits &edits)
{
    QList<UserChange> changes;
    // C++ forbids co_await inside a catch handler, so the failure is held here until the log
    // request has been made.
    std::exception_ptr failure;
    try {
        // The first failure skips the fields after it. If the quota goes from 3 to 5 and the
        // multi-device request then fails, the list holds only "3" to "5" and loadedQuota is 5, so
        // a second try starts with the multi-device value.
        if (edits.quota != edits.loadedQuota) {
            co_await adminChangePersonSubCodes(socket, edits.personId, edits.quota);
            changes.append({QStringLiteral("subcodes"), QStringLiteral("订阅数量"), QString::number(edits.loadedQuota),
                            QString::number(edits.quota)});
            // Only after the append, which still needs the old value for the log.
            edits.loadedQuota = edits.quota;
        }
        if (edits.multiDevice != edits.loadedMultiDevice) {
            co_await adminChangePersonMultiDevice(socket, edits.personId, edits.multiDevice);
            changes.append({QStringLiteral("multidevice"), QStringLiteral("多端登录"), rightText(edits.loadedMultiDevice),
                            rightText(edits.multiDevice)});
            edits.loadedMultiDevice = edits.multiDevice;
        }
        if (edits.invite != edits.loadedInvite) {
            co_await adminChangePersonYaoQin(socket, edits.personId, edits.invite);
            changes.append({QStringLiteral("yaoqin"), QStringLiteral("允许邀请"), rightText(edits.loadedInvite),
                            rightText(edits.invite)});
            edits.loadedInvite = edits.invite;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // What was changed is logged even when a later field failed.
    if (!changes.isEmpty()) {
        // A failed log write doesn't fail the save: the user's values are already changed by then,
        // so it only leaves a line in the program's log.
        try {
            co_await adminLogUserEdit(socket, edits.personId, changes);
        } catch (const std::exception &e) {
            logLine(QStringLiteral("[admin] edit log write failed: ") + errorText(e));
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return changes;
}

UserEditorDialog::UserEditorDialog(QWidget *context, const QJsonObject &user, std::function<void()> onSaved)
    : OverlayDialog(context, QStringLiteral("编辑用户: ") + jsonField::textForm(user.value(QLatin1String("account"))),
                    QString(), true),
      m_context(context),
      m_onSaved(std::move(onSaved)),
      m_edits(UserEdits::fromUser(user))
{
    setObjectName(QStringLiteral("userEditorDialog"));
    // "phone" is read only when "sjh" is missing. The text must be ready before buildContent(),
    // which puts it in a label.
    const QJsonValue sjh = user.value(QLatin1String("sjh"));
    m_phone = jsonField::textForm(jsonField::isMissing(sjh) ? user.value(QLatin1String("phone")) : sjh);
    setContent(buildContent());
    m_history = addButton(QStringLiteral("编辑历史"), [this] { openHistory(); });
    addButton(QStringLiteral("取消"));
    // Closing is left to runSave(), which does so only on success, so the input remains for
    // another try after a failure.
    m_save = addStayingButton(QStringLiteral("保存"), [this] { save(); });
}

QWidget *UserEditorDialog::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel *phone = adminUi::plainLabel(QStringLiteral("手机: ") + m_phone, Theme::font(14), Theme::textSecondary, content);
    phone->setObjectName(QStringLiteral("userEditorPhone"));
    column->addWidget(phone);

    m_quota = new QLineEdit(QString::number(m_edits.quota), content);
    m_quota->setObjectName(QStringLiteral("userEditorQuota"));
    // Digits only, and few enough that the text always parses: only an empty field reads as 1.
    m_quota->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_quota));
    m_quota->setInputMethodHints(Qt::ImhDigitsOnly);
    // Connected after the first text is set, so opening the dialog doesn't touch the loaded quota.
    // The comparison is between numbers: typing "05" over 5 is no change, while clearing the field
    // asks for 1.
    connect(m_quota, &QLineEdit::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        m_edits.quota = ok ? value : 1;
    });
    column->addWidget(labelled(QStringLiteral("订阅数量"), m_quota, content));

    m_multiDevice = choiceBox(QStringLiteral("禁止"), QStringLiteral("允许"), m_edits.multiDevice, content);
    m_multiDevice->setObjectName(QStringLiteral("userEditorMultiDevice"));
    connect(m_multiDevice, &QComboBox::currentIndexChanged, this,
            [this] { m_edits.multiDevice = m_multiDevice->currentData().toLongLong(); });
    column->addWidget(labelled(QStringLiteral("多端登录"), m_multiDevice, content));

    m_invite = choiceBox(QStringLiteral("禁止邀请"), QStringLiteral("允许邀请"), m_edits.invite, content);
    m_invite->setObjectName(QStringLiteral("userEditorInvite"));
    connect(m_invite, &QComboBox::currentIndexChanged, this,
            [this] { m_edits.invite = m_invite->currentData().toLongLong(); });
    column->addWidget(labelled(QStringLiteral("允许邀请"), m_invite, content));
    column->addStretch();

    return new ScrollingDialogContent(content, contentWidth, contentWidth, 360);
}

void UserEditorDialog::openHistory()
{
    // A user without a positive id has no history to ask for, and the button then opens nothing.
    if (m_edits.personId > 0 && m_context)
        AppContext::instance().get<Router>().pushPage(new UserEditLogPage(m_edits.personId));
}

void UserEditorDialog::save()
{
    // A QCoro task runs at once up to its first suspension, so runSave() has set m_saving before
    // this method returns, and a second press finds it set.
    if (m_saving)
        return;
    spawn(runSave(), QStringLiteral("[admin] user save: "));
}

QCoro::Task<> UserEditorDialog::runSave()
{
    // The dialog can be destroyed while the save runs. What is needed afterwards is copied into
    // locals, and members are touched only after testing self.
    QPointer<UserEditorDialog> self(this);
    QPointer<QWidget> context = m_context;
    std::function<void()> onSaved = m_onSaved;
    // The edits live on if the dialog goes while the save runs.
    auto edits = std::make_shared<UserEdits>(m_edits);
    m_saving = true;
    try {
        co_await saveUserEdits(AppContext::instance().get<SocketService>(), *edits);
    } catch (const std::exception &e) {
        if (self) {
            m_saving = false;
            // Only the loaded values are copied back. The wanted ones stay as they are in the
            // dialog, including anything typed during the save, and the next try skips fields that
            // already went through.
            m_edits.loadedQuota = edits->loadedQuota;
            m_edits.loadedMultiDevice = edits->loadedMultiDevice;
            m_edits.loadedInvite = edits->loadedInvite;
        }
        // Outside the test on self, so a failure is reported even after the dialog has gone.
        showAdminToast(context, withoutExceptionPrefix(errorText(e)));
        co_return;
    }
    // Closing the dialog early doesn't cancel the save: the success message still appears, and
    // onSaved still runs as long as the context widget exists.
    if (self) {
        m_saving = false;
        dismiss();
    }
    showAdminToast(context, QStringLiteral("修改成功"));
    if (context && onSaved)
        onSaved();
}

QCoro::Task<> openUserEditor(QWidget *context, QJsonObject user, std::function<void()> onSaved)
{
    // Without a widget to open over, the task finishes at once and onSaved is never called.
    if (!context)
        co_return;
    QPointer<QWidget> page(context);
    // The callback is tied to the page, so it does nothing once the page is destroyed.
    auto *dialog = new UserEditorDialog(context, user, [page, onSaved = std::move(onSaved)] {
        if (page && onSaved)
            onSaved();
    });
    SharedResult<bool> closed;
    // Connected before open(), and to destruction rather than to a button, so the wait ends
    // however the dialog goes away. The lambda holds its own copy of the shared result.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.setValue(true); });
    dialog->open();
    co_await closed.wait();
}
