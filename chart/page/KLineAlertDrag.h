#pragma once

#include "chart/alerts/PriceAlert.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

// The drag of an alert line on the K-line page. Each move is drawn at once,
// but stored at most once per Timings::alertDragWrite: the first move is
// written, later ones wait for the interval, and the end of the drag writes
// the last price when it was not written yet.
class KLineAlertDrag : public QObject {
    Q_OBJECT
public:
    using Write = std::function<void(const QString &type, double price)>;

    explicit KLineAlertDrag(Write write, QObject *parent = nullptr);

    void move(const QString &type, double price);
    // Release or cancel.
    void end();

    bool dragging() const { return m_type.has_value(); }
    // The alerts with the dragged line at its drawn price (unchanged while nothing is dragged).
    QList<PriceAlert> drawn(QList<PriceAlert> alerts) const;

private:
    void flush();

    Write m_write;
    QTimer *m_timer;
    std::optional<QString> m_type;
    double m_price = 0;
    bool m_unwritten = false;
};
