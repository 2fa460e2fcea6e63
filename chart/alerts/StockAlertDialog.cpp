/*
 * Shows one stock's ceiling and floor alerts as two editable rows, each with a price field, a set
 * button and a delete button. The rows are filled from PriceAlertStore, and a valid press starts a
 * coroutine that calls setAlert, runs the caller's callback once the save has succeeded and then
 * refreshes the rows through rebuild(). The text "up" or "down" ties this together: it names the
 * widgets, picks the row and is the alert type stored. The dialog can be closed or destroyed while
 * a save is pending, so the coroutines check for it before touching it again.
 */
#include "chart/alerts/StockAlertDialog.h"

#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Spawn.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor upColour(0x9C, 0x27, 0xB0);
const QColor downColour(0x00, 0xBC, 0xD4);
const QString failedPrefix = QStringLiteral("[PriceAlert] dialog: ");

PriceAlertStore &alertStore()
{
    return AppContext::instance().get<PriceAlertStore>();
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(Theme::divider.name()));
    return line;
}

} // namespace

StockAlertDialog::StockAlertDialog(QWidget *context, QString code, const QString &titleName, double currentPrice,
                                   std::function<void()> changed)
    : ModalCard(context, true), m_code(std::move(code)), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("stockAlertDialog"));
    QVBoxLayout *column = cardColumn();
    column->setSpacing(12);
    m_title = plainLabel(QStringLiteral("价格预警 - ") + titleName, Theme::font(Theme::TextRole::titleLarge),
                         Theme::textColor(Theme::TextRole::titleLarge), card());
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    if (currentPrice > 0) {
        auto *priceRow = new QHBoxLayout;
        priceRow->setSpacing(8);
        priceRow->addWidget(plainLabel(QStringLiteral("当前价"), Theme::font(13), Theme::textSecondary, card()));
        m_price = plainLabel(twoDecimals(currentPrice), Theme::font(15, QFont::Bold), Qt::white, card());
        m_price->setObjectName(QStringLiteral("currentPrice"));
        priceRow->addWidget(m_price);
        priceRow->addStretch(1);
        column->addLayout(priceRow);
    }

    // Reads m_code, since the code argument was moved from in the initialiser list.
    const PriceAlertStore::AlertPrices prices = alertStore().alertPricesForCode(m_code);
    column->addWidget(divider(card()));
    // buildRow appends its line to the card column itself, so the order of these calls is the
    // order on screen.
    m_up = buildRow(QStringLiteral("up"), QStringLiteral("↑ 最大价"), upColour);
    column->addWidget(divider(card()));
    m_down = buildRow(QStringLiteral("down"), QStringLiteral("↓ 最小价"), downColour);
    // The fields are prefilled only here; rebuild() changes no more of a field than its
    // placeholder, so a refresh leaves typed text in place.
    if (prices.up)
        m_up.field->setText(twoDecimals(*prices.up));
    if (prices.down)
        m_down.field->setText(twoDecimals(*prices.down));

    auto *hint = new QHBoxLayout;
    hint->setSpacing(6);
    hint->addWidget(lineIconLabel(LineIcon::info, Theme::textDim, 14, card()));
    hint->addWidget(plainLabel(QStringLiteral("可在图表上直接拖拽预警线调整价格"), Theme::font(11), Theme::textDim, card()));
    hint->addStretch(1);
    column->addLayout(hint);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = new QPushButton(QStringLiteral("关闭"), card());
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFont(Theme::font(Theme::TextRole::labelLarge));
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; }").arg(Theme::accent.name()));
    connect(m_close, &QPushButton::clicked, this, &WindowOverlay::dismiss);
    actions->addWidget(m_close);
    column->addLayout(actions);

    // Has to follow both buildRow calls, as it dereferences each row's field and delete button.
    rebuild();
}

StockAlertDialog *StockAlertDialog::show(QWidget *context, QString code, const QString &titleName, double currentPrice,
                                         std::function<void()> changed)
{
    auto *dialog = new StockAlertDialog(context, std::move(code), titleName, currentPrice, std::move(changed));
    dialog->open(dialog->m_close);
    return dialog;
}

// Builds one row and wires it up. The widgets are children of the card, and the returned Row only
// refers to them. With type "up" their object names are upField, upSet and upDelete.
StockAlertDialog::Row StockAlertDialog::buildRow(const QString &type, const QString &label, const QColor &colour)
{
    Row row;
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *bar = new QFrame(card());
    bar->setFixedSize(28, 4);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(colour.name()));
    line->addWidget(bar);
    QLabel *name = plainLabel(label, Theme::font(13, QFont::Medium), colour, card());
    name->setMinimumWidth(64);
    line->addWidget(name);

    row.field = new QLineEdit(card());
    row.field->setObjectName(type + QStringLiteral("Field"));
    row.field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row.field->setFixedWidth(110);
    row.field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid %1; border-radius: 4px;"
                                            " padding: 3px 6px; color: white; }"
                                            "QLineEdit:focus { border-color: %2; }")
                                 .arg(Theme::divider.name(), colour.name())
                             + Theme::disabledInputRule({QStringLiteral("QLineEdit")}));
    line->addWidget(row.field);

    row.set = new QPushButton(QStringLiteral("设置"), card());
    row.set->setObjectName(type + QStringLiteral("Set"));
    row.set->setCursor(Qt::PointingHandCursor);
    row.set->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px;"
                                          " padding: 4px 12px; }")
                               .arg(colour.name()));
    line->addWidget(row.set);

    row.remove = new QToolButton(card());
    row.remove->setObjectName(type + QStringLiteral("Delete"));
    row.remove->setToolTip(QStringLiteral("删除"));
    row.remove->setIcon(lineIcon(LineIcon::trash, Theme::textSecondary, 18));
    row.remove->setIconSize(QSize(18, 18));
    row.remove->setAutoRaise(true);
    row.remove->setCursor(Qt::PointingHandCursor);
    line->addWidget(row.remove);
    line->addStretch(1);
    cardColumn()->addLayout(line);

    // type is captured by value in these handlers, because the reference passed in ends with the
    // constructor's call while the handlers live on.
    connect(row.set, &QPushButton::clicked, this,
            [this, type] { spawn(setFromField(type), failedPrefix + QStringLiteral("set: ")); });
    connect(row.field, &QLineEdit::returnPressed, this,
            [this, type] { spawn(setFromField(type), failedPrefix + QStringLiteral("set: ")); });
    connect(row.remove, &QToolButton::clicked, this,
            [this, type] { spawn(removeAlert(type), failedPrefix + QStringLiteral("delete: ")); });
    return row;
}

QString StockAlertDialog::title() const
{
    return m_title->text();
}

std::optional<double> StockAlertDialog::parsePrice(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || !(value > 0))
        return std::nullopt;
    return value;
}

void StockAlertDialog::rebuild()
{
    const PriceAlertStore::AlertPrices prices = alertStore().alertPricesForCode(m_code);
    // Pairs each row with its stored price; the delete button shows only while there is an alert
    // to delete, and an emptied field shows the stored price as its placeholder.
    for (const auto &[row, price] : {std::pair(&m_up, prices.up), std::pair(&m_down, prices.down)}) {
        row->remove->setVisible(price.has_value());
        row->field->setPlaceholderText(price ? twoDecimals(*price) : QStringLiteral("价格"));
    }
}

QCoro::Task<> StockAlertDialog::setFromField(QString type)
{
    const std::optional<double> price = parsePrice(row(type).field->text());
    // Unusable input ends here without a message; the field and the stored alert stay as they are.
    if (!price)
        co_return;
    // Both are copied into the coroutine before the wait, since the dialog and its m_changed may
    // be gone afterwards.
    QPointer<StockAlertDialog> self(this);
    const std::function<void()> changed = m_changed;
    co_await alertStore().setAlert(m_code, type, *price);
    if (changed)
        changed(); // the page checks that it still exists
    // Checked after the callback, which may itself have closed the dialog; a closed dialog can
    // still exist, hence both tests.
    if (self && !self->isClosed())
        rebuild();
}

QCoro::Task<> StockAlertDialog::removeAlert(QString type)
{
    // Cleared before the save, so the text is gone even if the save fails; after rebuild() the
    // generic placeholder shows through.
    row(type).field->clear();
    QPointer<StockAlertDialog> self(this);
    const std::function<void()> changed = m_changed;
    // Without a price setAlert only removes the alert of this code and type. If it throws, neither
    // the callback nor the refresh runs.
    co_await alertStore().setAlert(m_code, type, std::nullopt);
    if (changed)
        changed();
    if (self && !self->isClosed())
        rebuild();
}
