/*
 * Turns one price level object into display texts and a colour, then lays them out as a card.
 * priceLevelCardTexts() does the reading and the fallbacks without creating a widget; the
 * constructor places its answer in labels. Kind names and colours come from one table, so a new
 * kind needs just a new row there.
 */
#include "screens/ai/AiPriceLevelCard.h"

#include "core/link/AiPriceLevel.h"
#include "core/ui/InfoCard.h"
#include "core/ui/ParagraphLabel.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"
#include "core/ui/TintedBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

struct Kind {
    QLatin1StringView type;
    QString name;
    QColor colour;
};

// The list is built at the first call and lives until the program ends, so the pointers that
// kindOf() returns stay valid.
const QList<Kind> &kinds()
{
    static const QList<Kind> list{
        {QLatin1StringView("Support"), QStringLiteral("支撑"), Theme::rising},
        {QLatin1StringView("BuyPoint"), QStringLiteral("买点"), Theme::rising},
        {QLatin1StringView("Resistance"), QStringLiteral("压力"), Theme::falling},
        {QLatin1StringView("SellPoint"), QStringLiteral("卖点"), Theme::falling},
        {QLatin1StringView("StopLoss"), QStringLiteral("止损"), Theme::falling},
    };
    return list;
}

// The match is exact and case-sensitive: "support" finds nothing. Callers must handle the null.
const Kind *kindOf(const QString &type)
{
    for (const Kind &kind : kinds())
        if (type == kind.type)
            return &kind;
    return nullptr;
}

// A label or detail as text: a number in its usual form, anything else but a text empty.
QString asText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString();
}

QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    QLabel *label = plainLabel(text, font, colour, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString priceLevelKindName(const QString &type)
{
    const Kind *kind = kindOf(type);
    // An unknown type is shown under its own text, in the secondary colour.
    return kind ? kind->name : type;
}

QColor priceLevelColour(const QString &type)
{
    const Kind *kind = kindOf(type);
    return kind ? kind->colour : Theme::textSecondary;
}

PriceLevelCardTexts priceLevelCardTexts(const QJsonObject &object)
{
    const AiPriceLevel level = AiPriceLevel::fromJson(object);
    PriceLevelCardTexts out;
    out.kindName = priceLevelKindName(level.type);
    out.colour = priceLevelColour(level.type);
    const QString label = asText(level.label);
    // Without a label, "BuyPoint" gives the title "买点位" and an unknown "Foo" gives "Foo位".
    out.title = label.isEmpty() ? out.kindName + QStringLiteral("位") : label;
    // Two decimals in any case: 12.5 becomes "12.50 元".
    out.price = QString::number(level.price, 'f', 2) + QStringLiteral(" 元");
    out.detail = asText(level.detail);
    return out;
}

AiPriceLevelCard::AiPriceLevelCard(const QJsonObject &level, QWidget *parent)
    : QWidget(parent), m_texts(priceLevelCardTexts(level))
{
    setObjectName(QStringLiteral("priceLevelCard"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    m_badge = new TintedBadge(m_texts.kindName, m_texts.colour, 0.15, content);
    m_title = wrappedLabel(m_texts.title, Theme::font(14, QFont::Medium), Qt::white, content);
    first->addWidget(m_badge);
    // The stretch factor gives the title the width that the badge leaves, so a long title wraps
    // beside it.
    first->addWidget(m_title, 1);
    column->addLayout(first);

    m_price = wrappedLabel(m_texts.price, Theme::font(20, QFont::Bold), m_texts.colour, content);
    column->addWidget(m_price);
    // An empty detail gets no label, which also avoids a blank gap under the price; m_detail is
    // not assigned then.
    if (!m_texts.detail.isEmpty()) {
        m_detail = new ParagraphLabel(m_texts.detail, Theme::font(12), Theme::textDim, 1.4, content);
        column->addWidget(m_detail);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new InfoCard(content, QMargins(14, 12, 14, 12)));
}
