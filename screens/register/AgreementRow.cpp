/*
 * Shows a consent line whose ticked state can be changed by mouse or keyboard and read through
 * agreed(). Changes go through setAgreed, which keeps m_agreed and the box's check mark equal: a
 * click or Space on the box gets there by its clicked signal, a press elsewhere on the row by
 * mouseReleaseEvent. The two links leave the state alone and push a page on the router.
 */
#include "screens/register/AgreementRow.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/ui/FlowLayout.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LinkButton.h"
#include "core/ui/Theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int boxSize = 20;
constexpr int textSize = 13;

QLabel *plainText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::applyText(label, Theme::font(textSize), Theme::textSecondary);
    return label;
}

void openText(const QString &path)
{
    AppContext::instance().get<Router>().push(path);
}

// The box itself: a button, so that Tab reaches it and Space ticks it.
class AgreementBox : public QAbstractButton {
public:
    explicit AgreementBox(QWidget *parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(boxSize, boxSize);
        setAccessibleName(QStringLiteral("我已阅读并同意"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool ticked = isChecked();
        lineIcon(ticked ? LineIcon::checkBox : LineIcon::checkBoxOutline, ticked ? Theme::accent : Theme::textSecondary, boxSize)
            .paint(&p, rect());
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Theme::accent, 1.5));
            p.setBrush(Qt::NoBrush);
            // The pen is centred on the path, so moving in by half its 1.5 width keeps the ring
            // inside the 20-pixel box, with the path at 0.75 and 19.25.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
        }
    }
};
} // namespace

AgreementRow::AgreementRow(QWidget *parent)
    : QWidget(parent),
      m_box(new AgreementBox(this)),
      m_agreement(new LinkButton(QStringLiteral("《服务协议》"), textSize, this)),
      m_privacy(new LinkButton(QStringLiteral("《隐私政策》"), textSize, this))
{
    setObjectName(QStringLiteral("agreementRow"));
    setCursor(Qt::PointingHandCursor);
    m_box->setObjectName(QStringLiteral("agreementBox"));
    // clicked, unlike toggled, isn't emitted by setChecked, so the setChecked in setAgreed doesn't
    // call back here.
    connect(m_box, &QAbstractButton::clicked, this, [this](bool ticked) { setAgreed(ticked); });
    m_agreement->setObjectName(QStringLiteral("agreementLink"));
    m_privacy->setObjectName(QStringLiteral("privacyLink"));
    connect(m_agreement, &QPushButton::clicked, this, [] { openText(QStringLiteral("/agreement")); });
    connect(m_privacy, &QPushButton::clicked, this, [] { openText(QStringLiteral("/privacy")); });

    // The box, then the text, which wraps between its pieces in a narrow window.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(m_box, 0, Qt::AlignTop);
    auto *text = new QWidget(this);
    auto *flow = new FlowLayout(text);
    flow->addWidget(plainText(QStringLiteral("我已阅读并同意 "), text));
    // The links were created as children of the row; they move into the text widget because its
    // layout positions them in that widget's coordinates.
    m_agreement->setParent(text);
    flow->addWidget(m_agreement);
    flow->addWidget(plainText(QStringLiteral("、"), text));
    m_privacy->setParent(text);
    flow->addWidget(m_privacy);
    row->addWidget(text, 1);
    setAgreed(false);
}

void AgreementRow::setAgreed(bool agreed)
{
    m_agreed = agreed;
    m_box->setChecked(agreed);
}

void AgreementRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes Qt send the matching release to this row; a press with
    // another button goes on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

// Releasing outside the row leaves the state as it was, so a press can be called off by dragging
// away. The box takes its own left presses, so a click there doesn't flip the state twice.
void AgreementRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The links take their own presses; everything else on the row is the box.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        setAgreed(!m_agreed);
}
