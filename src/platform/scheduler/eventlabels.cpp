#include "platform/scheduler/eventlabels.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace quorv::scheduler {

namespace {

// Light tones, so that an event's dark caption stays readable on its label colour.
constexpr std::array<QRgb, EventLabels::count - 1> labelColors = {
    0xE7A1A2, // Important
    0xF9BA89, // Conference call / Business
    0xF7DD8F, // Workgroup / Personal
    0xA9D3A5, // Reserve / Vacation
    0x9DC3E6, // Project state / Must attend
    0xC2B3E0, // Travel required
    0x8ED5D0, // Planning meeting / Needs preparation
    0xD3D3D3, // Learning / Birthday
    0xE6B8D8, // Summing up meeting / Anniversary
    0xC9C98F, // Other / Phone call
};

} // namespace

int EventLabels::normalized(int index)
{
    return index > 0 && index < count ? index : 0;
}

QString EventLabels::identity(int index)
{
    const int label = normalized(index);
    return label == 0 ? QStringLiteral("scxEventLabelNone") : QStringLiteral("scxEventLabel%1").arg(label - 1);
}

QColor EventLabels::color(int index)
{
    const int label = normalized(index);
    return label == 0 ? QColor() : QColor(labelColors[std::size_t(label - 1)]);
}

QIcon EventLabels::swatch(int index, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor fill = color(index);
    painter.setPen(fill.isValid() ? fill.darker(140) : QColor(Qt::gray));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pixmap);
}

} // namespace quorv::scheduler
