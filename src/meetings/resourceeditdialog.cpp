/*
 * A dialog for a room's name, colour and picture that gives back the stored value of each field
 * unless the user picked another. setStoredValues fills the fields and clears the chosen flags.
 * The drop-downs' activated handlers call chooseColour and chooseImage, which record the choice
 * and redraw through showColour and showImage. colour and image then return either the choice or
 * the stored value. The colour drop-down holds the palette, a custom entry that opens the colour
 * dialog, and at most one extra entry for a colour off the palette.
 */
#include "resourceeditdialog.h"

#include "i18n/messagecatalogue.h"
#include "platform/data/storedcolour.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/strings/stringsstore.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorv::meetings {

const QList<int> ResourceEditDialog::imageChoices = {-1, 161, 162, 118, 119, 160, 26, 74, 62};

namespace {

// The sixteen colours of the palette, named by the toolkit's colour texts.
struct PaletteColour
{
    const char *text;
    QRgb rgb;
};
constexpr PaletteColour paletteColours[] = {
    {"dxSBAR_COLOR_STR_0", 0x000000},  {"dxSBAR_COLOR_STR_1", 0x800000},  {"dxSBAR_COLOR_STR_2", 0x008000},
    {"dxSBAR_COLOR_STR_3", 0x808000},  {"dxSBAR_COLOR_STR_4", 0x000080},  {"dxSBAR_COLOR_STR_5", 0x800080},
    {"dxSBAR_COLOR_STR_6", 0x008080},  {"dxSBAR_COLOR_STR_7", 0x808080},  {"dxSBAR_COLOR_STR_8", 0xC0C0C0},
    {"dxSBAR_COLOR_STR_9", 0xFF0000},  {"dxSBAR_COLOR_STR_10", 0x00FF00}, {"dxSBAR_COLOR_STR_11", 0xFFFF00},
    {"dxSBAR_COLOR_STR_12", 0x0000FF}, {"dxSBAR_COLOR_STR_13", 0xFF00FF}, {"dxSBAR_COLOR_STR_14", 0x00FFFF},
    {"dxSBAR_COLOR_STR_15", 0xFFFFFF},
};

// The entry that opens the full colour dialog carries no colour.
constexpr int customEntry = -2;

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(colour);
    // The rectangle spans 0 to 15, so its outline, which the pen draws one pixel wider than the
    // rectangle, still fills the 16 by 16 pixmap exactly.
    painter.drawRect(0, 0, 15, 15);
    return pixmap;
}

} // namespace

ResourceEditDialog::ResourceEditDialog(QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit(this)), m_colour(new QComboBox(this)), m_image(new QComboBox(this))
{
    setObjectName(QStringLiteral("TfmResEdit"));
    setWindowTitle(i18n::catalogueText("captionEditResource"));
    m_name->setObjectName(QStringLiteral("ebName"));
    m_name->setMaxLength(255);
    m_colour->setObjectName(QStringLiteral("ebColor"));
    m_image->setObjectName(QStringLiteral("ebIco"));

    // The palette, then the entry for any other colour; an empty colour shows the "(auto)" text.
    m_colour->setPlaceholderText(strings::text(QStringLiteral("dxSBAR_COLORAUTOTEXT")));
    // Each palette entry carries its QColor as item data, which showColour looks up with findData.
    for (const PaletteColour &entry : paletteColours)
        m_colour->addItem(swatch(QColor(entry.rgb)), strings::text(QString::fromLatin1(entry.text)), QColor(entry.rgb));
    m_colour->addItem(strings::text(QStringLiteral("dxSBAR_COLORCUSTOMTEXT")), customEntry);
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        // The custom entry is told apart by its data, -2, which no colour entry carries.
        if (m_colour->itemData(index) == QVariant(customEntry)) {
            // The colour dialog opens on the colour chosen before, or on white when none has been
            // chosen yet.
            const QColor picked = QColorDialog::getColor(m_chosenColour.isValid() ? m_chosenColour : Qt::white, this);
            if (picked.isValid())
                chooseColour(picked);
            else // nothing chosen: the field shows what it showed
                showColour(colourChosen() ? m_chosenColour : data::colourFromStored(m_storedColour));
            return;
        }
        chooseColour(m_colour->itemData(index).value<QColor>());
    });

    // The pictures, without descriptions; "no picture" first.
    const glyphs::GlyphList glyphs(16);
    for (int glyph : imageChoices)
        m_image->addItem(glyphs.icon(glyph), QString(), glyph);
    connect(m_image, &QComboBox::activated, this, [this](int index) { chooseImage(m_image->itemData(index).toInt()); });

    auto *form = new QFormLayout;
    auto *nameLabel = new QLabel(i18n::catalogueText("textResourceName"), this);
    nameLabel->setObjectName(QStringLiteral("lName"));
    auto *colourLabel = new QLabel(i18n::catalogueText("textResourceColor"), this);
    colourLabel->setObjectName(QStringLiteral("lColor"));
    auto *imageLabel = new QLabel(i18n::catalogueText("textResourceImg"), this);
    imageLabel->setObjectName(QStringLiteral("lImage"));
    form->addRow(nameLabel, m_name);
    form->addRow(colourLabel, m_colour);
    form->addRow(imageLabel, m_image);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(i18n::catalogueText("textCancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ResourceEditDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ResourceEditDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(300);
    // The fields start empty: the null colour shows the placeholder, and the null picture selects
    // -1, the first choice.
    setStoredValues({}, {}, {});
}

void ResourceEditDialog::setStoredValues(const QString &name, const QVariant &colour, const QVariant &image)
{
    m_name->setText(name);
    m_storedColour = colour;
    m_storedImage = image;
    // New stored values start a fresh edit, so choices made before no longer count.
    m_colourChosen = false;
    m_imageChosen = false;
    showColour(data::colourFromStored(colour));
    showImage(image.isNull() ? -1 : image.toInt());
    m_name->setFocus();
}

void ResourceEditDialog::showColour(const QColor &colour)
{
    // A colour off the palette gets an entry of its own before the custom entry.
    const int custom = m_colour->findData(customEntry);
    // Entries after the custom one are the extra colour added by an earlier call; they are removed
    // first, so the list never holds more than one such entry.
    for (int index = m_colour->count() - 1; index > custom; --index)
        m_colour->removeItem(index);
    if (!colour.isValid()) {
        // Index -1 leaves the combo box without a current entry, so the placeholder text shows.
        m_colour->setCurrentIndex(-1);
        return;
    }
    // A colour that matches a palette entry selects that entry instead of adding one.
    int index = m_colour->findData(colour);
    if (index < 0) {
        m_colour->addItem(swatch(colour), colour.name(), colour);
        index = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(index);
}

void ResourceEditDialog::showImage(int glyph)
{
    int index = m_image->findData(glyph);
    if (index < 0) { // a picture the choices lack still shows as itself
        // Unlike an extra colour, an added picture stays in the list on later calls.
        m_image->addItem(glyphs::GlyphList(16).icon(glyph), QString(), glyph);
        index = m_image->count() - 1;
    }
    m_image->setCurrentIndex(index);
}

void ResourceEditDialog::chooseColour(const QColor &colour)
{
    m_chosenColour = colour;
    // An invalid colour counts as no choice, and the field falls back to showing the stored
    // colour.
    m_colourChosen = colour.isValid();
    showColour(colour.isValid() ? colour : data::colourFromStored(m_storedColour));
}

void ResourceEditDialog::chooseImage(int glyph)
{
    m_chosenImage = glyph;
    m_imageChosen = true;
    showImage(glyph);
}

QString ResourceEditDialog::name() const
{
    return m_name->text();
}

QVariant ResourceEditDialog::colour() const
{
    // A chosen colour is converted to the stored form; otherwise the stored value is returned as
    // it came, null included.
    return m_colourChosen ? data::storedFromColour(m_chosenColour) : m_storedColour;
}

QVariant ResourceEditDialog::image() const
{
    // Choosing "no picture" gives -1 rather than null.
    return m_imageChosen ? QVariant(m_chosenImage) : m_storedImage;
}

void ResourceEditDialog::accept()
{
    if (m_name->text().isEmpty()) {
        m_name->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace quorv::meetings
