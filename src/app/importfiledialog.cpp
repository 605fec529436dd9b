/*
 * Runs a modal, non-native open dialog for one existing file with an added update box, and returns
 * the file and the box's state, or an empty choice.
 */
#include "importfiledialog.h"

#include "i18n/programtexts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>

namespace quorv::app {

meetings::ImportChoice askImportFile(QWidget *parent, const FileDialogSpec &spec, const QString &folder)
{
    QFileDialog dialog(parent, spec.title, folder, spec.filter);
    dialog.setObjectName(spec.name);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto *update = new QCheckBox(i18n::text(QStringLiteral("exchangeUpdateImported")), &dialog);
    update->setObjectName(QStringLiteral("cbUpdateImported"));
    // The box takes a new last row across all columns; without a grid layout it is never shown and
    // stays unchecked.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(update, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), update->isChecked()};
}

} // namespace quorv::app
