/*
 * Shows the price alerts in a modal card where they can be selected and deleted, singly or in a
 * batch. The dialog works on its own copies of the alerts, prices and names plus a set of selected
 * ids. Each press or deletion changes that state and then calls rebuild, which creates the rows
 * and the summary anew from it. A deletion first waits for the alert store and touches the
 * dialog's copy only afterwards, if the dialog is still open.
 */
#include "chart/alerts/AlertListDialog.h"

#include "chart/alerts/PriceAlertStore.h"
#include "core/app/AppContext.h"
#include "core/base/Spawn.h"
#include "core/ui/LineIcon.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

const QColor red(0xEF, 0x44, 0x44);
const QColor green(0x00, 0xC8, 0x53);
const QColor orange(0xFF, 0x98, 0x00);
const QColor blue(0x21, 0x96, 0xF3);
const QString failedPrefix = QStringLiteral("[PriceAlert] list: ");
constexpr int rowsMaxHeight = 360;

// Takes the colour by value, so the shared constants above keep their full opacity.
QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// A small rounded tag: text on a background.
QLabel *tag(const QString &text, const QColor &ink, const QColor &background, bool bold, QWidget *parent)
{
    QLabel *label = plainLabel(text, Theme::font(11, bold ? QFont::Bold : QFont::Normal), ink, parent);
    // The background is written with its alpha, which the faded tags need; the text colour is
    // written without.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 4px; padding: 1px 6px; }")
                             .arg(ink.name(), background.name(QColor::HexArgb)));
    return label;
}

// One alert: a press selects it, the close button deletes it.
class AlertRowWidget : public QWidget {
public:
    // A row shows a fixed state and has no way to update it: a changed selection reaches the
    // screen as a new row widget from rebuild.
    AlertRowWidget(const AlertListRow &row, bool selected, std::function<void()> toggle, std::function<void()> remove,
                   QWidget *parent)
        : QWidget(parent), m_toggle(std::move(toggle))
    {
        setObjectName(QStringLiteral("alertRow_") + row.alert.id);
        setCursor(Qt::PointingHandCursor);
        // Triggered wins over selected, so a selected row that has triggered keeps the red tint
        // and shows its selection by the icon alone.
        m_background = row.triggered ? faded(red, 0.06) : selected ? faded(blue, 0.06) : QColor(Qt::transparent);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(8, 6, 4, 6);
        line->setSpacing(8);
        line->addWidget(selected ? lineIconLabel(LineIcon::checkCircle, blue, 18, this)
                                 : lineIconLabel(LineIcon::circle, Theme::textDim, 18, this));
        auto *dot = new QWidget(this);
        dot->setFixedSize(8, 8);
        // The same precedence: red for triggered, then orange for enabled, and dim for the rest.
        const QColor dotColour = row.triggered ? red : row.alert.enabled ? orange : Theme::textDim;
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(dotColour.name()));
        line->addWidget(dot);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(6);
        QLabel *name = plainLabel(row.name, Theme::font(14, QFont::DemiBold), Qt::white, this);
        name->setObjectName(QStringLiteral("rowName"));
        top->addWidget(name);
        const bool up = row.alert.isUp();
        const QColor direction = up ? red : green;
        top->addWidget(tag(up ? QStringLiteral("↑突破") : QStringLiteral("↓跌破"), direction, faded(direction, 0.1), false, this));
        if (row.triggered)
            top->addWidget(tag(QStringLiteral("已触发"), Qt::white, red, true, this));
        top->addStretch(1);
        texts->addLayout(top);
        // A stock without a known price arrives here as 0 and reads 0.00.
        QLabel *prices = plainLabel(QStringLiteral("预警价 ") + QString::number(row.alert.price, 'f', 2) + QStringLiteral("  ·  现价 ")
                                        + QString::number(row.currentPrice, 'f', 2),
                                    Theme::font(12), row.triggered ? red : Theme::textSecondary, this);
        prices->setObjectName(QStringLiteral("rowPrices"));
        texts->addWidget(prices);
        line->addLayout(texts, 1);

        auto *del = new QToolButton(this);
        del->setObjectName(QStringLiteral("rowDelete"));
        del->setToolTip(QStringLiteral("删除"));
        del->setIcon(lineIcon(LineIcon::close, Theme::textSecondary, 18));
        del->setIconSize(QSize(18, 18));
        del->setAutoRaise(true);
        del->setCursor(Qt::PointingHandCursor);
        // The button takes its own mouse presses, so a click on it deletes the row without also
        // toggling the selection.
        QObject::connect(del, &QToolButton::clicked, this, std::move(remove));
        line->addWidget(del);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons go to the base class, which leaves the event to the parent.
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        event->accept();
        // Stays the last statement, because the toggle rebuilds the list and schedules this very
        // row for deletion.
        m_toggle();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_background);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    std::function<void()> m_toggle;
    QColor m_background;
};

} // namespace

// The triggered flag picks the title only; which rows count as triggered is worked out from the
// prices. The constructor creates the fixed frame once, and the rebuild at its end fills in what
// depends on the state, so it needs all the widgets to exist.
AlertListDialog::AlertListDialog(QWidget *context, QList<PriceAlert> alerts, QHash<QString, double> prices,
                                 QHash<QString, QString> names, bool triggered)
    : ModalCard(context, true), m_alerts(std::move(alerts)), m_prices(std::move(prices)), m_names(std::move(names))
{
    setObjectName(QStringLiteral("alertListDialog"));
    card()->setMinimumWidth(420);
    QVBoxLayout *column = cardColumn();
    column->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(lineIconLabel(LineIcon::bell, red, 22, card()));
    m_title = plainLabel(triggered ? QStringLiteral("预警提醒") : QStringLiteral("价格预警"),
                         Theme::font(Theme::TextRole::titleLarge), Qt::white, card());
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    m_batchDelete = new QPushButton(card());
    m_batchDelete->setObjectName(QStringLiteral("batchDelete"));
    m_batchDelete->setFlat(true);
    m_batchDelete->setCursor(Qt::PointingHandCursor);
    m_batchDelete->setIcon(lineIcon(LineIcon::sweep, red, 18));
    m_batchDelete->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; }").arg(red.name()));
    // The deletion is a coroutine that outlasts the click, so it is spawned with a prefix for its
    // error text.
    connect(m_batchDelete, &QPushButton::clicked, this,
            [this] { spawn(deleteSelected(), failedPrefix + QStringLiteral("delete: ")); });
    titleRow->addWidget(m_batchDelete);
    column->addLayout(titleRow);

    m_summary = new QWidget(card());
    m_summary->setObjectName(QStringLiteral("summary"));
    auto *summary = new QHBoxLayout(m_summary);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(6);
    column->addWidget(m_summary);

    m_empty = plainLabel(QStringLiteral("暂无预警"), Theme::font(13), Theme::textDim, card());
    m_empty->setObjectName(QStringLiteral("emptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(60);
    column->addWidget(m_empty);

    auto *scroll = m_scroll = new QScrollArea(card());
    scroll->setObjectName(QStringLiteral("rowsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Created without a parent, as setWidget below hands it to the scroll area.
    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName(QStringLiteral("rowsBox"));
    m_rowsColumn = new QVBoxLayout(m_rowsBox);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(4);
    // The stretch stays the last item and keeps a short list at the top; rebuild inserts its rows
    // in front of it.
    m_rowsColumn->addStretch(1);
    scroll->setWidget(m_rowsBox);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the automatic background of its widget on.
    m_rowsBox->setAutoFillBackground(false);
    column->addWidget(scroll);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_selectAll = new QPushButton(card());
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_close = new QPushButton(QStringLiteral("关闭"), card());
    m_close->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *b : {m_selectAll, m_close}) {
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(Theme::font(Theme::TextRole::labelLarge));
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; }").arg(blue.name()));
        actions->addWidget(b);
    }
    connect(m_selectAll, &QPushButton::clicked, this, &AlertListDialog::toggleAll);
    connect(m_close, &QPushButton::clicked, this, &WindowOverlay::dismiss);
    column->addLayout(actions);

    // Fills the rows, the summary and the button texts for the first time.
    rebuild();
}

AlertListDialog *AlertListDialog::show(QWidget *context, QList<PriceAlert> alerts, QHash<QString, double> prices,
                                       QHash<QString, QString> names, bool triggered)
{
    auto *dialog = new AlertListDialog(context, std::move(alerts), std::move(prices), std::move(names), triggered);
    dialog->open(dialog->m_close);
    return dialog;
}

// Joins each alert with its stock's name and price. It depends on its arguments alone, not on a
// dialog.
QList<AlertListRow> AlertListDialog::rowsOf(const QList<PriceAlert> &alerts, const QHash<QString, double> &prices,
                                            const QHash<QString, QString> &names)
{
    QList<AlertListRow> rows;
    rows.reserve(alerts.size());
    for (const PriceAlert &alert : alerts) {
        AlertListRow row;
        row.alert = alert;
        const QString name = names.value(alert.code);
        // A name that is missing or empty falls back to the code, so no row is left without a
        // heading.
        row.name = name.isEmpty() ? alert.code : name;
        // An unknown price becomes 0, and the trigger test in the next step is made with that 0.
        row.currentPrice = prices.value(alert.code, 0);
        row.triggered = PriceAlertStore::isTriggered(alert, row.currentPrice);
        rows.append(row);
    }
    // Triggered rows move to the front and both groups keep their order: with B and D triggered, A
    // B C D becomes B D A C.
    std::stable_partition(rows.begin(), rows.end(), [](const AlertListRow &r) { return r.triggered; });
    return rows;
}

QString AlertListDialog::title() const
{
    return m_title->text();
}

// Joins the labels in the order rebuild created them: two triggered alerts out of five read
// 2已触发3未触发共5条.
QString AlertListDialog::summaryText() const
{
    QStringList parts;
    for (const QLabel *label : m_summary->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        parts.append(label->text());
    return parts.join(QString());
}

// Finds a row by the object name its constructor gave it, or returns null. The pointer is good
// only until the next rebuild replaces the rows.
QWidget *AlertListDialog::rowWidget(const QString &id) const
{
    for (QWidget *w : m_rowWidgets)
        if (w->objectName() == QStringLiteral("alertRow_") + id)
            return w;
    return nullptr;
}

void AlertListDialog::toggleSelected(const QString &id)
{
    // remove reports whether the id was there, so one lookup decides between taking it out and
    // putting it in.
    if (!m_selection.remove(id))
        m_selection.insert(id);
    rebuild();
}

void AlertListDialog::toggleAll()
{
    // Comparing the sizes is enough while the selection holds only ids of listed alerts, which is
    // why a deleted id also leaves the selection. With two of three selected, a press selects all
    // three and the next press clears them.
    if (m_selection.size() == m_alerts.size()) {
        m_selection.clear();
    } else {
        m_selection.clear();
        for (const PriceAlert &a : m_alerts)
            m_selection.insert(a.id);
    }
    rebuild();
}

// The id is taken by value: the coroutine goes on after the click has returned, and must not
// depend on a string owned by the row.
QCoro::Task<> AlertListDialog::deleteRow(QString id)
{
    // The dialog can be closed or destroyed while the store works, so this pointer is checked
    // before any member is touched again.
    QPointer<AlertListDialog> self(this);
    // If this throws, nothing below runs and the row stays in the list.
    co_await AppContext::instance().get<PriceAlertStore>().deleteAlertById(id);
    if (!self || self->isClosed())
        co_return;
    // Removes the alert from the dialog's own copy, as the list is not read from the store again.
    m_alerts.removeIf([&id](const PriceAlert &a) { return a.id == id; });
    m_selection.remove(id);
    rebuild();
}

QCoro::Task<> AlertListDialog::deleteSelected()
{
    if (m_selection.isEmpty())
        co_return;
    // Rows can still be toggled during the wait, so the ids are copied and exactly those sent to
    // the store leave the list.
    const QSet<QString> chosen = m_selection;
    QPointer<AlertListDialog> self(this);
    co_await AppContext::instance().get<PriceAlertStore>().deleteAlertsByIds(chosen);
    // The null test comes first, since isClosed may only be called on a dialog that still exists.
    if (!self || self->isClosed())
        co_return;
    m_alerts.removeIf([&chosen](const PriceAlert &a) { return chosen.contains(a.id); });
    m_selection.clear();
    rebuild();
}

// Brings everything that depends on the alerts or the selection up to date in one pass. It keeps
// no widget of the old rows or summary, so callers only change the state and call it.
void AlertListDialog::rebuild()
{
    const QList<AlertListRow> shown = rows();
    const auto triggeredCount = std::count_if(shown.cbegin(), shown.cend(), [](const AlertListRow &r) { return r.triggered; });

    // The batch button exists for the user only while something is selected, and then shows how
    // many: 删除(3).
    m_batchDelete->setVisible(!m_selection.isEmpty());
    m_batchDelete->setText(QStringLiteral("删除(") + QString::number(m_selection.size()) + QLatin1Char(')'));

    // Deleting a label also takes its item out of the layout, so the loop below finds only the
    // spacing and the stretch. These have to go too, or they would pile up with each rebuild.
    qDeleteAll(m_summary->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    auto *summary = static_cast<QHBoxLayout *>(m_summary->layout());
    while (summary->count() > 0)
        delete summary->takeAt(0);
    summary->addWidget(tag(QString::number(triggeredCount), red, faded(red, 0.1), true, m_summary));
    summary->addWidget(plainLabel(QStringLiteral("已触发"), Theme::font(12), red, m_summary));
    summary->addSpacing(8);
    // The rest of the shown rows: two triggered out of five leave 3 here.
    summary->addWidget(tag(QString::number(shown.size() - triggeredCount), Theme::textSecondary, faded(Theme::textSecondary, 0.1),
                           false, m_summary));
    summary->addWidget(plainLabel(QStringLiteral("未触发"), Theme::font(12), Theme::textSecondary, m_summary));
    summary->addStretch(1);
    summary->addWidget(plainLabel(QStringLiteral("共") + QString::number(shown.size()) + QStringLiteral("条"), Theme::font(12),
                                  Theme::textDim, m_summary));

    // Later: the press or the button that led here may be one of them.
    for (QWidget *w : std::as_const(m_rowWidgets)) {
        // deleteLater leaves the widget alive until control is back in the event loop, so it is
        // hidden and taken out of the layout now. Otherwise it would still be seen and counted in
        // the height below.
        w->hide();
        m_rowsColumn->removeWidget(w);
        w->deleteLater();
    }
    m_rowWidgets.clear();
    for (const AlertListRow &row : shown) {
        // A copy for the two callbacks, which outlive this function and its list of rows.
        const QString id = row.alert.id;
        auto *w = new AlertRowWidget(
            row, m_selection.contains(id), [this, id] { toggleSelected(id); },
            [this, id] { spawn(deleteRow(id), failedPrefix + QStringLiteral("delete: ")); }, m_rowsBox);
        // Inserts before the closing stretch: with the stretch alone the count is 1 and the row
        // goes to index 0, the next one to index 1, so the order of shown is kept.
        m_rowsColumn->insertWidget(m_rowsColumn->count() - 1, w);
        m_rowWidgets.append(w);
    }
    const bool empty = m_alerts.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    // Measured after the new rows are in. Content 200 high gets 200 and needs no scrolling, while
    // 900 is held at 360 and scrolls.
    m_scroll->setFixedHeight(std::min(rowsMaxHeight, m_rowsColumn->sizeHint().height()));

    m_selectAll->setVisible(!empty);
    // Without the test for an empty list, 0 selected of 0 would count as everything selected.
    m_selectAll->setText(!empty && m_selection.size() == m_alerts.size() ? QStringLiteral("取消全选") : QStringLiteral("全选"));
}
