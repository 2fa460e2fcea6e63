/*
 * Keeps one fixed-size box for each address, at the same index in m_boxes as in m_addresses, and
 * positions the boxes by hand instead of with a layout. setAddresses() rebuilds the boxes from the
 * first difference on, and place() moves them into a grid after that and at each resize.
 * columnsFor() is shared by place() and heightForWidth(), so the height given to the parent's
 * layout matches the grid drawn.
 */
#include "admin/common/AdminThumbnailRow.h"

#include "core/api/ImageUrl.h"
#include "core/images/RemoteImage.h"
#include "core/ui/LineIcon.h"

#include <QResizeEvent>
#include <QToolButton>

namespace {
constexpr int removeButtonSize = 18;
} // namespace

AdminThumbnailRow::AdminThumbnailRow(Look look, QWidget *parent) : QWidget(parent), m_look(look)
{
    // A wrapping row's height depends on its width; a single line is held at the height of its
    // size hint.
    QSizePolicy policy(QSizePolicy::Preferred, m_look.wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(m_look.wraps);
    setSizePolicy(policy);
}

void AdminThumbnailRow::setAddresses(const QStringList &addresses)
{
    // Counts the equal addresses at the front. Going from a, b, c to a, c keeps the box of a,
    // while c has changed place and is built anew.
    qsizetype same = 0;
    while (same < m_boxes.size() && same < addresses.size() && m_addresses[same] == addresses[same])
        ++same;
    while (m_boxes.size() > same)
        delete m_boxes.takeLast();
    m_addresses = addresses;
    for (qsizetype i = same; i < addresses.size(); ++i) {
        const QString address = addresses[i];
        // The thumbnail and the remove button are children of the box, so one move() places both.
        auto *box = new QWidget(this);
        box->setFixedSize(m_look.size, m_look.size);
        auto *thumb = new RemoteImage(box);
        thumb->setObjectName(QStringLiteral("thumbnail"));
        thumb->setFixedSize(m_look.size, m_look.size);
        thumb->setFit(ImageFit::cover);
        thumb->setCornerRadius(m_look.radius);
        thumb->setBrokenIconSize(m_look.brokenIcon);
        thumb->setAddress(completeImageUrl(address));
        connect(thumb, &RemoteImage::clicked, this, [this, address] { emit tapped(address); });
        if (m_look.removable) {
            auto *remove = new QToolButton(box);
            remove->setObjectName(QStringLiteral("removeImage"));
            remove->setToolTip(QStringLiteral("移除"));
            remove->setIcon(lineIcon(LineIcon::close, Qt::white, 12));
            remove->setIconSize(QSize(12, 12));
            remove->setFixedSize(removeButtonSize, removeButtonSize);
            // For a size of 60 the button starts at x = 60 - 18 - 2 = 40, 2 px from the right and
            // top edges. Its radius of half its size makes it round.
            remove->move(m_look.size - removeButtonSize - 2, 2);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setStyleSheet(QStringLiteral("QToolButton { background-color: rgba(0, 0, 0, 160); border: none; "
                                                 "border-radius: %1px; }")
                                      .arg(removeButtonSize / 2));
            // The place is read at the press: earlier ones may have gone meanwhile.
            connect(remove, &QToolButton::clicked, this, [this, box] {
                if (const qsizetype index = m_boxes.indexOf(box); index >= 0)
                    emit removeRequested(int(index));
            });
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        box->show();
        m_boxes.append(box);
    }
    // The parent's layout learns of the new size hint; place() is still needed, as no resize
    // follows when the size stays the same.
    updateGeometry();
    place();
}

QList<RemoteImage *> AdminThumbnailRow::thumbnails() const
{
    QList<RemoteImage *> out;
    for (QWidget *box : m_boxes)
        out.append(box->findChild<RemoteImage *>());
    return out;
}

QList<QToolButton *> AdminThumbnailRow::removeButtons() const
{
    QList<QToolButton *> out;
    for (QWidget *box : m_boxes)
        if (auto *button = box->findChild<QToolButton *>(QStringLiteral("removeImage")))
            out.append(button);
    return out;
}

int AdminThumbnailRow::columnsFor(int width) const
{
    // At least 1 even without boxes, since callers divide by the result.
    if (!m_look.wraps)
        return std::max<int>(1, int(m_boxes.size()));
    // The last column needs no gap after it, hence the added spacing: with 60 and 6, a width of
    // 192 gives 198 / 66 = 3 columns and 191 gives 2.
    return std::max(1, (width + m_look.spacing) / (m_look.size + m_look.spacing));
}

int AdminThumbnailRow::heightForWidth(int width) const
{
    if (m_boxes.isEmpty())
        return 0;
    const int columns = columnsFor(width);
    // Rounded up: 7 boxes in 3 columns take 3 rows, 3 * 60 + 2 * 6 = 192 px high.
    const int rows = int((m_boxes.size() + columns - 1) / columns);
    return rows * m_look.size + (rows - 1) * m_look.spacing;
}

QSize AdminThumbnailRow::sizeHint() const
{
    const int n = int(m_boxes.size());
    // The width of one line, 192 for three boxes; without the test for 0 an empty row would get a
    // negative width.
    const int width = n == 0 ? 0 : n * m_look.size + (n - 1) * m_look.spacing;
    return {width, n == 0 ? 0 : m_look.size};
}

QSize AdminThumbnailRow::minimumSizeHint() const
{
    // Wrapping, its height follows its width: at least one thumbnail. Its
    // height at the narrowest would hold a scroll area's content at a column
    // of pictures, however wide the area.
    if (m_look.wraps)
        return m_boxes.isEmpty() ? QSize(0, 0) : QSize(m_look.size, m_look.size);
    return sizeHint();
}

void AdminThumbnailRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void AdminThumbnailRow::place()
{
    const int columns = columnsFor(width());
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        // With 3 columns, box 4 lands in column 1 of row 1, at (66, 66).
        const int column = int(i % columns);
        const int row = int(i / columns);
        m_boxes[i]->move(column * (m_look.size + m_look.spacing), row * (m_look.size + m_look.spacing));
    }
}
