/*
 * Shows KeyboardStates as a row of four labels, one per indicator, created in the order of the
 * local indicators array. label() finds a label by the indicator's enum value, so that array must
 * list the indicators in enum order. showStates rewrites every label's text, enabled state and
 * colour. The constructor shows default states first so that the insert label has text to measure.
 */
#include "platform/ribbon/keyboardstatepanel.h"

#include "platform/ribbon/ribbonstyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorv::ribbon {

namespace {

constexpr KeyboardStates::Indicator indicators[] = {
    KeyboardStates::Indicator::CapsLock, KeyboardStates::Indicator::NumLock, KeyboardStates::Indicator::ScrollLock,
    KeyboardStates::Indicator::InsertMode};

} // namespace

KeyboardStatePanel::KeyboardStatePanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(8);
    for (int index = 0; index < int(std::size(indicators)); ++index) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        m_labels.append(label);
        layout->addWidget(label);
    }
    // Default states read CAPS, NUM, SCRL and INS, with every lock dimmed.
    showStates(KeyboardStates());
    // INS and OVR take the same room, so the panel does not jump when the mode changes.
    KeyboardStates overwrite;
    overwrite.setOverwrite(true);
    // The minimum width is the wider of OVR and the INS text just set.
    QLabel *mode = label(KeyboardStates::Indicator::InsertMode);
    mode->setMinimumWidth(
        qMax(mode->fontMetrics().horizontalAdvance(overwrite.text(KeyboardStates::Indicator::InsertMode)),
             mode->fontMetrics().horizontalAdvance(mode->text())));
}

void KeyboardStatePanel::showStates(const KeyboardStates &states)
{
    for (KeyboardStates::Indicator indicator : indicators) {
        QLabel *shown = label(indicator);
        shown->setText(states.text(indicator));
        // Lit and dimmed differ both in enabled state and in the WindowText colour, which is set
        // on a copy of the label's palette.
        shown->setEnabled(states.isLit(indicator));
        QPalette palette = shown->palette();
        palette.setColor(QPalette::WindowText, states.isLit(indicator) ? style::textColour : style::dimmedTextColour);
        shown->setPalette(palette);
    }
}

QLabel *KeyboardStatePanel::label(KeyboardStates::Indicator indicator) const
{
    // QList::value gives nullptr for an index outside the list.
    return m_labels.value(static_cast<int>(indicator));
}

QString KeyboardStatePanel::text() const
{
    QStringList texts;
    for (const QLabel *shown : m_labels)
        texts.append(shown->text());
    // Example: default states give "CAPS NUM SCRL INS".
    return texts.join(QLatin1Char(' '));
}

} // namespace quorv::ribbon
