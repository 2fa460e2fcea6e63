/*
 * Opens a menu of the watchlist under a tool button and emits stockChosen with the code of the
 * clicked row. Each opening asks watchlist again and builds a new menu, so the rows are a snapshot
 * that later quotes do not change. The rows are widgets that paint themselves and handle their own
 * mouse release, then run a callback that closes the menu before it emits.
 */
#include "chart/page/KLineStockSwitcher.h"

#include "chart/page/KLinePalette.h"
#include "core/base/Guarded.h"
#include "core/base/NumberFormat.h"
#include "core/ui/Theme.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>

namespace {

// One stock of the menu, painted: the check circle, the name, the quote and the code.
class SwitcherItem : public QWidget {
public:
    SwitcherItem(const WatchStock &stock, bool current, std::function<void()> choose, QWidget *parent)
        : QWidget(parent), m_stock(stock), m_current(current), m_choose(std::move(choose))
    {
        setObjectName(QStringLiteral("switcherItem_") + stock.code);
        setFixedSize(KLineStockSwitcher::itemWidth, KLineStockSwitcher::itemHeight);
        // Makes Qt repaint the row when the pointer enters or leaves, which the underMouse()
        // background in paintEvent relies on.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Dragging off the row before letting go cancels the choice.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        guarded(QStringLiteral("[kline] switchStock failed: "), m_choose);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            p.fillRect(rect(), klinePalette::chip());
        // The text stands in two lines that meet here: name and price above, code and percentage
        // below.
        const int mid = height() / 2;

        const QRectF circle(12, mid - 9, 18, 18);
        if (m_current) {
            p.setPen(Qt::NoPen);
            p.setBrush(klinePalette::accent());
            p.drawEllipse(circle);
            QPen tick(Qt::white, 2);
            tick.setCapStyle(Qt::RoundCap);
            p.setPen(tick);
            p.drawPolyline(QPolygonF({circle.center() + QPointF(-4.5, 0), circle.center() + QPointF(-1, 3.5),
                                      circle.center() + QPointF(4.5, -3)}));
        } else {
            p.setPen(QPen(klinePalette::mutedText(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }

        const int left = 40;
        const int right = width() - 12;
        const QColor quoteColour = klinePalette::ofChange(m_stock.change);
        // Without a price above 0 no quote is drawn and this stays at the right edge, so the name
        // gets the whole width.
        int quoteLeft = right;
        if (m_stock.price > 0) {
            const QFont quoteFont = Theme::font(12);
            const QFontMetrics qm(quoteFont);
            const QString price = formatPrice(m_stock.price);
            const QString pct = formatPercent(m_stock.changePct);
            // The wider of the two texts sets the quote column. With right at 268 and texts of 40
            // and 52 px, quoteLeft is 216 and the name is elided to 216 − 40 − 8 = 168 px.
            quoteLeft = right - std::max(qm.horizontalAdvance(price), qm.horizontalAdvance(pct));
            p.setFont(quoteFont);
            p.setPen(quoteColour);
            p.drawText(QRect(quoteLeft, mid - 18, right - quoteLeft, 18), Qt::AlignRight | Qt::AlignVCenter, price);
            p.drawText(QRect(quoteLeft, mid, right - quoteLeft, 18), Qt::AlignRight | Qt::AlignVCenter, pct);
        }

        const QFont nameFont = Theme::font(14, QFont::Medium);
        const QFontMetrics nm(nameFont);
        // A stock without a name shows its code in both lines.
        const QString name = m_stock.name.isEmpty() ? m_stock.code : m_stock.name;
        p.setFont(nameFont);
        p.setPen(Qt::white);
        p.drawText(QRect(left, mid - 20, quoteLeft - left - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   nm.elidedText(name, Qt::ElideRight, quoteLeft - left - 8));
        p.setFont(Theme::font(11));
        p.setPen(klinePalette::mutedText());
        p.drawText(QRect(left, mid, quoteLeft - left - 8, 18), Qt::AlignLeft | Qt::AlignVCenter, m_stock.code);
    }

private:
    WatchStock m_stock;
    bool m_current;
    std::function<void()> m_choose;
};

} // namespace

KLineStockSwitcher::KLineStockSwitcher(QWidget *parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("stockSwitcher"));
    setToolTip(QStringLiteral("切换股票"));
    setText(QStringLiteral("⇅"));
    setFont(Theme::font(15, QFont::Bold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(klinePalette::secondaryText().name()));
    connect(this, &QToolButton::clicked, this,
            [this] { guarded(QStringLiteral("[kline] stock switcher failed: "), [this] { openMenu(); }); });
}

void KLineStockSwitcher::openMenu()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("stockSwitcherMenu"));
    // The menu is a child of the button, so without this each opening would leave one more hidden
    // menu behind until the button is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An unset watchlist counts as an empty one: both give a menu with a single disabled entry.
    const QList<WatchStock> stocks = watchlist ? watchlist() : QList<WatchStock>();
    if (stocks.isEmpty()) {
        menu->addAction(QStringLiteral("暂无自选股"))->setEnabled(false);
    }
    for (const WatchStock &stock : stocks) {
        auto *action = new QWidgetAction(menu);
        const QString code = stock.code;
        // The callback holds the menu weakly because the menu deletes itself on closing. It has to
        // close the menu itself, since the row handles the release and does not trigger its
        // action.
        QPointer<QMenu> owner(menu);
        action->setDefaultWidget(new SwitcherItem(stock, stock.code == currentCode, [this, owner, code] {
            if (owner)
                owner->close();
            emit stockChosen(code);
        }, menu));
        menu->addAction(action);
    }
    m_menu = menu;
    // The point is the button's lower left corner. popup() returns at once, so the local stock
    // list is gone while the menu is open; the rows and callbacks therefore keep their own copies.
    menu->popup(mapToGlobal(QPoint(0, height())));
}
