#include "screens/register/AgreementRow.h"

#include "core/app/AppContext.h"
#include "core/app/Router.h"
#include "core/ui/LineIcon.h"
#include "core/ui/LinkButton.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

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
} // namespace

AgreementRow::AgreementRow(QWidget *parent)
    : QWidget(parent),
      m_box(new QLabel(this)),
      m_agreement(new LinkButton(QStringLiteral("《服务协议》"), textSize, this)),
      m_privacy(new LinkButton(QStringLiteral("《隐私政策》"), textSize, this))
{
    setObjectName(QStringLiteral("agreementRow"));
    setCursor(Qt::PointingHandCursor);
    m_box->setObjectName(QStringLiteral("agreementBox"));
    m_box->setFixedSize(boxSize, boxSize);
    m_agreement->setObjectName(QStringLiteral("agreementLink"));
    m_privacy->setObjectName(QStringLiteral("privacyLink"));
    connect(m_agreement, &QPushButton::clicked, this, [] { openText(QStringLiteral("/agreement")); });
    connect(m_privacy, &QPushButton::clicked, this, [] { openText(QStringLiteral("/privacy")); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    row->addWidget(m_box);
    row->addSpacing(8);
    row->addWidget(plainText(QStringLiteral("我已阅读并同意 "), this));
    row->addWidget(m_agreement);
    row->addWidget(plainText(QStringLiteral("、"), this));
    row->addWidget(m_privacy);
    row->addStretch();
    setAgreed(false);
}

void AgreementRow::setAgreed(bool agreed)
{
    m_agreed = agreed;
    m_box->setPixmap(lineIcon(agreed ? LineIcon::checkBox : LineIcon::checkBoxOutline,
                              agreed ? Theme::accent : Theme::textSecondary, boxSize)
                         .pixmap(boxSize, boxSize));
}

void AgreementRow::mousePressEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void AgreementRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The links take their own presses; everything else on the row is the box.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        setAgreed(!m_agreed);
}
