#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class ParagraphLabel;
class QLabel;
class TintedBadge;

// What a price level card shows, read from either spelling of the level's keys.
struct PriceLevelCardTexts {
    QString kindName; // "支撑", "压力", … or the server's own type text
    QColor colour;
    QString title;    // the label, or the kind's name + "位" when it is empty
    QString price;    // two decimals + " 元"
    QString detail;   // empty: no third line
};

// The name and colour of a level type: supports and buy points red, the
// others of the five green, any other text grey under its own name.
QString priceLevelKindName(const QString &type);
QColor priceLevelColour(const QString &type);

PriceLevelCardTexts priceLevelCardTexts(const QJsonObject &level);

// One key price level of the result view.
class AiPriceLevelCard : public QWidget {
    Q_OBJECT
public:
    explicit AiPriceLevelCard(const QJsonObject &level, QWidget *parent = nullptr);

    const PriceLevelCardTexts &texts() const { return m_texts; }
    TintedBadge *badge() const { return m_badge; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *priceLabel() const { return m_price; }
    ParagraphLabel *detailLabel() const { return m_detail; } // null without detail

private:
    PriceLevelCardTexts m_texts;
    TintedBadge *m_badge;
    QLabel *m_title;
    QLabel *m_price;
    ParagraphLabel *m_detail = nullptr;
};
