#pragma once

#include <QHash>
#include <QWidget>

class KLineChipButton;

// The four period buttons of equal width; the current period is lit. A
// period text that is none of them lights no button.
class KLinePeriodBar : public QWidget {
    Q_OBJECT
public:
    explicit KLinePeriodBar(QWidget *parent = nullptr);

    void setCurrentPeriod(const QString &code);
    KLineChipButton *button(const QString &code) const { return m_buttons.value(code); }

signals:
    void periodChosen(const QString &code);

private:
    QHash<QString, KLineChipButton *> m_buttons;
};
