/*
 * Builds the chart's help page as a tree of labels, swatches and cards, all of it made in the
 * constructor. The texts come from tables that are filled on first use, and the helpers above the
 * class turn each table row into a line of widgets owned by the parent passed in. The static
 * show() puts a new page into a BottomSheet and opens it. From then on only two things happen:
 * heightForWidth() answers how tall the page wants to be, and resizeEvent() stretches the inner
 * frame over the widget. The close button finds its sheet when it is clicked.
 */
#include "chart/page/ChartHelpSheet.h"

#include "chart/page/ChartHelpSwatch.h"
#include "chart/page/SegmentedLabel.h"
#include "core/ui/BottomSheet.h"
#include "core/ui/LineIcon.h"
#include "core/ui/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Kind = ChartHelpSwatch::Kind;
using Look = ChartHelpSwatch::Look;

// Palette shared by the tables and the widgets below. The tables are built inside functions on
// their first call, so these constants are ready by the time a page is made.
const QColor accent(0x21, 0x96, 0xF3);
const QColor secondary(0x8E, 0x9D, 0xB0);
const QColor muted(0x4A, 0x5D, 0x75);
const QColor gold(0xFF, 0xD7, 0x00);
// The arrow swatch in ChartHelpSwatch paints the same red from its own literal, so a new shade has
// to be set in both places.
const QColor arrowRed(0xFF, 0x44, 0x44);
const QColor rise(0xE7, 0x4C, 0x3C);
const QColor fall(0x00, 0xC8, 0x53);

// Takes the colour by value, so the shared constant keeps its own alpha. The alpha runs from 0 to
// 1 and replaces the old one instead of multiplying it: faded(gold, 0.6) is gold at 60 % whatever
// gold had before.
QColor faded(QColor c, double alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// One line of a legend. The swatch is drawn on the left, then the appearance in words, then the
// meaning, although the meaning comes first in the braces.
struct LegendRow {
    QString description;
    QString appearance;
    Look swatch;
};

// Fills a Look by position: kind, colour, text, ink, border. The background goes into the colour
// slot because the swatch's painter passes that slot to paintBadge() as the background; swapping
// the two colours here would still compile.
Look badge(const QString &text, const QColor &ink, const QColor &background)
{
    return {Kind::badge, background, text, ink, {}};
}

// The rows are built once and live until the program ends, so the returned reference stays valid
// and each new page reuses them. Their order here is their order on screen.
const QList<LegendRow> &mainLegend()
{
    // Unused slots are left as {}: arrows carry no colour since the swatch uses a fixed red, and
    // boxes skip text and ink to reach the border, which has the fill's colour at a higher alpha
    // (0.667 against 0.2).
    static const QList<LegendRow> rows = {
        {QStringLiteral("上涨K线（收盘 ≥ 开盘）"), QStringLiteral("红色矩形"), {Kind::candle, rise}},
        {QStringLiteral("下跌K线（收盘 < 开盘）"), QStringLiteral("绿色矩形"), {Kind::candle, fall}},
        {QStringLiteral("MA5 — 5周期均线"), QStringLiteral("白色曲线"), {Kind::line, Qt::white}},
        {QStringLiteral("MA10 — 10周期均线"), QStringLiteral("金色曲线"), {Kind::line, gold}},
        {QStringLiteral("MA20 — 20周期均线"), QStringLiteral("紫色曲线"), {Kind::line, QColor(0x9C, 0x27, 0xB0)}},
        {QStringLiteral("MA30 — 30周期均线"), QStringLiteral("绿色曲线"), {Kind::line, QColor(0x4C, 0xAF, 0x50)}},
        {QStringLiteral("MA60 — 60周期均线"), QStringLiteral("蓝色曲线"), {Kind::line, accent}},
        {QStringLiteral("笔（Bi）— 连接相邻顶分型和底分型"), QStringLiteral("白色虚线"), {Kind::dashed, Qt::white}},
        {QStringLiteral("向上笔的Flag标注"), QStringLiteral("红底白字标注"), badge(QStringLiteral("红"), Qt::white, faded(QColor(0xFF, 0x3B, 0x30), 0.6))},
        {QStringLiteral("向下笔的Flag标注"), QStringLiteral("绿底白字标注"), badge(QStringLiteral("绿"), Qt::white, faded(QColor(0x34, 0xC7, 0x59), 0.6))},
        {QStringLiteral("C2/E2 背离标注"), QStringLiteral("黄底黑字标注"), badge(QStringLiteral("黄"), Qt::black, faded(gold, 0.6))},
        {QStringLiteral("分型标记（有MACD背离）"), QStringLiteral("█ 蓝底白字"), badge(QStringLiteral("█"), Qt::white, faded(QColor(0, 0, 0xFF), 0.2))},
        {QStringLiteral("分型标记（无背离）"), QStringLiteral("✖ 蓝底白字"), badge(QStringLiteral("✖"), Qt::white, faded(QColor(0, 0, 0xFF), 0.2))},
        {QStringLiteral("顶分型箭头（反向A/同笔/追溯/分解/突破/跳空）"), QStringLiteral("▼ 红字 + Flag"), {Kind::arrow, {}, QStringLiteral("▼")}},
        {QStringLiteral("底分型箭头（同上）"), QStringLiteral("▲ 红字 + Flag"), {Kind::arrow, {}, QStringLiteral("▲")}},
        {QStringLiteral("中枢（顶分型开始，看跌区间）"), QStringLiteral("红色半透明矩形"), {Kind::box, faded(rise, 0.2), {}, {}, faded(rise, 0.667)}},
        {QStringLiteral("中枢（底分型开始，看涨区间）"), QStringLiteral("绿色半透明矩形"), {Kind::box, faded(fall, 0.2), {}, {}, faded(fall, 0.667)}},
    };
    return rows;
}

// Works like mainLegend(). The bar rows give opaque colours because the swatch itself makes bars
// translucent, so fading them here would have no effect.
const QList<LegendRow> &subLegend()
{
    static const QList<LegendRow> rows = {
        {QStringLiteral("MACD柱 > 0（多头动能）/ 上涨日成交量"), QStringLiteral("红色半透明柱"), {Kind::bar, rise}},
        {QStringLiteral("MACD柱 < 0（空头动能）/ 下跌日成交量"), QStringLiteral("绿色半透明柱"), {Kind::bar, fall}},
        {QStringLiteral("DIF线（MACD快线）/ VOL MA5"), QStringLiteral("白色曲线"), {Kind::line, Qt::white}},
        {QStringLiteral("DEA线（MACD慢线）/ VOL MA10"), QStringLiteral("金色曲线"), {Kind::line, gold}},
        {QStringLiteral("十字光标线"), QStringLiteral("浅灰虚线"), {Kind::dashed, secondary}},
        {QStringLiteral("十字线对应的价格/日期"), QStringLiteral("黄色标签"), badge(QStringLiteral("价"), QColor(0x05, 0x0B, 0x14), gold)},
    };
    return rows;
}

// Pairs of an input and its effect, as shown on the controls card. They are plain text with no
// link to the chart view's event handling, so a changed key or scroll step has to be changed here
// by hand.
const QList<std::pair<QString, QString>> &controls()
{
    static const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("鼠标左键拖动"), QStringLiteral("水平滚动浏览历史K线")},
        {QStringLiteral("← → 方向键"), QStringLiteral("左右滚动5根K线")},
        {QStringLiteral("↑ ↓ 方向键"), QStringLiteral("放大 / 缩小K线")},
        {QStringLiteral("Ctrl + 滚轮"), QStringLiteral("缩放K线（向上放大，向下缩小）")},
        {QStringLiteral("Alt + 滚轮"), QStringLiteral("缩放K线（同上）")},
        {QStringLiteral("普通滚轮"), QStringLiteral("水平滚动（向下看更早K线）")},
        {QStringLiteral("鼠标单击"), QStringLiteral("切换十字线")},
        {QStringLiteral("鼠标长按 + 移动"), QStringLiteral("显示十字线并跟随移动")},
    };
    return rows;
}

// Makes a label owned by the parent; the caller still has to add it to a layout. Plain text is
// forced because QLabel otherwise guesses the format, and rows such as "MACD柱 < 0" contain a "<"
// that must show as typed.
QLabel *text(const QString &value, double px, QFont::Weight weight, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, Theme::font(px, weight), colour);
    return label;
}

// The name serves as object name and as the style sheet's id selector. Without that selector the
// border and background would also reach the labels inside the card. It must therefore be usable
// as an id, with no spaces.
QFrame *card(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("#%1 { background: #152436; border: 1px solid #1E3048; border-radius: 8px; }").arg(name));
    return frame;
}

// The labels belong to the parent widget at once, but the returned layout has no owner until the
// caller passes it to addLayout().
QHBoxLayout *sectionTitle(LineIcon icon, const QString &title, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(lineIconLabel(icon, accent, 18, parent));
    row->addWidget(text(title, 14, QFont::Bold, Qt::white, parent));
    row->addStretch(1);
    return row;
}

// Lays the rows out as columns without a grid: the swatch has a fixed cell size and the appearance
// a fixed width, so the descriptions start at the same x in each row.
QWidget *legend(const QList<LegendRow> &rows, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const LegendRow &r : rows) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 3, 0, 3);
        line->setSpacing(0);
        line->addWidget(new ChartHelpSwatch(r.swatch, box), 0, Qt::AlignVCenter);
        line->addSpacing(8);
        QLabel *appearance = text(r.appearance, 11, QFont::Medium, Qt::white, box);
        appearance->setFixedWidth(100);
        line->addWidget(appearance);
        line->addSpacing(4);
        QLabel *description = text(r.description, 11, QFont::Normal, secondary, box);
        // Wrapping makes the row's height depend on its width. The layouts pass this up to
        // m_content, which is why the page has to be measured with heightForWidth().
        description->setWordWrap(true);
        line->addWidget(description, 1);
        column->addLayout(line);
    }
    return box;
}

// A badge drawn like the legend's, sized to its text.
class Badge : public QWidget {
public:
    Badge(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text))
    {
        // Measures m_text, since the parameter has already been moved from. Font and padding must
        // match ChartHelpSwatch::paintBadge(), or the box is clipped or leaves a gap: a text 14
        // wide and 12 high needs 22 by 14.
        const QFontMetrics m(Theme::font(10, QFont::Bold));
        setFixedSize(m.horizontalAdvance(m_text) + 8, m.height() + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ChartHelpSwatch::paintBadge(p, QRectF(rect()).center(), m_text, Qt::black, faded(gold, 0.6));
    }

private:
    QString m_text;
};

// The heading shows the two real badges, followed by the explanation, one SegmentedLabel per line
// because a line mixes colours.
QWidget *divergenceCard(QWidget *parent)
{
    QFrame *frame = card(parent, QStringLiteral("divergenceCard"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(new Badge(QStringLiteral("C2"), frame));
    top->addSpacing(6);
    top->addWidget(new Badge(QStringLiteral("E2"), frame));
    top->addSpacing(8);
    top->addWidget(lineIconLabel(LineIcon::insights, gold, 16, frame));
    top->addSpacing(4);
    top->addWidget(text(QStringLiteral("背离标注说明"), 12, QFont::Bold, Qt::white, frame));
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(8);
    // Runs of fixed text, each line painted as plain text.
    const TextSegment arrow{QStringLiteral("▼"), arrowRed, true};
    const QList<QList<TextSegment>> lines = {
        {{QStringLiteral("C2/E2 标注后跟两个符号 "), secondary}, {QStringLiteral("▼▼"), arrowRed, true},
         {QStringLiteral("，分别代表："), secondary}},
        {{QStringLiteral("• 第一个 "), secondary}, arrow, {QStringLiteral("：MACD背离（实心=有背离，非实心=无）"), secondary}},
        {{QStringLiteral("• 第二个 "), secondary}, arrow, {QStringLiteral("：价格背离（实心=有背离，非实心=无）"), secondary}},
        {{QStringLiteral("• 两个都不是实心 = 都不背离"), secondary}},
    };
    for (const QList<TextSegment> &segments : lines) {
        auto *line = new SegmentedLabel(11, frame);
        line->setObjectName(QStringLiteral("divergenceLine"));
        line->setSegments(segments);
        // 11 times 1.5 is 16.5, rounded up. It is a minimum, so a taller font can still grow the
        // line.
        line->setMinimumHeight(17); // a line height of 1.5
        column->addWidget(line);
    }
    return frame;
}

QWidget *controlsCard(QWidget *parent)
{
    QFrame *frame = card(parent, QStringLiteral("controlsCard"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(lineIconLabel(LineIcon::desktop, accent, 16, frame));
    top->addWidget(text(QStringLiteral("桌面端 (Windows / macOS)"), 13, QFont::Bold, Qt::white, frame));
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(8);
    for (const auto &[control, effect] : controls()) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 4);
        line->setSpacing(0);
        QLabel *c = text(control, 11, QFont::Medium, accent, frame);
        // A fixed first column lines up the arrows and the effects, whatever the length of the
        // control's name.
        c->setFixedWidth(130);
        line->addWidget(c);
        line->addWidget(text(QStringLiteral(" → "), 11, QFont::Normal, muted, frame));
        QLabel *e = text(effect, 11, QFont::Normal, secondary, frame);
        e->setWordWrap(true);
        line->addWidget(e, 1);
        column->addLayout(line);
    }
    return frame;
}

QWidget *focusHint(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("focusHint"));
    // HexArgb writes #AARRGGBB, which style sheets read with the alpha first. The default name()
    // drops the alpha and would give a solid blue box.
    box->setStyleSheet(QStringLiteral("#focusHint { background: %1; border-radius: 6px; }").arg(faded(accent, 0.16).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(lineIconLabel(LineIcon::info, accent, 14, box));
    QLabel *hint = text(QStringLiteral("键盘方向键需先点击图表区域获取焦点"), 11, QFont::Normal, accent, box);
    hint->setWordWrap(true);
    row->addWidget(hint, 1);
    return box;
}

} // namespace

ChartHelpSheet::ChartHelpSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chartHelpSheet"));
    // The column lives in a frame of its own, so that the sheet's height for a width is this widget's.
    m_frame = new QWidget(this);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(m_frame);
    m_header->setObjectName(QStringLiteral("helpHeader"));
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(16, 14, 16, 14);
    head->setSpacing(0);
    head->addWidget(lineIconLabel(LineIcon::help, accent, 20, m_header));
    head->addSpacing(8);
    head->addWidget(text(QStringLiteral("K线图表说明"), 16, QFont::Bold, Qt::white, m_header));
    head->addStretch(1);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("helpClose"));
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setIcon(lineIcon(LineIcon::close, secondary, 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_close);
    column->addWidget(m_header);
    // Only the sheet closes; the page under it stays as it was.
    connect(m_close, &QToolButton::clicked, this, [this] {
        // Looked up on each click, because show() creates the page before it is inside a sheet.
        // Where no sheet encloses it, the button does nothing.
        if (BottomSheet *sheet = BottomSheet::enclosing(this))
            sheet->dismiss();
    });

    auto *line = new QFrame(m_frame);
    // This one pixel is the "+ 1" in heightForWidth(); change both together.
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #1E3048;"));
    column->addWidget(line);

    m_scroll = new QScrollArea(m_frame);
    m_scroll->setObjectName(QStringLiteral("helpScroll"));
    // The content follows the viewport's width, so long texts wrap instead of running off the
    // side, where the disabled horizontal bar could not reach them.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget() below takes ownership.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("helpContent"));
    auto *body = new QVBoxLayout(m_content);
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(0);
    body->addLayout(sectionTitle(LineIcon::candlestick, QStringLiteral("主图符号"), m_content));
    body->addSpacing(8);
    body->addWidget(legend(mainLegend(), m_content));
    body->addSpacing(16);
    body->addWidget(divergenceCard(m_content));
    body->addSpacing(20);
    body->addLayout(sectionTitle(LineIcon::barChart, QStringLiteral("副图符号"), m_content));
    body->addSpacing(8);
    body->addWidget(legend(subLegend(), m_content));
    body->addSpacing(20);
    body->addLayout(sectionTitle(LineIcon::keyboard, QStringLiteral("操作说明"), m_content));
    body->addSpacing(8);
    body->addWidget(controlsCard(m_content));
    body->addSpacing(8);
    body->addWidget(focusHint(m_content));
    body->addSpacing(16);
    // Takes up spare height when the viewport is taller than the content, so the sections stay
    // packed at the top.
    body->addStretch(1);
    m_scroll->setWidget(m_content);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the content's background filling on. Done
    // earlier, it would be undone and the content would cover the sheet's own background.
    m_content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
}

// Hides QWidget::show() for this class, so a page is shown through its sheet or a QWidget pointer.
// The height limit and the content are set before open().
BottomSheet *ChartHelpSheet::show(QWidget *context)
{
    auto *sheet = new BottomSheet(context, 16);
    sheet->setObjectName(QStringLiteral("chartHelp"));
    sheet->setMaxHeightFraction(maxHeightFraction);
    sheet->setContent(new ChartHelpSheet);
    sheet->open();
    return sheet;
}

// m_frame is in no layout of this widget, so nothing else gives it a size.
void ChartHelpSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_frame->setGeometry(rect());
}

// Adds header, separator and content: a header of 50 and a content of 900 give 951. The sum
// ignores any height limit; when the page gets less, the scroll area absorbs the difference.
int ChartHelpSheet::heightForWidth(int width) const
{
    const int content = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return m_header->sizeHint().height() + 1 + content;
}

// Assumes the widest panel. On a narrower one the texts wrap more, so the height must come from
// heightForWidth() with the real width.
QSize ChartHelpSheet::sizeHint() const
{
    const int width = BottomSheet::maxPanelWidth;
    return QSize(width, heightForWidth(width));
}
