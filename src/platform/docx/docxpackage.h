#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorv::docx {

// The parts of an Office Open XML package (a zip archive), held in memory in their stored order.
// Reading refuses what is not a readable zip archive; writing goes to a temporary file in the
// target folder that is renamed into place only when complete.
class DocxPackage
{
public:
    bool open(const QString &path, QString *error);

    QStringList partNames() const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QByteArray part(const QString &name) const;
    // Replaces a part's content, or adds the part at the end.
    void setPart(const QString &name, const QByteArray &content);

    // The package as zip bytes; false with a message when libzip refuses.
    bool toZip(QByteArray *zip, QString *error) const;
    bool save(const QString &path, QString *error) const;

private:
    int indexOf(const QString &name) const;

    struct Part
    {
        QString name;
        QByteArray content;
    };
    QList<Part> m_parts;
};

} // namespace quorv::docx
