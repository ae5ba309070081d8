/*
 * Subclasses QFileDialog so that, just before it accepts, the name typed in the dialog's own name
 * box gains the default suffix through WithDefaultExtension.
 */
#include "app/window/DefaultSuffixFileDialog.h"

#include "base/FileNameText.h"

#include <QFileInfo>
#include <QLineEdit>

DefaultSuffixFileDialog::DefaultSuffixFileDialog(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
}

void DefaultSuffixFileDialog::accept() {
    // The name box of the dialog's own widgets; what the user typed there is what is saved.
    auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (nameBox != nullptr && !defaultSuffix().isEmpty()) {
        const QString typed = nameBox->text();
        const std::string named =
            WithDefaultExtension(typed.toStdString(), "." + defaultSuffix().toStdString());
        const bool folder = QFileInfo(directory().absoluteFilePath(typed)).isDir();
        // The name is left as typed when it is empty, when it names an existing folder, or when it
        // holds quotes, which the dialog reads as several quoted names.
        if (!typed.isEmpty() && !folder && !typed.contains(QLatin1Char('"')))
            nameBox->setText(QString::fromStdString(named));
    }
    QFileDialog::accept();
}
