#pragma once

#include "core/ui/OverlayDialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class QLineEdit;
class QPushButton;

// "添加管理员" / "编辑管理员 (ID:n)": the account (fixed when editing), a
// password, and a chip per module. Ids of the entry's "qx" without a chip are
// kept and sent back. Save stays open on a failure; a second press while a
// save runs starts nothing.
class ManagerDialog : public OverlayDialog {
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;

    // page: where the messages show; onSaved runs after a successful save.
    ManagerDialog(QWidget *page, std::optional<QJsonObject> entry, std::function<void()> onSaved);

    QLineEdit *accountField() const { return m_account; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *chip(const QString &id) const;
    QPushButton *saveButton() const { return m_save; }
    QStringList selectedIds() const { return m_selected; }
    bool isSaving() const { return m_saving; }

    void save();

private:
    QWidget *buildContent();
    QCoro::Task<> runSave();

    QPointer<QWidget> m_page;
    std::function<void()> m_onSaved;
    bool m_isEdit;
    qint64 m_aid;
    QStringList m_selected;
    bool m_saving = false;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_password = nullptr;
    QList<QPushButton *> m_chips;
    QPushButton *m_save = nullptr;
};
