/*
 * Declares a small status dot whose colour follows from a single flag, which the owner sets from
 * outside.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A filled 8 × 8 dot: green while the control channel is connected, red otherwise.
class ConnectionLight : public QWidget {
    Q_OBJECT
public:
    static inline const QColor connectedColour{0x00, 0xC8, 0x53};
    static inline const QColor disconnectedColour{0xEF, 0x44, 0x44};
    static constexpr int diameter = 8;

    explicit ConnectionLight(QWidget *parent = nullptr);

    void setConnected(bool connected);
    bool isConnected() const { return m_connected; }
    QColor colour() const { return m_connected ? connectedColour : disconnectedColour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The dot is red until the owner first reports a connection.
    bool m_connected = false;
};
