#include "admin/managers/ManagerDialog.h"

#include "admin/common/AdminFormSave.h"
#include "admin/common/AdminWidgets.h"
#include "admin/managers/ManagerPermissions.h"
#include "admin/managers/ManagerRequests.h"
#include "admin/shell/AdminPermissions.h"
#include "core/app/AppContext.h"
#include "core/base/AppError.h"
#include "core/base/JsonField.h"
#include "core/base/OrderedJson.h"
#include "core/base/Spawn.h"
#include "core/link/SocketService.h"
#include "core/ui/Theme.h"
#include "core/ui/Toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int chipSpacing = 8;

QPushButton *makeChip(const AdminModule &module, bool selected, QWidget *parent)
{
    auto *chip = new QPushButton(module.id + QStringLiteral(".") + module.title, parent);
    chip->setObjectName(QStringLiteral("managerChip") + module.id);
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; color: %1; border: 1px solid %2;"
                                       " border-radius: 8px; padding: 6px 10px; }"
                                       "QPushButton:checked { background-color: %3; color: white; border-color: %3; }")
                            .arg(Theme::textSecondary.name(), Theme::divider.name(), Theme::accent.name()));
    return chip;
}

QString dialogTitle(const std::optional<QJsonObject> &entry)
{
    return entry ? QStringLiteral("编辑管理员 (ID:%1)").arg(managerAid(*entry)) : QStringLiteral("添加管理员");
}

} // namespace

ManagerDialog::ManagerDialog(QWidget *page, std::optional<QJsonObject> entry, std::function<void()> onSaved)
    : OverlayDialog(page, dialogTitle(entry), QString(), true),
      m_page(page),
      m_onSaved(std::move(onSaved)),
      m_isEdit(entry.has_value()),
      m_aid(entry ? managerAid(*entry) : 0),
      m_selected(entry ? permissionIds(managerQx(*entry)) : QStringList())
{
    setObjectName(QStringLiteral("managerDialog"));
    m_selected.removeDuplicates();
    setContent(buildContent());
    if (entry)
        m_account->setText(jsonField::textForm(entry->value(QLatin1String("account"))));
    addButton(QStringLiteral("取消"));
    m_save = addStayingButton(m_isEdit ? QStringLiteral("保存") : QStringLiteral("添加"), [this] { save(); });
}

QWidget *ManagerDialog::buildContent()
{
    auto *content = new QWidget;
    content->setFixedWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_account = adminUi::addFormField(column, {.label = QStringLiteral("管理员账号"), .hint = QString()},
                                      QStringLiteral("managerAccount"), content);
    m_account->setEnabled(!m_isEdit);
    column->addSpacing(12);

    m_password = adminUi::addFormField(
        column, {.label = m_isEdit ? QStringLiteral("新密码 (留空不改)") : QStringLiteral("密码"), .hint = QString(), .obscure = true},
        QStringLiteral("managerPassword"), content);
    column->addSpacing(16);

    column->addWidget(adminUi::plainLabel(QStringLiteral("菜单权限:"), Theme::font(14), Theme::textSecondary, content));
    column->addSpacing(8);

    // The chips in table order, wrapped into rows as wide as the content.
    QHBoxLayout *row = nullptr;
    int rowWidth = 0;
    for (const AdminModule &module : adminModules()) {
        QPushButton *chip = makeChip(module, m_selected.contains(module.id), content);
        const int width = chip->sizeHint().width();
        if (!row || rowWidth + chipSpacing + width > contentWidth) {
            if (row)
                row->addStretch();
            if (row)
                column->addSpacing(chipSpacing);
            row = new QHBoxLayout;
            row->setSpacing(chipSpacing);
            column->addLayout(row);
            rowWidth = width;
        } else {
            rowWidth += chipSpacing + width;
        }
        row->addWidget(chip);
        connect(chip, &QPushButton::toggled, this, [this, id = module.id](bool on) {
            m_selected.removeAll(id);
            if (on)
                m_selected.append(id);
        });
        m_chips.append(chip);
    }
    if (row)
        row->addStretch();
    return content;
}

QPushButton *ManagerDialog::chip(const QString &id) const
{
    for (QPushButton *chip : m_chips)
        if (chip->objectName() == QStringLiteral("managerChip") + id)
            return chip;
    return nullptr;
}

void ManagerDialog::save()
{
    if (m_saving)
        return;
    spawn(runSave(), QStringLiteral("[admin] manager save: "));
}

QCoro::Task<> ManagerDialog::runSave()
{
    OrderedJson map;
    try {
        map = managerSaveMap({m_isEdit, m_aid, m_account->text(), m_password->text(), m_selected});
    } catch (const AppError &e) {
        showLongToast(m_page, e.text());
        co_return;
    }
    QPointer<QWidget> page = m_page;
    const bool isEdit = m_isEdit;
    std::function<void()> onSaved = m_onSaved;
    // Named, not a temporary of the co_await: GCC 12 may destroy such temporaries twice.
    QCoro::Task<bool> save = runFormSave(this, m_saving, page, [map] {
        return saveManager(AppContext::instance().get<SocketService>(), map);
    });
    const bool saved = co_await std::move(save);
    if (!saved)
        co_return;
    showLongToast(page, isEdit ? QStringLiteral("修改成功") : QStringLiteral("添加成功"));
    if (page && onSaved)
        onSaved();
}
