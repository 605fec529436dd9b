#pragma once

#include <QColor>
#include <QDialog>
#include <QVariant>

class QComboBox;
class QLineEdit;

namespace quorv::meetings {

// The edit dialog of one meeting room (a resource of the calendar): its name, colour and picture.
// A field the user does not touch gives back the value it was filled with, so editing only a
// room's name changes nothing else; an empty colour or picture shows as none.
class ResourceEditDialog : public QDialog
{
    Q_OBJECT

public:
    // The pictures a room can carry, by glyph number; -1, the first, is none.
    static const QList<int> imageChoices;

    explicit ResourceEditDialog(QWidget *parent = nullptr);

    // The stored values of the room being edited; a new room starts with none.
    void setStoredValues(const QString &name, const QVariant &colour, const QVariant &image);

    QString name() const;
    // The values to store: the stored ones unless another was chosen; -1 for "no picture" chosen.
    QVariant colour() const;
    QVariant image() const;
    bool colourChosen() const { return m_colourChosen; }
    bool imageChosen() const { return m_imageChosen; }

    // What the drop-downs do when the user picks an entry; also for tests.
    void chooseColour(const QColor &colour);
    void chooseImage(int glyph);

    QLineEdit *nameField() const { return m_name; }
    QComboBox *colourField() const { return m_colour; }
    QComboBox *imageField() const { return m_image; }

    // Only a name that is not empty closes the dialog; an empty one keeps it open with the focus
    // in the name field. A name of blanks counts as a name.
    void accept() override;

private:
    void showColour(const QColor &colour);
    void showImage(int glyph);

    QLineEdit *m_name;
    QComboBox *m_colour;
    QComboBox *m_image;
    QVariant m_storedColour;
    QVariant m_storedImage;
    QColor m_chosenColour;
    int m_chosenImage = -1;
    bool m_colourChosen = false;
    bool m_imageChosen = false;
};

} // namespace quorv::meetings
