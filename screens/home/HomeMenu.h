#pragma once

#include <QFrame>
#include <QList>
#include <functional>

class QPushButton;

// The home page's pop-up menu: one 48 px item per entry, in the given order.
// Choosing an item closes the menu, then hands its value to the opener.
class HomeMenu : public QFrame {
    Q_OBJECT
public:
    static constexpr int itemHeight = 48;

    struct Entry {
        QString value;
        QString label;
        bool badge = false; // the "新" mark after the label
    };
    using SelectAction = std::function<void(const QString &value)>;

    HomeMenu(const QList<Entry> &entries, SelectAction onSelect, QWidget *parent);

    // Shows the menu with its top-right corner at the given global point.
    void popupAt(const QPoint &topRight);

    // The item of a value (object name "menu_" + value); null when not shown.
    QPushButton *item(const QString &value) const;
    QStringList values() const;

private:
    QList<QPushButton *> m_items;
    SelectAction m_onSelect;
};
