/*
 * Composes a button from child widgets, an icon, a label and a spinner, and swaps them as the
 * loading state changes. QPushButton's own text stays empty, which is why label() reads the child.
 * setLoading() disables the button and picks the visible parts; a click runs the callback given at
 * construction.
 */
#include "core/ui/PrimaryButton.h"

#include "core/ui/ProgressSpinner.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int iconPixels = 18;
constexpr int iconGap = 8;
constexpr int spinnerSize = 20;
} // namespace

PrimaryButton::PrimaryButton(const QString &label, std::function<void()> onPressed, bool loading, const QIcon &icon,
                             QWidget *parent)
    : QPushButton(parent),
      m_onPressed(std::move(onPressed)),
      m_icon(new QLabel(this)),
      m_label(new QLabel(label, this)),
      m_spinner(new ProgressSpinner(spinnerSize, Theme::onAccent, this)),
      m_hasIcon(!icon.isNull())
{
    setFixedHeight(buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    m_label->setTextFormat(Qt::PlainText);
    Theme::applyTextRole(m_label, Theme::TextRole::labelLarge);
    if (m_hasIcon) {
        m_icon->setPixmap(icon.pixmap(iconPixels, iconPixels));
        m_icon->setContentsMargins(0, 0, iconGap, 0); // the gap goes with the icon
    }
    // The labels let the mouse through, so that presses belong to the button; the spinner sets
    // this attribute on itself.
    for (QWidget *part : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_label)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    // With a stretch on both sides, whichever parts are visible stay centred.
    row->addStretch();
    row->addWidget(m_icon);
    row->addWidget(m_label);
    row->addWidget(m_spinner);
    row->addStretch();

    connect(this, &QPushButton::clicked, this, [this] {
        // An empty callback is allowed; the press then does nothing.
        if (!m_loading && m_onPressed)
            m_onPressed();
    });
    // setLoading() returns early when the value is unchanged. Without this line, a button built
    // with loading = false would match the default, and its spinner would stay visible beside the
    // label.
    m_loading = !loading; // so that setLoading applies
    setLoading(loading);
}

void PrimaryButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    setEnabled(!loading);
    m_spinner->setVisible(loading);
    m_label->setVisible(!loading);
    m_icon->setVisible(!loading && m_hasIcon);
}

QString PrimaryButton::label() const
{
    return m_label->text();
}
