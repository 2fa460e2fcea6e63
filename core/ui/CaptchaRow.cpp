/*
 * Stacks a label over a captcha box and a four-character answer field, and fills the box through a
 * socket. The load coroutine connects, fetches the image and shows it, in that order, and hands
 * back the socket's generation read after the image arrived.
 */
#include "core/ui/CaptchaRow.h"

#include "core/link/ImageCaptcha.h"
#include "core/link/SocketService.h"
#include "core/ui/CaptchaBox.h"
#include "core/ui/PlainLabel.h"
#include "core/ui/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

CaptchaRow::CaptchaRow(QFont::Weight labelWeight, QWidget *parent)
    : QWidget(parent), m_box(new CaptchaBox(this)), m_answer(new QLineEdit(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(plainLabel(QStringLiteral("图形验证码"), Theme::font(13, labelWeight), Theme::textSecondary, this));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_box);
    m_answer->setPlaceholderText(QStringLiteral("输入验证码"));
    m_answer->setMaxLength(4);
    m_answer->setFont(Theme::font(Theme::TextRole::bodyLarge));
    m_answer->setMinimumHeight(CaptchaBox::boxHeight);
    row->addWidget(m_answer, 1);
    column->addLayout(row);
}

QCoro::Task<std::optional<qint64>> CaptchaRow::load(SocketService &socket)
{
    // The row can be deleted while load is suspended, so this guard is checked after the awaits,
    // before m_box is touched. The socket is held by reference and must outlive the task.
    QPointer<CaptchaRow> self(this);
    if (!socket.connected())
        co_await socket.ensureConnected();
    if (!self)
        co_return std::nullopt;
    const QString image = co_await getImageCode(socket);
    if (!self)
        co_return std::nullopt;
    m_box->setImageBase64(image);
    co_return socket.generation();
}
