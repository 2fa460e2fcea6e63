#include "core/CenteredFormBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

CenteredFormBox::CenteredFormBox(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    child->setMaximumWidth(maxChildWidth);
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(child);
    row->addStretch();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addLayout(row);
    column->addStretch();
}
